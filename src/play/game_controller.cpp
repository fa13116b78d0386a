/*
 * Builds the chosen environment and level, runs the start countdown and keeps the driving display
 * up to date. Creation claims the single instance and builds the scene from the stored progress;
 * the first frame resets the display and starts a chain of delayed calls, each step scheduling the
 * next, until GOObjectOff hands over the controls and starts the race clock. From then on frames
 * drive the respawn countdown and hearts, and physics steps drive the air time. The pickup counter
 * shares enemiesKilled in GameStateHandler with the enemies.
 */
#include "play/game_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/control_bindings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/number_text.h"
#include "play/platform_port.h"
#include "play/progress.h"
#include "play/registries.h"

namespace {

// The effect is taken to be the player's first child, so the order of children in the player's
// object matters.
sl::Object* playerEffect() {
  sl::Object* player = play::playerObject();
  return player ? player->child(0) : nullptr;
}

void setText(const sl::Ref<sl::ui::Text>& label, std::string text) {
  if (sl::ui::Text* t = label.get()) t->setText(std::move(text));
}

}  // namespace

void GameController::onCreate() {
  play::setShown(nosBar.get(), false);
  // A second controller stops here; otherwise the environment and level would be built twice.
  if (!instance.claim(this)) return;
  // The player's rebound keys drive this level.
  flow::controls::apply();
  buildLevel();
  play::platform().playMusic("GamePlay");
  play::platform().setQualityLevel(play::progress::qualitySetting());
  // Stops the player's particle effect after 7 seconds, through ObjectToOff.
  invoke("ObjectToOff", 7.0f);
}

// Creates the environment and then the level from the stored selection. An environment index
// outside the list is logged but does not end the method; a level index outside its list does.
void GameController::buildLevel() {
  SceneObjectsContainer* scene = SceneObjectsContainer::Instance();
  TemplatesContainer* templates = scene ? scene->templatesContainer.get() : nullptr;
  if (!templates) {
    sl::Log::error("GameController: no template lists; nothing is built");
    return;
  }
  const int e = play::progress::selectedEnvironment();
  if (e >= 0 && static_cast<std::size_t>(e) < templates->environmentTemplates.size())
    sl::engine().instantiate(templates->environmentTemplates[static_cast<std::size_t>(e)]);
  else
    sl::Log::error("environment " + std::to_string(e) + " is not in the template list");

  // Environment 4 is played without a level object, so the method ends before the level lookup.
  if (e == 4) {
    sl::Log::info("Mode Five Is Selected");
    return;
  }
  const std::vector<sl::TemplateRef>* levels = templates->levelsOf(e);
  // An environment without a level list leaves the scene with no level controller, so users of it
  // must accept null.
  if (!levels) return;
  const int s = play::progress::selectedLevel();
  if (s < 0 || static_cast<std::size_t>(s) >= levels->size()) {
    sl::Log::error("level " + std::to_string(s) + " of environment " + std::to_string(e) +
                   " is not in the template list");
    return;
  }
  // Kept in the scene container so that other code can reach the level in play.
  scene->currentLevelControllerObject.reset(sl::engine().instantiate((*levels)[static_cast<std::size_t>(s)]));
  if (e == 0 || e == 1) play::setShown(scene->startPointForMegaAndDestruction.get(), true);
}

void GameController::onFirstFrame() {
  // Must agree with the three hearts shown below, since onFrame redraws them from this number.
  heartImage = 3;
  play::setShown(heart_1.get(), true);
  play::setShown(heart_2.get(), true);
  play::setShown(heart_3.get(), true);
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) play::setShown(ui->nosButton.get(), false);
  levelTimer = 0;
  // The countdown's delays add up to 0.09 + 1.0 + 1.4 + 1.4 + 1.3 = 5.19 seconds before the player
  // can drive.
  invoke("StartDelay", 0.09f);
  // Hidden until the first pickup; CoinsCollection activates it again.
  play::setShown(playerEffect(), false);
}

// ---- countdown ------------------------------------------------------------

