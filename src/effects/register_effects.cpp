/*
 * Adds the two car behaviours to the global type registry under their class names.
 */
#include "effects/car_effects.h"
#include "effects/car_sounds.h"
#include "effects/effects_types.h"

namespace effects {

void registerEffectsTypes() {
  auto& r = sl::TypeRegistry::global();
  r.add<CarEffects>("CarEffects");
  r.add<CarSounds>("CarSounds");
}

}  // namespace effects
