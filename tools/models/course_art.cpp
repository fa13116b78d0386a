/*
 * Builds small prop meshes out of primitive shapes. The builders collect coloured parts, place
 * each one by its centre through at(), and return them merged into one mesh that stands on y = 0.
 * The parked car is the exception: it comes whole from the vehicle generator, with only its kind
 * and body colour set here.
 */
#include "course_art.h"

#include "art.h"
#include "platform/render/mesh_builders.h"

namespace sl::art {

namespace {

constexpr Color kOrange{1.0f, 0.45f, 0.05f, 1};
constexpr Color kWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kDark{0.1f, 0.1f, 0.12f, 1};
constexpr Color kBarrel{0.8f, 0.12f, 0.08f, 1};
constexpr Color kWood{0.62f, 0.42f, 0.2f, 1};
constexpr Color kWoodDark{0.42f, 0.27f, 0.12f, 1};
constexpr Color kPadBase{0.08f, 0.12f, 0.3f, 1};
constexpr Color kPadArrow{0.2f, 0.9f, 1.0f, 1};

using meshes::Part;

Part at(MeshData m, Vec3 p, Quat q = Quat::identity()) { return {std::move(m), Mat4::trs(p, q, Vec3::one())}; }

}  // namespace

MeshData trafficCone() {
  std::vector<Part> parts;
  parts.push_back(at(meshes::box({0.6f, 0.06f, 0.6f}, kDark), {0, 0.03f, 0}));
  // Tiers narrowing upwards, the second one white.
  const float radii[] = {0.26f, 0.2f, 0.15f, 0.1f, 0.06f};
  // A tier is 0.15 high, so the first spans 0.06 to 0.21, resting on the base plate, and the last
  // ends at 0.81.
  for (int i = 0; i < 5; ++i)
    parts.push_back(at(meshes::cylinder(radii[i], 0.15f, 16, i == 2 ? kWhite : kOrange), {0, 0.135f + 0.15f * i, 0}));
  return meshes::merge(parts);
}

MeshData oilBarrel() {
  std::vector<Part> parts;
  parts.push_back(at(meshes::cylinder(0.45f, 1.2f, 20, kBarrel), {0, 0.6f, 0}));
  for (float y : {0.3f, 0.9f}) parts.push_back(at(meshes::cylinder(0.47f, 0.06f, 20, kDark), {0, y, 0}));
  // The lid is centred on the rim, so its top lies 0.01 above the body's and the two faces never
  // share a plane.
  parts.push_back(at(meshes::cylinder(0.4f, 0.02f, 20, kDark), {0, 1.2f, 0}));
  return meshes::merge(parts);
}

MeshData woodenCrate() {
  std::vector<Part> parts;
  const float s = 1.4f;
  parts.push_back(at(meshes::box({s, s, s}, kWood), {0, s / 2, 0}));
  // Dark planks framing every side face.
  for (int side = -1; side <= 1; side += 2) {
    parts.push_back(at(meshes::box({0.12f, s, s + 0.02f}, kWoodDark), {side * (s / 2 - 0.05f), s / 2, 0}));
    parts.push_back(at(meshes::box({s + 0.02f, s, 0.12f}, kWoodDark), {0, s / 2, side * (s / 2 - 0.05f)}));
    parts.push_back(at(meshes::box({s + 0.02f, 0.12f, s + 0.02f}, kWoodDark), {0, side > 0 ? s - 0.06f : 0.06f, 0}));
  }
  return meshes::merge(parts);
}

MeshData parkedCar() {
  VehicleStyle style;
  style.kind = VehicleKind::Car;
  style.body = {0.55f, 0.6f, 0.68f, 1};
  return vehicle(style);
}

MeshData boostPad() {
  std::vector<Part> parts;
  parts.push_back(at(meshes::box({1, 0.04f, 1}, kPadBase), {0, 0.02f, 0}));
  // Three chevrons pointing forward (+z).
  for (int i = 0; i < 3; ++i) {
    const float z = -0.3f + 0.3f * i;
    // Each bar reaches 0.18 * cos 35° = 0.147 sideways from its centre at 0.14, so the pair just
    // overlaps at x = 0 and forms a closed tip.
    for (int side = -1; side <= 1; side += 2)
      parts.push_back(at(meshes::box({0.36f, 0.02f, 0.07f}, kPadArrow), {side * 0.14f, 0.05f, z},
                         Quat::axisAngle({0, 1, 0}, side * 35.0f)));
  }
  return meshes::merge(parts);
}

}  // namespace sl::art