namespace {
// The countdown steps skip their images when this is null but still schedule the next step, so the
// controls come back even without them.
SceneObjectsContainer* digits() { return SceneObjectsContainer::Instance(); }
}  // namespace

void GameController::StartDelay() {
  ThreeCount();
  if (auto* s = digits()) play::setShown(s->three.get(), true);
  // The driving controls stay hidden for the whole countdown and return only in GOObjectOff.
  play::setShown(drivingControls.get(), false);
  invoke("TwoObject", 1.0f);
}

void GameController::TwoObject() {
  TwoCount();
  if (auto* s = digits()) {
    play::setShown(s->two.get(), true);
    // Each step hides the digit before it, so the order of the chain keeps a single one on screen.
    play::setShown(s->three.get(), false);
  }
  invoke("OneObject", 1.4f);
}

void GameController::OneObject() {
  OneCount();
  if (auto* s = digits()) {
    play::setShown(s->one.get(), true);
    play::setShown(s->two.get(), false);
  }
  invoke("GOObject", 1.4f);
}

void GameController::GOObject() {
  GoCount();
  if (auto* s = digits()) {
    play::setShown(s->go.get(), true);
    play::setShown(s->one.get(), false);
  }
  invoke("GOObjectOff", 1.3f);
}

void GameController::GOObjectOff() {
  play::setShown(drivingControls.get(), true);
  if (auto* s = digits()) play::setShown(s->countDown.get(), false);
  sl::gameTime().scale = 1.0f;
  // Taken at the handover, so the countdown is not part of the race time.
  raceStartTime = sl::gameTime().gameTime;
}

double GameController::raceTime() const {
  // A negative start time means the race has not begun, which reads as 0. With a start at 5 and
  // the clock at 65 the result is 60.
  return raceStartTime < 0 ? 0.0 : std::max(0.0, sl::gameTime().gameTime - raceStartTime);
}

void GameController::ThreeCount() { play::platform().playEffect("3"); }
void GameController::TwoCount() { play::platform().playEffect("2"); }
void GameController::OneCount() { play::platform().playEffect("1"); }
void GameController::GoCount() { play::platform().playEffect("Go"); }
void GameController::CountDown() { play::platform().playEffect("321Go"); }
void GameController::gameOverSound() { play::platform().playEffect("GameOver"); }

void GameController::ObjectToOff() {
  if (sl::Object* fx = playerEffect()) play::platform().setParticles(*fx, false);
}

// ---- each frame and step ----------------------------------------------------

void GameController::onFrame() {
  UiObjectsContainer* ui = UiObjectsContainer::Instance();
  sl::Object* respawn = ui ? ui->respawnPanel.get() : nullptr;
  // The countdown runs only while the respawn panel is visible, and the fail panel is held hidden
  // during that time.
  if (respawn && respawn->activeInHierarchy()) {
    timeLeft -= sl::gameTime().frameDelta;
    play::setShown(ui->levelFailPanel.get(), false);
    // Whole seconds, halves away from zero; never "-0" for the last instant.
    long long shown = std::llround(timeLeft);
    setText(startText, std::to_string(shown == 0 ? 0 : shown));
    if (timeLeft < 0) {
      // Hiding the panel ends this branch, so the fail panel is opened and its sound played once,
      // not every frame.
      respawn->setActive(false);
      play::setShown(ui->levelFailPanel.get(), true);
      gameOverSound();
    }
  }
  // Extra hearts are capped at three. A negative count skips the update below and leaves the
  // hearts as last drawn.
  if (heartImage >= 4) heartImage = 3;
  if (heartImage >= 0) {
    // The hearts fill from the first: a count of 2 shows heart_1 and heart_2, and 0 hides all
    // three.
    play::setShown(heart_1.get(), heartImage >= 1);
    play::setShown(heart_2.get(), heartImage >= 2);
    play::setShown(heart_3.get(), heartImage >= 3);
  }
}

