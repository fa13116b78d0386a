#pragma once
// What level play asks of the platform pieces that are wired in at start-up:
// the sound player, rigid bodies, particle effects, cameras and the graphics
// quality level. They start on the platform pieces of the build; a test may
// replace them. An unset hook makes its step not happen, as a missing
// reference would.
#include <functional>
#include <string>

namespace sl {
class Object;
}

namespace play {

struct PlayServices {
  // The sound player: a named effect once; named music, looping.
  std::function<void(const std::string& name)> playEffect;
  std::function<void(const std::string& name)> playMusic;
  // The kinematic flag of the rigid body on an object.
  std::function<void(sl::Object& body, bool kinematic)> setKinematic;
  // Play (true) or stop (false) the particle effect on an object.
  std::function<void(sl::Object& effect, bool play)> setParticles;
  // Switch the camera on an object on or off.
  std::function<void(sl::Object& camera, bool on)> setCameraOn;
  // The engine's graphics quality level by index.
  std::function<void(int level)> setQualityLevel;

  static PlayServices& get();
  // Back to the platform's hooks (tests).
  static void reset();

  static void effect(const std::string& name);
  static void music(const std::string& name);
  static void kinematic(sl::Object* body, bool on);
  static void particles(sl::Object* effect, bool play);
  static void camera(sl::Object* camera, bool on);
  static void quality(int level);
};

}  // namespace play
