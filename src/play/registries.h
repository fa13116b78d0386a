#pragma once
// The play scene's registries: its objects and templates, its panels, the
// template lists asset and the play state of the running level. Each is
// placed once in "GamePlay" and reached through its class-wide Instance().
#include <vector>

#include "platform/core/claim.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template_ref.h"
#include "platform/core/type_registry.h"

class LevelController;

// The template lists: vehicles, environments and the levels of environments 0 to 3.
class TemplatesContainer : public sl::Asset {
 public:
  std::vector<sl::TemplateRef> playerTemplates;
  std::vector<sl::TemplateRef> environmentTemplates;
  std::vector<sl::TemplateRef> ENV_1_levels;
  std::vector<sl::TemplateRef> ENV_2_levels;
  std::vector<sl::TemplateRef> ENV_3_levels;
  std::vector<sl::TemplateRef> ENV_4_levels;

  // The level list of environment 0..3; nullptr for any other.
  const std::vector<sl::TemplateRef>* levelsOf(int environment) const;

  static void describe(sl::TypeBuilder<TemplatesContainer>& t);
};

class SceneObjectsContainer : public sl::Behaviour {
 public:
  static inline sl::Claimed<SceneObjectsContainer> instance;
  static SceneObjectsContainer* Instance() { return instance.get(); }

  sl::AssetRef<TemplatesContainer> templatesContainer;
  sl::Ref<sl::Object> currentLevelControllerObject;
  sl::Ref<sl::Object> VCC;  // the object of the follow camera of normal driving
  sl::TemplateRef destructionCity;
  sl::TemplateRef megaRampCity;
  sl::TemplateRef megaRampFinalShowDown;
  sl::Ref<sl::Object> megaRampFinalShowDownPoint;
  sl::Ref<sl::Object> startPointForMegaAndDestruction;
  sl::Ref<sl::Object> countDown;
  sl::Ref<sl::Object> one, two, three, go;
  sl::Ref<LevelController> levelControllerScript_ref;
  sl::Ref<sl::Object> playerObject;

  // The level's controller: the cached one, else the one on
  // currentLevelControllerObject, which is then cached.
  LevelController* currentLevelController_Script();

  void onCreate() override;
  static void describe(sl::TypeBuilder<SceneObjectsContainer>& t);
};

class UiObjectsContainer : public sl::Behaviour {
 public:
  static inline sl::Claimed<UiObjectsContainer> instance;
  static UiObjectsContainer* Instance() { return instance.get(); }

  sl::Ref<sl::Object> gameProgressionHud_Camera;  // the object of the progress camera
  sl::Ref<sl::Object> pausePanel;
  sl::Ref<sl::Object> levelWinPanel;
  sl::Ref<sl::Object> levelFailPanel;
  sl::Ref<sl::Object> respawnPanel;
  sl::Ref<sl::Object> rateusPanel;
  sl::Ref<sl::Object> loadingPanel;
  sl::Ref<sl::Object> drivingCanvas;
  sl::Ref<sl::Object> nosButton;

  void onCreate() override;
  static void describe(sl::TypeBuilder<UiObjectsContainer>& t);
};

class GameStateHandler : public sl::Behaviour {
 public:
  static inline sl::Claimed<GameStateHandler> instance;
  static GameStateHandler* Instance() { return instance.get(); }

  int enemiesKilled = 0;
  bool isGameWin = false;
  bool isGameFailed = false;
  bool isPlayerInAir = false;

  void onCreate() override;
  static void describe(sl::TypeBuilder<GameStateHandler>& t);
};

namespace play {
// The player's vehicle as the scene registry holds it (none without a registry).
sl::Object* playerObject();
// Shows or hides an object that may be missing.
inline void setShown(sl::Object* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace play
