/*
 * Enters the play scene's flow types, from containers and level control to HUD readouts, in the
 * global type registry under text names. The UI types and the flow module's types are registered
 * first through their own functions, so one call here covers all three groups.
 */
#include "flow/flow_types.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_types.h"
#include "play/control_hints.h"
#include "play/game_controller.h"
#include "play/hud_readouts.h"
#include "play/level_controller.h"
#include "play/level_records_panel.h"
#include "play/level_starters.h"
#include "play/level_win_handler.h"
#include "play/play_types.h"
#include "play/registries.h"

namespace play {

void registerPlayFlowTypes() {
  auto& r = sl::TypeRegistry::global();
  sl::ui::registerUiTypes();
  flow::registerFlowTypes();
  // The string is independent of the C++ identifier: renaming the class alone leaves the
  // registered name unchanged.
  r.add<TemplatesContainer>("TemplatesContainer");
  r.add<SceneObjectsContainer>("SceneObjectsContainer");
  r.add<UiObjectsContainer>("UiObjectsContainer");
  r.add<GameStateHandler>("GameStateHandler");
  r.add<GameController>("GameController");
  r.add<LevelController>("LevelController");
  r.add<WinTrigger>("WinTrigger");
  r.add<LevelFailCollider>("LevelFailCollider");
  r.add<FinishpointMegaRamp>("FinishpointMegaRamp");
  r.add<LevelWinHandler>("LevelWinHandler");
  r.add<Speedometer>("Speedometer");
  r.add<ZoneLabel>("ZoneLabel");
  r.add<LevelRecordsPanel>("LevelRecordsPanel");
  r.add<TouchButtonsSwitch>("TouchButtonsSwitch");
  r.add<ControlHints>("ControlHints");
}

}  // namespace play
