/*
 * Holds small scene-building helpers that do not depend on each other. The first three act from a
 * single engine callback each: drawing a marker, keeping an object across loads, setting a tag.
 * The test controller instead waits for its button methods, which swap its four panel references
 * between shown and hidden.
 */
#include "cameras/scene_utilities.h"

#include "cameras/platform_port.h"
#include "platform/core/engine.h"
#include "play/registries.h"

using play::setShown;

// ---- PlayerPositionGizmos -----------------------------------------------------

void PlayerPositionGizmos::onDraw() {
  // The position is read anew in each drawing pass, so the marker follows a moved object.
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
  setShown(pasuePannel.get(), true);
  setShown(gameOn.get(), false);
}

void GamePlayTestController::btnGameOver() {
  setShown(gameOverPannel.get(), true);
  setShown(gameOn.get(), false);
}

void GamePlayTestController::btnGameSuccess() {
  setShown(gameSuccessPannel.get(), true);
  setShown(gameOn.get(), false);
}

// Hides all three result panels without asking which one was open, so one method serves as the way
// back from each.
void GamePlayTestController::btnBack() {
  setShown(gameOn.get(), true);
  setShown(gameOverPannel.get(), false);
  setShown(gameSuccessPannel.get(), false);
  setShown(pasuePannel.get(), false);
}

// Unlike btnBack, this does not show gameOn again, since the scene is about to be replaced.
void GamePlayTestController::btnBackMainMenu() {
  setShown(gameOverPannel.get(), false);
  setShown(gameSuccessPannel.get(), false);
  setShown(pasuePannel.get(), false);
  sl::engine().loadScene(1);
}

void GamePlayTestController::describe(sl::TypeBuilder<GamePlayTestController>& t) {
  // The op entries list the button methods by name next to the fields, so a renamed method needs
  // its string changed as well.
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
