#pragma once
// What a menu run holds outside the engine, set fresh for each run: the
// silent sound device (it records what plays), a quit handler that counts,
// the menus' single instances released, only the first vehicle unlocked and
// graphics quality level 2. end() takes the device and the handler away again.
#include <memory>

#include "menus/main_menu_controller.h"
#include "menus/setting_pannel.h"
#include "menus/vehicle_selection.h"
#include "platform/app/app.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/sound_player.h"
#include "platform/render/quality.h"

namespace sl::test {

class MenuSession {
 public:
  MenuSession() = default;
  MenuSession(const MenuSession&) = delete;
  MenuSession& operator=(const MenuSession&) = delete;
  ~MenuSession() { end(); }

  void begin() {
    auto device = std::make_unique<sl::SilentAudioDevice>();
    sound = device.get();
    sl::AudioDevice::install(std::move(device));
    quits = 0;
    sl::App::setQuitHandler([this] { ++quits; });
    started_ = true;

    ::MainMenuController::instance.clear();
    ::SettingPannel::instance.clear();
    sl::SoundPlayer::instance.clear();
    ::VehicleSelection::unlockVehicleFlag.fill(false);
    ::VehicleSelection::unlockVehicleFlag[0] = true;
    sl::QualityLevels::global().set(2);
  }
  void end() {
    if (!started_) return;
    started_ = false;
    sl::App::setQuitHandler({});
    sl::AudioDevice::install(nullptr);
    sound = nullptr;
  }

  sl::SilentAudioDevice* sound = nullptr;  // owned by the installed device slot
  int quits = 0;                           // quit requests since begin()

 private:
  bool started_ = false;
};

}  // namespace sl::test
