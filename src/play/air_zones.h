#pragma once
// Jumps: the fixed-length air probe, slow-motion zones and the parachute
// that opens in "Paachute" zones at speed.
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

class AirTime : public sl::Behaviour {
 public:
  static constexpr float kProbeLength = 3.8f;
  void onPhysicsStep() override;
};

class SlowMo : public sl::Behaviour {
 public:
  float slowmoValue = 0.25f;  // time scale inside the zone

  void onTriggerEnter(sl::Collider& other) override;
  void onTriggerExit(sl::Collider& other) override;
  void triggerEntered(sl::Object& other);
  void triggerExited(sl::Object& other);
  static void describe(sl::TypeBuilder<SlowMo>& t);
};

class ParachuteHandle : public sl::Behaviour {
 public:
  static constexpr float kOpenSpeedKmh = 50;
  sl::Ref<sl::Object> parachuteAnim;   // hidden until opened
  sl::Ref<sl::Component> speedCheck;   // the first vehicle controller in the scene

  void onFirstFrame() override;
  void onTriggerEnter(sl::Collider& other) override;
  void onTriggerExit(sl::Collider& other) override;
  void triggerEntered(sl::Object& other);
  void triggerExited(sl::Object& other);
  static void describe(sl::TypeBuilder<ParachuteHandle>& t);
};
