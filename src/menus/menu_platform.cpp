/*
 * Free functions that let menu screens reach engine services without checking for missing pieces
 * themselves. Each call goes directly to the engine, not through an installable port, and nothing
 * is stored here. Functions that take an object reference resolve it on every call and return
 * quietly when it is empty.
 */
#include "menus/menu_platform.h"

#include <string>

#include "platform/app/app.h"
#include "platform/audio/sound_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/render/quality.h"
#include "platform/ui/selectable.h"

namespace menus {

void playSoundEffect(std::string_view name) {
  if (sl::SoundPlayer* s = sl::SoundPlayer::Instance()) s->playEffect(name);
}
void playClick() { playSoundEffect(kClickSound); }
void playMusic(std::string_view name) {
  if (sl::SoundPlayer* s = sl::SoundPlayer::Instance()) s->playMusic(name);
}

void setMasterVolume(float volume) { sl::SoundPlayer::setMasterVolume(volume); }
float masterVolume() { return sl::SoundPlayer::masterVolume(); }

// The quality table refuses an index it lacks with an error line.
void setGraphicsQuality(int index) { sl::QualityLevels::global().set(index); }
int graphicsQuality() { return sl::QualityLevels::global().current(); }

void playParticleEffect(const sl::Ref<sl::Object>& effect) {
  sl::Object* o = effect.get();
  if (!o) return;
  for (const auto& c : o->components()) {
    // Components already marked as removed, or without type information, cannot be asked by
    // operation name.
    if (c->removed() || !c->typeInfo()) continue;
    const sl::OperationInfo* op = c->typeInfo()->operation("Play");
    // An operation that expects a parameter is passed over, as there is no value to give it.
    if (op && op->param == sl::ParamKind::None) sl::TypeRegistry::global().call(*c, "Play");
  }
}

void setShown(const sl::Ref<sl::Object>& panel, bool shown) {
  if (sl::Object* o = panel.get()) o->setActive(shown);
}

void setButtonInteractable(const sl::Ref<sl::Object>& buttonObject, bool on) {
  sl::Object* o = buttonObject.get();
  if (!o) return;
  // An object without a Button component is left unchanged.
  if (auto* b = o->getComponent<sl::ui::Button>()) b->setInteractable(on);
}

// The view is copied into a string because the engine call is given an owned name.
void loadSceneNow(std::string_view name) { sl::engine().loadScene(std::string(name)); }

void quitApplication() { sl::App::quit(); }

}  // namespace menus
