#pragma once
// The play controller of "GamePlay": builds the chosen environment and level,
// runs the 3-2-1-Go countdown, shows hearts, the respawn offer's countdown,
// the air time and the coin counter, and carries the play-screen buttons.
#include "platform/core/claim.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class GameController : public sl::Behaviour {
 public:
  static inline sl::Claimed<GameController> instance;
  static GameController* Instance() { return instance.get(); }

  sl::Ref<sl::ui::Text> coinCounter;
  sl::Ref<sl::Object> nosBar;
  sl::Ref<sl::Object> heart_1, heart_2, heart_3;
  int heartImage = 3;
  float timeLeft = 3;
  sl::Ref<sl::ui::Text> startText;
  float levelTimer = 0;
  sl::Ref<sl::ui::Text> TimeInAir;
  float newAirfloat = 0;
  sl::Ref<sl::Object> drivingControls;
  sl::Ref<sl::ui::Text> airTextAnimation;
  sl::Ref<sl::Object> airImageAnimation;
  // The race clock and the coins of the run, for the level's records: the
  // game time at "Go" (the controls handed over; -1 before it) and the coins
  // picked up.
  double raceStartTime = -1;
  int coinsCollected = 0;
  // Seconds of game time since "Go" (0 before it).
  double raceTime() const;

  // Called on pickups.
  void CoinsCollection();
  void NOsImages();
  void NOsImagesOff();
  void CountDown();

  // The countdown chain and the timed steps, called by name.
  void StartDelay();
  void TwoObject();
  void OneObject();
  void GOObject();
  void GOObjectOff();
  void ObjectToOff();
  void ThreeCount();
  void TwoCount();
  void OneCount();
  void GoCount();
  void gameOverSound();

  // Back to the last checkpoint with the controls handed back.
  void RespawnPlayerPosition();

  // Play-screen buttons.
  void PauseButtonPressed();
  void ResumeButtonPressed();
  void RestartButtonPressed();
  void NextButtonPressed();
  void MainMenuButtonPressed();
  void RateUsClose();
  void LevelSkip();

  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;
  static void describe(sl::TypeBuilder<GameController>& t);

 private:
  void buildLevel();
  void reloadActiveScene();
};
