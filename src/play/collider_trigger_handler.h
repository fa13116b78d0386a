#pragma once
// The trigger handler on the player's vehicle: coins, nitro pickups,
// slow-motion ("Paachute") zones, checkpoints, explosion points and the mega
// ramp's second finish; the air probe each physics step; the wreck that
// darkens after an explosion; the follow camera pinned in slow motion; and
// the move back to the last checkpoint.
#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

class ColliderTriggerHandler : public sl::Behaviour {
 public:
  static inline sl::Claimed<ColliderTriggerHandler> instance;
  static ColliderTriggerHandler* Instance() { return instance.get(); }

  sl::Ref<sl::Object> destoyedBody;   // wrecked body model, hidden until an explosion
  sl::Ref<sl::Object> simpleBody;     // intact body model
  sl::Ref<sl::Component> VCC;         // follow camera, found 4.7 s after the first frame
  float airValue = 3.8f;              // length of the downward air probe
  bool isVehicleDestroyed = false;
  bool isPlayerBikeQuad = false;      // a bike or quad with a rider figure
  bool isSlowmoActive = false;
  float duration = 5;                 // seconds over which the wreck darkens
  float _time = 0;                    // darkening progress, 0..1
  float slowmoValue = 0.25f;
  float newHeight = 5;                // follow height while in slow motion
  float newDistance = 15;             // follow distance while in slow motion
  float vehicleCameraDistance = 6;    // normal follow distance
  float vehicleCameraHeight = 2.5f;   // normal follow height

  void onCreate() override;
  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onTriggerEnter(sl::Collider& other) override;
  void onTriggerExit(sl::Collider& other) override;

  // What the trigger callbacks do, by the other side's scene object.
  void triggerEntered(sl::Object& other);
  void triggerExited(sl::Object& other);

  void CamDisHei();
  void ExplosionHandler();
  void WinCall();
  void MegaRampSecondFinish();
  void PlayerNewPosision();

  static void describe(sl::TypeBuilder<ColliderTriggerHandler>& t);
};

// Collects coins only, for vehicles without the full handler.
class CoinsTrigger : public sl::Behaviour {
 public:
  void onTriggerEnter(sl::Collider& other) override;
  void triggerEntered(sl::Object& other);
};

// The coin pickup shared by both handlers: counts it on the play controller,
// plays "Coins" and removes the coin. A coin already on its way out (touched
// by a second collider of the vehicle in the same step) counts once.
void collectCoin(sl::Object& coin);
