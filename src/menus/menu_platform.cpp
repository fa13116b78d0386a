#include "menus/menu_platform.h"

#include <string>

#include "platform/app/app.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/sound_board.h"
#include "platform/audio/sound_library.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/ui/selectable.h"

namespace menus {

namespace {

// Clips are synthesised on first use and kept for the run.
sl::SoundLibrary& library() {
  static sl::SoundLibrary lib;
  return lib;
}

// The board is made over whichever device is current at the call, so a
// device installed later (speakers, or the silent one in tests) is used.
sl::SoundBoard board() {
  return sl::SoundBoard(sl::AudioDevice::current(), library(), [](const std::string& line) { sl::Log::error(line); });
}

int& qualityIndex() {
  static int index = 2;  // the platform's default level: high
  return index;
}

}  // namespace

void playSoundEffect(std::string_view name) { board().playEffect(name); }
void playClick() { playSoundEffect(kClickSound); }
void playMusic(std::string_view name) { board().playMusic(name); }

void setMasterVolume(float volume) { sl::AudioDevice::current().setMasterVolume(volume); }
float masterVolume() { return sl::AudioDevice::current().masterVolume(); }

void setGraphicsQuality(int index) {
  if (index < 0 || index >= kQualityLevelCount) {
    sl::Log::error("Graphics quality level " + std::to_string(index) + " does not exist; kept level " +
                   std::to_string(qualityIndex()));
    return;
  }
  qualityIndex() = index;
}
int graphicsQuality() { return qualityIndex(); }

void playParticleEffect(const sl::Ref<sl::Object>& effect) {
  sl::Object* o = effect.get();
  if (!o) return;
  for (const auto& c : o->components()) {
    if (c->removed() || !c->typeInfo()) continue;
    const sl::OperationInfo* op = c->typeInfo()->operation("Play");
    if (op && op->param == sl::ParamKind::None) sl::TypeRegistry::global().call(*c, "Play");
  }
}

void setShown(const sl::Ref<sl::Object>& panel, bool shown) {
  if (sl::Object* o = panel.get()) o->setActive(shown);
}

void setButtonInteractable(const sl::Ref<sl::Object>& buttonObject, bool on) {
  sl::Object* o = buttonObject.get();
  if (!o) return;
  if (auto* b = o->getComponent<sl::ui::Button>()) b->setInteractable(on);
}

void loadSceneNow(std::string_view name) { sl::engine().loadScene(std::string(name)); }

void quitApplication() { sl::App::quit(); }

}  // namespace menus
