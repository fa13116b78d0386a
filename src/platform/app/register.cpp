/*
 * Adds the application layer's settings record to the global type registry.
 */
#include "platform/app/game_settings.h"

namespace sl {

void registerAppTypes() { TypeRegistry::global().add<GameSettings>("GameSettings"); }

}  // namespace sl
