#pragma once
// What the player's car throws up as it drives, on the car itself: dust from
// rolling wheels, smoke and tyre marks from skidding ones (hard turns, hard
// braking, the handbrake), a puff on every landing from the air and sparks
// with a short camera shake on hard ones, a burst where a coin is taken and
// a blast with debris at an explosion point. Everything is read from the
// car's vehicle controller each frame; particle counts follow the quality
// level's particle density.
#include <vector>

#include "effects/car_reading.h"
#include "platform/core/engine.h"
#include "platform/core/template_ref.h"
#include "platform/core/type_registry.h"

namespace effects {

class CarEffects : public sl::Behaviour {
 public:
  // Emitters (objects with a particle effect) and the marks (an object with
  // ground marks); the emitters are moved to where they emit.
  sl::Ref<sl::Object> dust, smoke, landingPuff, sparks, marks;
  sl::TemplateRef coinBurst;  // copied where a coin is taken
  sl::TemplateRef blast;      // copied at an explosion point
  float blastDelay = 0.3f;    // seconds from the contact (the car blows up then)

  float dustPerSecond = 30;       // per rolling wheel at dustFullSpeed
  float dustStartSpeed = 4;       // m/s
  float dustFullSpeed = 30;       // m/s
  float smokePerSecond = 45;      // per wheel in a full skid
  int puffParticles = 26;         // on a landing, at hardLanding
  int sparkParticles = 40;        // on a hard landing
  float softLanding = 3.0f;       // m/s down: below this, no puff
  float hardLanding = 7.0f;       // m/s down: sparks and a shake from here
  float shakePerMs = 0.07f;       // shake strength per m/s above hardLanding, from 0.3
  float blastShake = 0.9f;
  SkidRule skid;

  // Read for tests and the console: the last frame's skid per wheel (0..1),
  // and the last landing's downward speed (m/s, 0 before any).
  std::vector<float> skids;
  float lastLanding = 0;
  int landings = 0;
  int hardLandings = 0;

  void onFrame() override;
  void onTriggerEnter(sl::Collider& other) override;
  void triggerEntered(sl::Object& other);
  void Blast();
  static void describe(sl::TypeBuilder<CarEffects>& t);

 private:
  void landed(const CarReading& car, float fall);
  CarReading car_;
  LandingWatch landing_;
  std::vector<float> dustDebt_, smokeDebt_;
  sl::Vec3 blastAt_{};
  bool blasted_ = false;
  sl::Ref<sl::Object> lastCoin_;
};

}  // namespace effects
