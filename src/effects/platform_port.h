#pragma once
// What the car's effects and sounds ask of the platform, in one port: a
// reading of the player's car (its vehicle controller's wheels and input,
// its body's motion, whether its nitro burns and whether it is wrecked),
// particle bursts at points, tyre marks on the ground, a shake of the main
// camera, copies of effect templates that remove themselves, and the sound
// player's effects and held voices. The port in use is EnginePlatform
// (engine_platform.h) over the engine's own pieces unless another is
// installed (flow/port.h); the base class does nothing and finds nothing, so
// a step that needs a missing piece does not happen.
#include <string>

#include "effects/car_reading.h"
#include "flow/port.h"
#include "platform/core/object.h"
#include "platform/core/template_ref.h"

namespace sl {
class Collider;
}

namespace effects {

class Platform : public flow::Port<Platform> {
 public:
  // ---- the car ------------------------------------------------------------
  // Fills `out` from the vehicle on `car`; false when it has none (or no
  // car has been built for it yet).
  virtual bool readCar(sl::Object& car, CarReading& out) { return false; }
  virtual sl::Object* colliderObject(sl::Collider& other) { return nullptr; }

  // ---- effects ----------------------------------------------------------
  // Emits `count` particles (thinned by the quality level) of the particle
  // effect on `emitter`, from `at`, heading along `heading`'s forward.
  virtual void emitParticles(sl::Object& emitter, sl::Vec3 at, sl::Quat heading, int count) {}
  // Lays a point of tyre-mark strip `strip` with the ground marks on `marks`.
  virtual void markGround(sl::Object& marks, int strip, sl::Vec3 point, sl::Vec3 normal, sl::Vec3 across,
                          float strength) {}
  virtual void liftMark(sl::Object& marks, int strip) {}
  // Shakes the main camera's view: strength 0..1, gone after `seconds`.
  virtual void shakeCamera(float amount, float seconds) {}
  // Copies an effect template at a pose; it removes itself after `lifetime` seconds.
  virtual void spawn(const sl::TemplateRef& effect, sl::Vec3 at, sl::Quat rotation, float lifetime) {}

  // ---- sound ----------------------------------------------------------------
  virtual void playEffect(const std::string& name, float volume) {}
  // A held voice of a named effect (0: none); its rate and gain follow the car.
  virtual int startVoice(const std::string& name) { return 0; }
  virtual void setVoice(int id, float rate, float gain) {}
  virtual void stopVoice(int id) {}
};

inline Platform& platform() { return Platform::get(); }

}  // namespace effects

template <>
effects::Platform& flow::Port<effects::Platform>::enginePort();
