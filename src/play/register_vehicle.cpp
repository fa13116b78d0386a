/*
 * Enters the types around the vehicle, such as triggers, nitro, air time and enemies, in the
 * global type registry. Each name is spelled out beside its class, so a class added to this group
 * needs its own line here to be registered by this call.
 */
#include "platform/core/type_registry.h"
#include "play/air_zones.h"
#include "play/boost_pad.h"
#include "play/collider_trigger_handler.h"
#include "play/enemies.h"
#include "play/nitro.h"
#include "play/play_types.h"
#include "play/respawn_player.h"

namespace play {

void registerPlayVehicleTypes() {
  auto& r = sl::TypeRegistry::global();
  r.add<ColliderTriggerHandler>("ColliderTriggerHandler");
  r.add<CoinsTrigger>("CoinsTrigger");
  r.add<RespawnPlayer>("RespawnPlayer");
  r.add<HealthBarScript>("HealthBarScript");
  r.add<VehicleNitroo>("VehicleNitroo");
  r.add<NOSTrigger>("NOSTrigger");
  r.add<NosHandler>("NosHandler");
  r.add<AirTime>("AirTime");
  r.add<SlowMo>("SlowMo");
  r.add<BoostPad>("BoostPad");
  r.add<ParachuteHandle>("ParachuteHandle");
  r.add<EnemyDeadAI>("EnemyDeadAI");
  r.add<PlayerDead>("PlayerDead");
  r.add<AIGroup>("AIGroup");
  r.add<EnemyChaser>("EnemyChaser");
}

}  // namespace play
