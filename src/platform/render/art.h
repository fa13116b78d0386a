#pragma once
// The game's art, built in code from the mesh builders, so nothing has to
// be downloaded: vehicles, striped ramps, mega ramps, coins, nitro bottles,
// checkpoints, finish gates, city blocks, enemies and the finale set piece,
// plus the pictures for the ground and roads. Meshes carry their colours in
// the vertices (use them with a white material, or tint with the material
// colour). Every model stands on y = 0 and faces +z.
#include <string>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace sl::art {

// Saturated, clearly different colours for the vehicles by index (wraps).
Color vehicleColor(int index);

enum class VehicleKind { Car, MonsterTruck, Bike, Quad, Buggy };
struct VehicleStyle {
  VehicleKind kind = VehicleKind::Car;
  Color body{0.85f, 0.1f, 0.1f, 1};
  Color trim{0.12f, 0.12f, 0.14f, 1};
};

// Wheel layout of a kind: centres relative to the model origin, and radius and width.
struct WheelLayout {
  std::vector<Vec3> centres;
  float radius = 0.4f;
  float width = 0.3f;
};
WheelLayout wheelLayout(VehicleKind kind);

MeshData vehicleBody(const VehicleStyle& style);       // without wheels
MeshData wheel(float radius, float width);             // along x, centred
MeshData vehicle(const VehicleStyle& style);           // body and wheels (menus, showroom)

// A ramp rising towards +z, its slope in yellow and black bands `stripe` metres long.
MeshData stripedRamp(Vec3 size, float stripe = 1.5f);
// A mega ramp: a tall start tower, a long striped drop and a curved kicker at the end.
MeshData megaRamp(Vec3 size);
MeshData coin(float radius = 0.6f);                   // a disc facing +z
MeshData nitroBottle(float height = 1.2f);
MeshData checkpoint(float width = 10, float height = 6);
MeshData finishGate(float width = 12, float height = 7);
MeshData cityBlock(Vec3 size, int seed = 0);
MeshData enemy(float size = 1);
MeshData finaleSetPiece(float size = 1);

// A model by kind name: "vehicle" (seed picks the colour, and kinds with
// seed / 8), "ramp", "megaRamp", "coin", "nitro", "checkpoint", "finish",
// "cityBlock", "enemy", "finale", or a plain shape of the mesh builders.
// Empty for an unknown name.
MeshData byKind(const std::string& kind, Vec3 size, int seed = 0);

// Pictures by name: "checker" (ground), "grid", "road", "stripes"
// (yellow/black), "white". An empty image for an unknown name.
Image picture(const std::string& name);

}  // namespace sl::art
