#pragma once
// A light vehicle behaviour: the air probe, the checkpoints and the move back
// to the last checkpoint, for vehicles without the full trigger handler.
#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

class RespawnPlayer : public sl::Behaviour {
 public:
  static inline sl::Claimed<RespawnPlayer> instance;
  static RespawnPlayer* Instance() { return instance.get(); }

  float airValue = 3.8f;  // length of the air probe

  // A second instance destroys its object at once, not at the frame's end.
  void onCreate() override;
  void onPhysicsStep() override;
  void onTriggerEnter(sl::Collider& other) override;
  void triggerEntered(sl::Object& other);
  void PlayerNewPosision();

  static void describe(sl::TypeBuilder<RespawnPlayer>& t);
};
