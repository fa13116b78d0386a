/*
 * Fills the level-complete panel's record lines whenever the panel is enabled. The result is
 * reached through the scene container and the current level controller; a missing link leaves it
 * null, which hides the stars and badge and blanks the texts. Nothing here refreshes later, so the
 * win must be stored before the panel is shown.
 */
#include "play/level_records_panel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "play/level_controller.h"
#include "play/registries.h"

namespace play {
std::string secondsText(float s) {
  if (!std::isfinite(s)) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(s));
  return buf;
}
}  // namespace play

namespace {
void setText(const sl::Ref<sl::ui::Text>& label, std::string text) {
  if (sl::ui::Text* t = label.get()) t->setText(std::move(text));
}
}  // namespace

void LevelRecordsPanel::onEnable() {
  SceneObjectsContainer* scene = SceneObjectsContainer::Instance();
  LevelController* lc = scene ? scene->currentLevelController_Script() : nullptr;
  const sl::records::Result* r = lc ? lc->wonRecords() : nullptr;
  // With 2 stars earned, indexes 0 and 1 are shown and index 2 is hidden, whatever an earlier
  // enable left there.
  for (std::size_t i = 0; i < stars.size(); ++i) play::setShown(stars[i].get(), r && static_cast<int>(i) < r->stars);
  play::setShown(newRecord.get(), r && (r->newTime || r->newAir));
  if (!r) {
    for (auto* l : {&timeText, &airText, &targetsText}) setText(*l, "");
    return;
  }
  // LevelWin stores -1 when the race clock never started, so a negative time prints as a dash.
  std::string t = "TIME " + (r->run.time >= 0 ? play::secondsText(r->run.time) : std::string("-"));
  if (r->after.bestTime) t += "   BEST " + play::secondsText(*r->after.bestTime);
  setText(timeText, t);
  std::string a = "AIR " + play::secondsText(r->run.air);
  if (r->after.bestAir) a += "   BEST " + play::secondsText(*r->after.bestAir);
  setText(airText, a);
  std::string goals;
  // A result can only have come through lc, so lc is not null from here on. A target of 0 asks
  // nothing and is left out.
  if (lc->starTime > 0) goals += "\u2605 " + play::secondsText(lc->starTime) + " or less";
  if (lc->starCoins > 0) goals += (goals.empty() ? "" : "   ") + std::string("\u2605 ") + std::to_string(lc->starCoins) + " coins";
  setText(targetsText, goals);
}

void LevelRecordsPanel::describe(sl::TypeBuilder<LevelRecordsPanel>& t) {
  using P = LevelRecordsPanel;
  t.field("stars", &P::stars)
      .field("timeText", &P::timeText)
      .field("airText", &P::airText)
      .field("targetsText", &P::targetsText)
      .field("newRecord", &P::newRecord);
}
