#pragma once
// The level's outcome starters: the finish volume, the fail volume and the
// mega-ramp finale set piece.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "play/level_controller.h"

// A finish volume: the player's vehicle entering it wins the level 0.5 s later.
class WinTrigger : public sl::Behaviour {
 public:
  sl::Ref<LevelController> LcCall;

  void FindLCRef();
  void WaitForWinCall();
  // A collider with this tag entered the volume.
  void entered(const std::string& tag);

  void onCreate() override;
  void onTriggerEnter(sl::Collider& other) override;
  static void describe(sl::TypeBuilder<WinTrigger>& t);
};

// A fail volume under the course: the player's vehicle entering it starts
// the level's fail routine.
class LevelFailCollider : public sl::Behaviour {
 public:
  sl::Ref<LevelController> LcCall;

  void FindLCRef();
  void entered(const std::string& tag);

  void onCreate() override;
  void onTriggerEnter(sl::Collider& other) override;
  static void describe(sl::TypeBuilder<LevelFailCollider>& t);
};

// The finale set piece of the mega ramp: places the vehicle, releases it and
// wins the level.
class FinishpointMegaRamp : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> pointToInstantiatePlayer;  // its transform is the pose

  void KinematicWin();
  void WinCall();

  void onFirstFrame() override;
  static void describe(sl::TypeBuilder<FinishpointMegaRamp>& t);
};
