#pragma once
// Utilities for building and testing scenes:
// - PlayerPositionGizmos: a placement marker (a sphere of `m_GroupRadius` in
//   `m_GroupColor`) that only cameras with their debug view on show;
// - KeepAcrossLoadsInstance: its object survives scene loads;
// - TestScript: sets its object's tag to "Untaggeg" before the first frame;
// - GamePlayTestController: switches test panels from buttons.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

class PlayerPositionGizmos : public sl::Behaviour {
 public:
  sl::Color m_GroupColor{0, 1, 0.2f, 1};
  float m_GroupRadius = 0.5f;

  void onDraw() override;
  static void describe(sl::TypeBuilder<PlayerPositionGizmos>& t);
};

class KeepAcrossLoadsInstance : public sl::Behaviour {
 public:
  void onCreate() override;
};

class TestScript : public sl::Behaviour {
 public:
  void onFirstFrame() override;
};

class GamePlayTestController : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> pasuePannel, gameOverPannel, gameSuccessPannel, gameOn;

  void btnPause();
  void btnGameOver();
  void btnGameSuccess();
  void btnBack();
  // Hides the test panels and loads the scene of build index 1.
  void btnBackMainMenu();
  static void describe(sl::TypeBuilder<GamePlayTestController>& t);
};
