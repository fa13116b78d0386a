#pragma once
// The course's own pieces and loose props: traffic cones, oil barrels,
// wooden crates and parked cars for the city streets to smash, and the boost
// pad of the floating tracks. Every model stands on y = 0 and faces +z.
#include "platform/render/mesh.h"

namespace sl::art {

MeshData trafficCone();  // 0.6 x 0.8 x 0.6
MeshData oilBarrel();    // 0.9 across, 1.2 high
MeshData woodenCrate();  // 1.4 cube
MeshData parkedCar();    // a plain saloon, 1.9 x 1.4 x 4.2, wheels on the ground
// A unit pad (1 x 0.06 x 1) with forward chevrons; scenes size it to the deck.
MeshData boostPad();

}  // namespace sl::art
