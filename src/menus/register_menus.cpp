/*
 * Enters the menu behaviours in the global type registry in one call, each under its class name as
 * a string.
 */
#include "menus/coin_balance.h"
#include "menus/controls_settings.h"
#include "menus/level_selection_handler.h"
#include "menus/main_menu_controller.h"
#include "menus/menu_autoplay.h"
#include "menus/menus_types.h"
#include "menus/mode_selection.h"
#include "menus/mode_stars.h"
#include "menus/panel_switch.h"
#include "menus/privacy_policy_controller.h"
#include "menus/setting_pannel.h"
#include "menus/vehicle_selection.h"
#include "menus/vehicle_stats_card.h"

namespace menus {

void registerMenusTypes() {
  // Bound by reference, so every add below reaches the one shared registry.
  auto& r = sl::TypeRegistry::global();
  r.add<MainMenuController>("MainMenuController");
  r.add<ModeSelection>("ModeSelection");
  r.add<PrivacyPolicyController>("PrivacyPolicyController");
  r.add<LevelSelectionHandler>("LevelSelectionHandler");
  r.add<VehicleSelection>("VehicleSelection");
  // The registered string leaves out the menus:: qualifier, so this type is looked up as
  // "VehicleStatsCard", like its neighbours from the global namespace.
  r.add<menus::VehicleStatsCard>("VehicleStatsCard");
  r.add<SettingPannel>("SettingPannel");
  r.add<ControlsSettings>("ControlsSettings");
  r.add<PausePannelSettings>("PausePannelSettings");
  r.add<menus::MenuAutoplay>("MenuAutoplay");
  r.add<menus::PanelSwitch>("PanelSwitch");
  r.add<CoinBalance>("CoinBalance");
  r.add<ModeStars>("ModeStars");
}

}  // namespace menus
