#pragma once
// What the menu screens ask of the platform, gathered in one port: the sound
// player, the master volume, the graphics quality level, particle effects and
// ending the application, the keyboard. The port in use is EnginePlatform
// (engine_platform.h) over the engine's own pieces unless another is
// installed, the way every game subsystem reaches the engine (flow/port.h).
// The base class does nothing, so a step whose platform piece is missing
// simply does not happen.
#include <string>

#include "flow/port.h"
#include "platform/core/object.h"

namespace menus {

class Platform : public flow::Port<Platform> {
 public:
  // The sound player: a named effect once; named music, looping.
  virtual void playEffect(const std::string& name) {}
  virtual void playMusic(const std::string& name) {}
  // The master volume of all sound, 0..1.
  virtual void setMasterVolume(float volume) {}
  // The engine's graphics quality level by index 0..6 (0 low, 1 medium,
  // 2 high, 6 showroom).
  virtual void setQualityLevel(int index) {}
  // Plays the particle effect on an object.
  virtual void playParticles(sl::Object& effect) {}
  // Ends the application.
  virtual void quit() {}
  // The keyboard key that went down this frame, before the key map
  // (sl::keys::None when none did).
  virtual int keyboardKeyPressed() { return 0; }
  // Installs the stored key bindings in the input layer.
  virtual void applyKeyBindings() {}
};

// Short form.
inline Platform& platform() { return Platform::get(); }

}  // namespace menus

// The engine's port (engine_platform.cpp).
template <>
menus::Platform& flow::Port<menus::Platform>::enginePort();
