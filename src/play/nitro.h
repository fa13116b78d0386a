#pragma once
// The nitro boost: the gauge, the boost on the player's vehicle (held push
// with gauge, camera widening and exhaust effects, or one kick per press),
// the pickup in the level, and the gauge-free boost bound to a button.
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

// The nitro gauge. Its class-wide values outlive the scene: they keep their
// values across scene loads until the next pickup or gauge first frame.
class HealthBarScript : public sl::Behaviour {
 public:
  static inline sl::Ref<sl::ui::Image> healthBar;  // the gauge image
  static inline float health = 100;                // nitro left, 0..100
  float maxHealth = 100;

  void onFirstFrame() override;
  void onPhysicsStep() override;
  static void describe(sl::TypeBuilder<HealthBarScript>& t);
};

class VehicleNitroo : public sl::Behaviour {
 public:
  enum class Mode { Acceleration = 0, Impulse = 1 };

  Mode mode = Mode::Acceleration;
  float value = 10;         // acceleration (m/s^2) or velocity change (m/s)
  float maxVelocity = 50;   // no boost at or above this body speed
  int key = 110;            // the touch-layer key the nitro button presses (N)
  float MaxfieldofView = 75;
  float MinFieldOfView = 60;
  float NosincreaseSpeed = 30;  // degrees per second
  float NosDecreaseSpeed = 20;  // degrees per second
  sl::Ref<sl::Component> Cam;          // camera of the object tagged "MainCamera"
  sl::Ref<sl::Component> m_rigidbody;  // the vehicle's own rigid body
  sl::Ref<sl::Object> nosParticles;    // children 0 and 1 carry the exhaust effects

  // Per-step drain of the gauge while boosting.
  static constexpr float kDrainPerStep = 0.4f;

  void onEnable() override;
  void onFrame() override;
  void onPhysicsStep() override;
  static void describe(sl::TypeBuilder<VehicleNitroo>& t);

 private:
  void playEffects(bool on);
};

// A nitro pickup in the level: refills the gauge and shows it.
class NOSTrigger : public sl::Behaviour {
 public:
  void onTriggerEnter(sl::Collider& other) override;
  void triggerEntered(sl::Object& other);
};

// A gauge-free boost for vehicles of the vehicle controller, bound to the
// press and release of a nitro button.
class NosHandler : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> Player;         // the object tagged "Player"
  bool isNosAvailable = false;        // the button is held
  sl::Ref<sl::Component> chaseCam;    // the vehicle controller's chase camera
  float value = 10;                   // force along the vehicle's forward axis
  float maxVelocity = 50;
  // The keyboard's and the gamepad's nitro key: held, it works the button's
  // boost exactly as a finger on the button does (the button itself may be
  // hidden for them).
  int key = 110;

  void onFirstFrame() override;
  void onFrame() override;
  void onDisable() override;
  void pointerDown();
  void pointerUp();
  static void describe(sl::TypeBuilder<NosHandler>& t);

 private:
  bool heldByKey_ = false;  // pressed by the key, not (only) by the button
};