void GameController::onPhysicsStep() {
  GameStateHandler* state = GameStateHandler::Instance();
  const float step = sl::gameTime().stepLength;
  // Without a state handler the player counts as being on the ground.
  if (state && state->isPlayerInAir) {
    // levelTimer adds up the air time of all jumps, while newAirfloat covers the current jump and
    // is zeroed on landing. Both are rounded at every step so the shown text stays short: steps of
    // 0.02 give 0.02, 0.04, 0.06. A step under 0.005 would be rounded away and the time would
    // never grow.
    levelTimer = play::roundTwoDecimals(levelTimer + step);
    setText(TimeInAir, play::floatText(levelTimer));
    play::setShown(airImageAnimation.get(), true);
    newAirfloat = play::roundTwoDecimals(newAirfloat + step);
    setText(airTextAnimation, play::floatText(newAirfloat));
  } else {
    newAirfloat = 0;
    play::setShown(airImageAnimation.get(), false);
  }
}

// ---- pickups ------------------------------------------------------------------

void GameController::CoinsCollection() {
  if (sl::Object* fx = playerEffect()) {
    // The object was deactivated on the first frame, so it is made active before its particles are
    // started.
    fx->setActive(true);
    play::platform().setParticles(*fx, true);
  }
  GameStateHandler* state = GameStateHandler::Instance();
  if (!state) return;
  // Pickups and enemy kills feed the same number, so both count towards whatever reads it, while
  // coinsCollected counts the pickups alone.
  state->enemiesKilled += 1;
  coinsCollected += 1;
  // Shows 20 per counted item: two kills and one pickup read as 60. Widening before the
  // multiplication keeps a large count from overflowing int.
  setText(coinCounter, std::to_string(static_cast<long long>(state->enemiesKilled) * 20));
}

void GameController::NOsImages() { play::setShown(nosBar.get(), true); }
void GameController::NOsImagesOff() { play::setShown(nosBar.get(), false); }

void GameController::describe(sl::TypeBuilder<GameController>& t) {
  using G = GameController;
  // The names passed to invoke above, such as StartDelay and ObjectToOff, match op names in this
  // list, so rename them together.
  t.field("coinCounter", &G::coinCounter)
      .field("nosBar", &G::nosBar)
      .field("heart_1", &G::heart_1)
      .field("heart_2", &G::heart_2)
      .field("heart_3", &G::heart_3)
      .field("heartImage", &G::heartImage)
      .field("timeLeft", &G::timeLeft)
      .field("startText", &G::startText)
      .field("levelTimer", &G::levelTimer)
      .field("TimeInAir", &G::TimeInAir)
      .field("newAirfloat", &G::newAirfloat)
      .field("drivingControls", &G::drivingControls)
      .field("airTextAnimation", &G::airTextAnimation)
      .field("airImageAnimation", &G::airImageAnimation)
      .field("raceStartTime", &G::raceStartTime)
      .field("coinsCollected", &G::coinsCollected)
      .op("CoinsCollection", &G::CoinsCollection)
      .op("NOsImages", &G::NOsImages)
      .op("NOsImagesOff", &G::NOsImagesOff)
      .op("CountDown", &G::CountDown)
      .op("StartDelay", &G::StartDelay)
      .op("TwoObject", &G::TwoObject)
      .op("OneObject", &G::OneObject)
      .op("GOObject", &G::GOObject)
      .op("GOObjectOff", &G::GOObjectOff)
      .op("ObjectToOff", &G::ObjectToOff)
      .op("ThreeCount", &G::ThreeCount)
      .op("TwoCount", &G::TwoCount)
      .op("OneCount", &G::OneCount)
      .op("GoCount", &G::GoCount)
      .op("gameOverSound", &G::gameOverSound)
      .op("RespawnPlayerPosition", &G::RespawnPlayerPosition)
      .op("PauseButtonPressed", &G::PauseButtonPressed)
      .op("ResumeButtonPressed", &G::ResumeButtonPressed)
      .op("RestartButtonPressed", &G::RestartButtonPressed)
      .op("NextButtonPressed", &G::NextButtonPressed)
      .op("MainMenuButtonPressed", &G::MainMenuButtonPressed)
      .op("RateUsClose", &G::RateUsClose)
      .op("LevelSkip", &G::LevelSkip);
}
