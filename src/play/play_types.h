#pragma once
// Registers every level-play class with the type registry, so scenes and
// templates can name them.
namespace play {
void registerPlayTypes();
// The families of level-play classes, each registered by its own file.
void registerPlayFlowTypes();     // registries, controller, outcome, reward, buttons
void registerPlayVehicleTypes();  // vehicle triggers, nitro, zones, enemies, respawn
void registerAutopilotTypes();    // the autopilot and the racing lines of the levels
}  // namespace play
