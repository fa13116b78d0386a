#pragma once
// Shakes the drawn view of the camera on its object for a moment: shake()
// adds to a strength that falls to nothing over its time; while it lasts the
// camera's view is moved and turned by a smooth, made-up wobble whose size
// follows the strength squared (small knocks stay small). The camera's
// transform is never touched.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace sl {

class CameraShake : public Behaviour {
 public:
  float maxOffset = 0.35f;  // metres at full strength
  float maxTurn = 2.5f;     // degrees at full strength
  float frequency = 18;     // wobbles per second, roughly
  float strength = 0;       // 0..1, now

  // Adds `amount` (0..1) of strength, to be gone after `seconds`.
  void shake(float amount, float seconds = 0.4f);
  void Shake(float amount) { shake(amount); }
  bool shaking() const { return strength > 0; }

  void onFrame() override;
  void onDisable() override;
  static void describe(TypeBuilder<CameraShake>& t);

 private:
  void write(Vec3 offset, Vec3 turn);
  float decayPerSecond_ = 2.5f;
  float clock_ = 0;
};

}  // namespace sl
