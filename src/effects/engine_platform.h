#pragma once
// The car effects' port over the engine's own pieces: the vehicle controller
// and rigid body of the car, the nitro boost and the trigger handler of
// level play (for the flame and the wreck), particle effects, ground marks,
// the main camera's shake and the sound player.
#include "effects/platform_port.h"

namespace effects {

class EnginePlatform : public Platform {
 public:
  bool readCar(sl::Object& car, CarReading& out) override;
  sl::Object* colliderObject(sl::Collider& other) override;
  void emitParticles(sl::Object& emitter, sl::Vec3 at, sl::Quat heading, int count) override;
  void markGround(sl::Object& marks, int strip, sl::Vec3 point, sl::Vec3 normal, sl::Vec3 across,
                  float strength) override;
  void liftMark(sl::Object& marks, int strip) override;
  void shakeCamera(float amount, float seconds) override;
  void spawn(const sl::TemplateRef& effect, sl::Vec3 at, sl::Quat rotation, float lifetime) override;
  void playEffect(const std::string& name, float volume) override;
  int startVoice(const std::string& name) override;
  void setVoice(int id, float rate, float gain) override;
  void stopVoice(int id) override;
};

}  // namespace effects
