/*
 * Compares the count of failed preference writes at the end of each frame with the count taken at
 * construction. The first difference logs an error and builds the banner; later frames only wait
 * to hide it. The notice adds itself to the engine and removes itself when destroyed, so the
 * engine must outlive it.
 */
#include "profile/save_failure_notice.h"

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace sl {

SaveFailureNotice::SaveFailureNotice(Engine& engine, double showSeconds)
    : engine_(engine), showSeconds_(showSeconds), failuresAtStart_(Prefs::failedWrites()) {
  engine_.addSystem(this);
}

SaveFailureNotice::~SaveFailureNotice() { engine_.removeSystem(this); }

void SaveFailureNotice::endFrame() {
  if (!told_) {
    if (Prefs::failedWrites() == failuresAtStart_) return;
    // Set before building, so later failures neither log again nor build a second banner.
    told_ = true;
    shownAt_ = engine_.time().realTime;
    Log::error(kLogLine);
    build();
    return;
  }
  // Hides the banner once: with 8 s and a start at 100, the first frame at 108 or later does it,
  // and activeSelf stops repeats.
  if (Object* o = notice_.get(); o && o->activeSelf() && engine_.time().realTime - shownAt_ >= showSeconds_)
    o->setActive(false);
}

void SaveFailureNotice::build() {
  // A canvas of its own above every scene's, kept across scene loads.
  Object* root = engine_.createObject(kObjectName);
  engine_.keepAcrossLoads(root);
  auto* canvas = root->addComponent<ui::Canvas>();
  canvas->sortOrder = 10000;

  Object* card = engine_.createObject("Card", root);
  auto* rect = card->addComponent<ui::UiRect>();
  rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
  rect->pivot = {0.5f, 1.0f};
  // Between the play screen's hearts and coin counter, over the air-time box.
  rect->position = {0, -16};
  rect->size = {620, 84};
  auto* back = card->addComponent<ui::Image>();
  back->color = {0.55f, 0.08f, 0.06f, 0.92f};
  back->raycastTarget = false;  // the game under it stays playable

  Object* line = engine_.createObject("Message", card);
  line->addComponent<ui::UiRect>()->setPlacement({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-32, -8}});
  auto* text = line->addComponent<ui::Text>();
  text->setText(kMessage);
  text->fontSize = 22;
  text->bold = true;
  text->color = Color::white();
  notice_.reset(root);
}

}  // namespace sl
