#pragma once
namespace effects {
// Registers the car's effect and sound behaviours in the type registry.
void registerEffectsTypes();
}
