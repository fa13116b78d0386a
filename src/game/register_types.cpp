/*
 * Runs the registration function of each engine module and game subsystem, engine first, so that
 * content can name their types. The program calls it before it sets the content root and loads the
 * first scene.
 */
#include "game/register_types.h"

#include "ads/ads_types.h"
#include "cameras/cameras_types.h"
#include "effects/effects_types.h"
#include "flow/flow_types.h"
#include "menus/menus_types.h"
#include "platform/ads/ads_system.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "platform/vehicle/vehicle_types.h"
#include "play/play_types.h"
#include "profile/register.h"
#include "promotion/promotion_types.h"

namespace game {

void registerGameTypes() {
  // The engine layer's components.
  sl::registerAudioTypes();
  sl::registerNavTypes();
  sl::registerRenderTypes();
  sl::ui::registerUiTypes();
  sl::registerPhysicsTypes();
  sl::registerVehicleTypes();
  // These are the engine layer's ad types; the game's own come from adsgame below, so both calls
  // are needed.
  sl::ads::registerAdTypes();
  // The game, one subsystem a line.
  sl::registerProfileTypes();
  flow::registerFlowTypes();
  menus::registerMenusTypes();
  play::registerPlayTypes();
  cameras::registerCamerasTypes();
  effects::registerEffectsTypes();
  promotion::registerPromotionTypes();
  adsgame::registerAdsTypes();
}

}  // namespace game
