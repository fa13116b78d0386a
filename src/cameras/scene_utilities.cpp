#include "cameras/scene_utilities.h"

#include "cameras/platform_port.h"
#include "platform/core/engine.h"

namespace {
void show(sl::Object* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

// ---- PlayerPositionGizmos -----------------------------------------------------

void PlayerPositionGizmos::onDraw() {
  cameras::platform().drawMarker(transform().position(), m_GroupRadius, m_GroupColor);
}

void PlayerPositionGizmos::describe(sl::TypeBuilder<PlayerPositionGizmos>& t) {
  t.field("m_GroupColor", &PlayerPositionGizmos::m_GroupColor)
      .field("m_GroupRadius", &PlayerPositionGizmos::m_GroupRadius);
}

// ---- KeepAcrossLoadsInstance and TestScript -----------------------------------

void KeepAcrossLoadsInstance::onCreate() { sl::engine().keepAcrossLoads(&object()); }

void TestScript::onFirstFrame() { object().setTag("Untaggeg"); }

// ---- GamePlayTestController ---------------------------------------------------

void GamePlayTestController::btnPause() {
  show(pasuePannel.get(), true);
  show(gameOn.get(), false);
}

void GamePlayTestController::btnGameOver() {
  show(gameOverPannel.get(), true);
  show(gameOn.get(), false);
}

void GamePlayTestController::btnGameSuccess() {
  show(gameSuccessPannel.get(), true);
  show(gameOn.get(), false);
}

void GamePlayTestController::btnBack() {
  show(gameOn.get(), true);
  show(gameOverPannel.get(), false);
  show(gameSuccessPannel.get(), false);
  show(pasuePannel.get(), false);
}

void GamePlayTestController::btnBackMainMenu() {
  show(gameOverPannel.get(), false);
  show(gameSuccessPannel.get(), false);
  show(pasuePannel.get(), false);
  sl::engine().loadScene(1);
}

void GamePlayTestController::describe(sl::TypeBuilder<GamePlayTestController>& t) {
  t.field("pasuePannel", &GamePlayTestController::pasuePannel)
      .field("gameOverPannel", &GamePlayTestController::gameOverPannel)
      .field("gameSuccessPannel", &GamePlayTestController::gameSuccessPannel)
      .field("gameOn", &GamePlayTestController::gameOn)
      .op("btnPause", &GamePlayTestController::btnPause)
      .op("btnGameOver", &GamePlayTestController::btnGameOver)
      .op("btnGameSuccess", &GamePlayTestController::btnGameSuccess)
      .op("btnBack", &GamePlayTestController::btnBack)
      .op("btnBackMainMenu", &GamePlayTestController::btnBackMainMenu);
}
