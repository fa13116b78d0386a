#pragma once
// The game's art, built in code from the engine's mesh builders: vehicles,
// striped ramps, the mega ramp, coins, nitro bottles, checkpoints, finish
// gates, city blocks, enemies and the finale set piece, and the pictures of
// the ground, grids, roads and stripes. Meshes carry their colours in the
// vertices. Every model stands on y = 0 and faces +z. The generator writes
// them as model and picture files; the game only reads those files.
#include <cstdint>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace sl::art {

// Saturated, clearly different colours for the vehicles by index (wraps).
Color vehicleColor(int index);

enum class VehicleKind { Car, MonsterTruck, Bike, Quad, Buggy, Muscle };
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
MeshData vehicle(const VehicleStyle& style);           // body and wheels in one mesh

// A ramp rising towards +z, its slope in yellow and black bands `stripe`
// metres long (vertex colours, for ramps built at their size).
MeshData stripedRamp(Vec3 size, float stripe = 1.5f);
// The ramp that scenes size freely: a 1 x 1 x 1 wedge in two parts, the
// frame (bottom, high end, sides) and the slope, whose texture coordinates
// run 0..1 across and up so the scene's texture tiling sets the band count.
MeshData rampFrame(Color color);
MeshData rampSlope();
Color rampFrameColor();
// The slope's picture: yellow over the first half of v, black over the second.
Image rampBands(int height = 64);
// A curved quarter-pipe rising to `size.y` over `size.z` (the mega ramp's kicker).
MeshData curvedRamp(Vec3 size, int steps = 12, Color color = Color::white());
// A mega ramp: a tall start tower, a long striped drop and a curved kicker at the end.
MeshData megaRamp(Vec3 size);
MeshData coin(float radius = 0.6f);                   // a disc facing +z
MeshData nitroBottle(float height = 1.2f);
MeshData checkpoint(float width = 10, float height = 6);
MeshData finishGate(float width = 12, float height = 7);
MeshData cityBlock(Vec3 size, int seed = 0);
MeshData enemy(float size = 1);
MeshData finaleSetPiece(float size = 1);

// Pictures.
Image checkerImage(int size, int cells, Color a, Color b);
// Diagonal stripes of two colours, `stripes` pairs across the picture.
Image stripeImage(int size, int stripes, Color a, Color b);
// A grid: `line` colour lines on a `fill` background, `cells` per side.
Image gridImage(int size, int cells, Color fill, Color line, int lineWidth = 2);
// Asphalt with a dashed centre line along v and solid edge lines.
Image roadImage();

}  // namespace sl::art
