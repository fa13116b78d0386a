/*
 * Implements the lookups of the play scene's registries. On creation, each of the three behaviours
 * claims its class-wide instance, through which other code then reaches it, while describe() ties
 * text names to members. The level controller is resolved on demand from its object and then
 * remembered.
 */
#include "play/registries.h"

#include "play/level_controller.h"

// Environment numbers start at 0 but the field names start at 1, so levelsOf(2) yields
// ENV_3_levels. The result points into this asset's own vector: test it for null and don't keep it
// longer than the asset.
const std::vector<sl::TemplateRef>* TemplatesContainer::levelsOf(int environment) const {
  switch (environment) {
    case 0: return &ENV_1_levels;
    case 1: return &ENV_2_levels;
    case 2: return &ENV_3_levels;
    case 3: return &ENV_4_levels;
    default: return nullptr;
  }
}

void TemplatesContainer::describe(sl::TypeBuilder<TemplatesContainer>& t) {
  t.field("playerTemplates", &TemplatesContainer::playerTemplates)
      .field("environmentTemplates", &TemplatesContainer::environmentTemplates)
      .field("ENV_1_levels", &TemplatesContainer::ENV_1_levels)
      .field("ENV_2_levels", &TemplatesContainer::ENV_2_levels)
      .field("ENV_3_levels", &TemplatesContainer::ENV_3_levels)
      .field("ENV_4_levels", &TemplatesContainer::ENV_4_levels);
}

LevelController* SceneObjectsContainer::currentLevelController_Script() {
  // A cached controller that still resolves wins, so pointing currentLevelControllerObject at
  // another level has no effect here until levelControllerScript_ref is reset or its target is
  // gone.
  if (LevelController* c = levelControllerScript_ref.get()) return c;
  sl::Object* o = currentLevelControllerObject.get();
  if (!o) return nullptr;
  LevelController* c = o->getComponent<LevelController>();
  // A failed lookup stores null, which doesn't block later calls: they search the object again.
  levelControllerScript_ref.reset(c);
  return c;
}

void SceneObjectsContainer::onCreate() { instance.claim(this); }

void SceneObjectsContainer::describe(sl::TypeBuilder<SceneObjectsContainer>& t) {
  using S = SceneObjectsContainer;
  t.field("templatesContainer", &S::templatesContainer)
      .field("currentLevelControllerObject", &S::currentLevelControllerObject)
      .field("VCC", &S::VCC)
      .field("destructionCity", &S::destructionCity)
      .field("megaRampCity", &S::megaRampCity)
      .field("megaRampFinalShowDown", &S::megaRampFinalShowDown)
      .field("megaRampFinalShowDownPoint", &S::megaRampFinalShowDownPoint)
      .field("startPointForMegaAndDestruction", &S::startPointForMegaAndDestruction)
      .field("countDown", &S::countDown)
      .field("one", &S::one)
      .field("two", &S::two)
      .field("three", &S::three)
      .field("go", &S::go)
      .field("levelControllerScript_ref", &S::levelControllerScript_ref)
      .field("playerObject", &S::playerObject);
}

void UiObjectsContainer::onCreate() { instance.claim(this); }

void UiObjectsContainer::describe(sl::TypeBuilder<UiObjectsContainer>& t) {
  using U = UiObjectsContainer;
  t.field("gameProgressionHud_Camera", &U::gameProgressionHud_Camera)
      .field("pausePanel", &U::pausePanel)
      .field("levelWinPanel", &U::levelWinPanel)
      .field("levelFailPanel", &U::levelFailPanel)
      .field("respawnPanel", &U::respawnPanel)
      .field("rateusPanel", &U::rateusPanel)
      .field("loadingPanel", &U::loadingPanel)
      .field("drivingCanvas", &U::drivingCanvas)
      .field("nosButton", &U::nosButton);
}

void GameStateHandler::onCreate() { instance.claim(this); }

void GameStateHandler::describe(sl::TypeBuilder<GameStateHandler>& t) {
  using G = GameStateHandler;
  t.field("enemiesKilled", &G::enemiesKilled)
      .field("isGameWin", &G::isGameWin)
      .field("isGameFailed", &G::isGameFailed)
      .field("isPlayerInAir", &G::isPlayerInAir);
}

// Null covers both a missing registry and a registry without a player, so callers need only one
// check.
sl::Object* play::playerObject() {
  SceneObjectsContainer* s = SceneObjectsContainer::Instance();
  return s ? s->playerObject.get() : nullptr;
}
