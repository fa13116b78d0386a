/*
 * Forwards each menu request straight to an engine service and keeps no state of its own. Effects
 * and music need a live sound player and are dropped without one, while the master volume is set
 * through a static call that needs no player.
 */
#include "menus/engine_platform.h"

#include "flow/control_bindings.h"
#include "platform/app/app.h"
#include "platform/input/input_state.h"
#include "platform/audio/sound_player.h"
#include "platform/core/type_registry.h"
#include "platform/render/quality.h"

template <>
menus::Platform& flow::Port<menus::Platform>::enginePort() {
  // Built on the first call and kept until the program ends, so every caller shares one port.
  static menus::EnginePlatform port;
  return port;
}

namespace menus {

void EnginePlatform::playEffect(const std::string& name) {
  if (sl::SoundPlayer* s = sl::SoundPlayer::Instance()) s->playEffect(name);
}
void EnginePlatform::playMusic(const std::string& name) {
  if (sl::SoundPlayer* s = sl::SoundPlayer::Instance()) s->playMusic(name);
}

void EnginePlatform::setMasterVolume(float volume) { sl::SoundPlayer::setMasterVolume(volume); }

void EnginePlatform::setQualityLevel(int index) { sl::QualityLevels::global().set(index); }

void EnginePlatform::playParticles(sl::Object& effect) {
  for (const auto& c : effect.components()) {
    if (c->removed() || !c->typeInfo()) continue;
    const sl::OperationInfo* op = c->typeInfo()->operation("Play");
    // Only a "Play" without a parameter is called, because no argument is passed here; other
    // components are skipped.
    if (op && op->param == sl::ParamKind::None) sl::TypeRegistry::global().call(*c, "Play");
  }
}

void EnginePlatform::quit() { sl::App::quit(); }

int EnginePlatform::keyboardKeyPressed() { return sl::Input::state().rawKeyPressed(); }
void EnginePlatform::applyKeyBindings() { flow::controls::apply(); }

}  // namespace menus
