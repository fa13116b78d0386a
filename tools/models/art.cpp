/*
 * Builds the game's models and pictures from code. A model is a list of parts, simple shapes with
 * a transform, which meshes::merge bakes into one mesh coloured by its vertices; ramps also add
 * quads by hand. Models use y as up and stand on y = 0, and vehicles face +z. A vehicle joins
 * vehicleBody() with wheels placed by wheelLayout(), so the two have to fit together. Nothing here
 * is random or keeps changing state, so equal arguments give equal output, which the comparison
 * with the content files needs.
 */
#include "art.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_builders.h"

namespace sl::art {

namespace {

// The ramp test recognises yellow by r above 0.9, g above 0.7 and b below 0.2, and black by r and
// g below 0.1. New values for these two have to stay within those limits.
constexpr Color kYellow{1.0f, 0.82f, 0.05f, 1};
constexpr Color kBlack{0.08f, 0.08f, 0.09f, 1};
constexpr Color kGlass{0.15f, 0.22f, 0.32f, 1};
constexpr Color kTyre{0.07f, 0.07f, 0.07f, 1};
constexpr Color kHub{0.7f, 0.72f, 0.75f, 1};
constexpr Color kConcrete{0.62f, 0.62f, 0.60f, 1};
constexpr Color kSteel{0.45f, 0.47f, 0.50f, 1};
constexpr Color kWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kRed{0.9f, 0.1f, 0.08f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.12f, 1};

// Moves a colour the fraction k of the way to white and keeps alpha: 0.5 with k = 0.2 becomes 0.6.
// k belongs in 0..1, or channels leave their range.
Color lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }
// Scales towards black: 0.5 with k = 0.2 becomes 0.4.
Color darker(Color c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }

using meshes::Part;

// The mesh is scaled, then turned, then moved, so p is where its own origin ends up. Boxes and
// cylinders have that origin at their centre, wedges at the middle of their base, which is why
// wedges are placed by their bottom height.
Part at(MeshData m, Vec3 p, Quat q = Quat::identity(), Vec3 s = Vec3::one()) {
  return {std::move(m), Mat4::trs(p, q, s)};
}

Part boxAt(Vec3 size, Vec3 centre, Color c) { return at(meshes::box(size, c), centre); }

// Slope bands of a straight wedge, alternating two colours.
void addStripedSlope(std::vector<Part>& parts, Vec3 size, float stripe, Color a, Color b, Vec3 offset) {
  // Bands are measured along the slope, not along the ground. Rounding to a whole number stretches
  // them slightly to fit: length 10.2 with stripe 1 gives ten bands of 1.02. Stripe is held to at
  // least 0.1, so zero cannot divide.
  float len = std::sqrt(size.z * size.z + size.y * size.y);
  int bands = std::max(1, static_cast<int>(std::round(len / std::max(0.1f, stripe))));
  float hx = size.x * 0.5f, hz = size.z * 0.5f;
  MeshData slope;
  // The slope runs along (0, size.y, size.z), and the dot product of that with this vector is
  // zero. The positive y makes it point up.
  Vec3 n = Vec3{0, size.z, -size.y}.normalized();
  for (int i = 0; i < bands; ++i) {
    float t0 = static_cast<float>(i) / bands, t1 = static_cast<float>(i + 1) / bands;
    Color c = (i % 2) ? b : a;
    auto vtx = [&](float x, float t) {
      Vertex v;
      // Raised by 0.01 so that the stripes do not flicker against the face of the wedge that lies
      // in the same plane.
      v.position = offset + Vec3{x, t * size.y + 0.01f, -hz + t * size.z};
      v.uv = {x, t * len};
      v.color = c;
      return v;
    };
    slope.addQuad(vtx(-hx, t0), vtx(hx, t0), vtx(hx, t1), vtx(-hx, t1), n);
  }
  // The offset is already in the vertices, so the transform stays the identity; putting it here as
  // well would move the slope twice.
  parts.push_back({slope, Mat4::identity()});
}

// NaN is turned into 0 first, since rounding it to an integer has no defined value. The rest is
// clamped to 0..1 and rounded: 0.5 gives 127.5 and so 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(clamp01(std::isnan(v) ? 0.0f : v) * 255.0f));
}
Pixel toPixel(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// Leaves the normal at its default. Quads get theirs through addQuad; code that adds single
// triangles sets it on the vertices.
Vertex vert(Vec3 p, Vec2 uv, Color c) {
  Vertex v;
  v.position = p;
  v.uv = uv;
  v.color = c;
  return v;
}

}  // namespace

// A ramp that is flat at -z and steepens towards +z, closed by side walls, a back and a bottom.
// Fewer than two steps are raised to two. Texture v on the driving surface is the distance
// travelled along the curve, which megaRamp() uses for its stripes.
MeshData curvedRamp(Vec3 s, int steps, Color c) {
  MeshData m;
  steps = std::max(2, steps);
  float hx = s.x * 0.5f, hz = s.z * 0.5f;
  // Profile: a quarter circle from flat (front) to steep (back), scaled to the box.
  auto at = [&](int i) {
    // Dividing by the values at the end angle makes the last point land exactly on the back edge
    // at full height. Halfway, at 36 degrees, the curve is 62% along and 28% up. The stretch to
    // the box also changes the real slope: a lip 1.32 high over a length of 5 ends at about 48
    // degrees. The result holds z in x and the height in y.
    float t = static_cast<float>(i) / steps;
    float ang = t * kPi * 0.5f * 0.8f;  // stops at 72 degrees so cars launch up and forward
    float zz = std::sin(ang) / std::sin(kPi * 0.5f * 0.8f);
    float yy = (1 - std::cos(ang)) / (1 - std::cos(kPi * 0.5f * 0.8f));
    return Vec2{-hz + zz * s.z, yy * s.y};
  };
  // Sum of the segment lengths so far, so that v runs on across segment borders without a jump.
  float run = 0;
  for (int i = 0; i < steps; ++i) {
    Vec2 p0 = at(i), p1 = at(i + 1);
    float len = (p1 - p0).length();
    // One normal for the whole segment, square to its chord, so the surface is shaded in flat
    // facets; more steps make it look rounder.
    Vec3 n = Vec3{0, p1.x - p0.x, -(p1.y - p0.y)}.normalized();
    m.addQuad(vert({-hx, p0.y, p0.x}, {0, run}, c), vert({hx, p0.y, p0.x}, {s.x, run}, c),
              vert({hx, p1.y, p1.x}, {s.x, run + len}, c), vert({-hx, p1.y, p1.x}, {0, run + len}, c), n);
    // Side walls as strips down to the ground.
    for (float side : {-1.0f, 1.0f}) {
      Vec3 sn{side, 0, 0};
      float x = side * hx;
      // In the first segment p0.y is 0, so two corners coincide and the wall there is really a
      // triangle.
      m.addQuad(vert({x, 0, p0.x}, {p0.x, 0}, c), vert({x, 0, p1.x}, {p1.x, 0}, c),
                vert({x, p1.y, p1.x}, {p1.x, p1.y}, c), vert({x, p0.y, p0.x}, {p0.x, p0.y}, c), sn);
    }
    run += len;
  }
  // The last profile point gives the back wall its place and height, and the bottom its far edge.
  Vec2 top = at(steps);
  m.addQuad(vert({-hx, 0, top.x}, {0, 0}, c), vert({hx, 0, top.x}, {s.x, 0}, c), vert({hx, top.y, top.x}, {s.x, top.y}, c),
            vert({-hx, top.y, top.x}, {0, top.y}, c), {0, 0, 1});
  m.addQuad(vert({-hx, 0, -hz}, {0, 0}, c), vert({hx, 0, -hz}, {s.x, 0}, c), vert({hx, 0, top.x}, {s.x, s.z}, c),
            vert({-hx, 0, top.x}, {0, s.z}, c), {0, -1, 0});
  return m;
}

Color vehicleColor(int index) {
  static const Color palette[] = {
      {0.90f, 0.10f, 0.10f, 1}, {0.10f, 0.45f, 0.95f, 1}, {1.00f, 0.75f, 0.05f, 1}, {0.15f, 0.80f, 0.25f, 1},
      {0.95f, 0.45f, 0.05f, 1}, {0.65f, 0.20f, 0.90f, 1}, {0.05f, 0.80f, 0.85f, 1}, {0.95f, 0.30f, 0.65f, 1},
  };
  constexpr int n = sizeof(palette) / sizeof(palette[0]);
  // Wraps in both directions. In C++ -1 % 8 is -1, so adding n before the second remainder gives
  // 7; index 9 gives 1.
  return palette[((index % n) + n) % n];
}

// Wheel centres, then radius and width. The height of a centre equals the radius, so wheels touch
// y = 0; change both together. The order of the centres is the order of the wheels in the merged
// mesh. Front wheels, at +z, come first.
WheelLayout wheelLayout(VehicleKind kind) {
  switch (kind) {
    case VehicleKind::MonsterTruck:
      return {{{-1.25f, 0.8f, 1.6f}, {1.25f, 0.8f, 1.6f}, {-1.25f, 0.8f, -1.6f}, {1.25f, 0.8f, -1.6f}}, 0.8f, 0.7f};
    case VehicleKind::Bike:
      return {{{0, 0.35f, 0.75f}, {0, 0.35f, -0.75f}}, 0.35f, 0.15f};
    case VehicleKind::Quad:
      return {{{-0.6f, 0.32f, 0.6f}, {0.6f, 0.32f, 0.6f}, {-0.6f, 0.32f, -0.6f}, {0.6f, 0.32f, -0.6f}}, 0.32f, 0.28f};
    case VehicleKind::Buggy:
      return {{{-0.95f, 0.45f, 1.25f}, {0.95f, 0.45f, 1.25f}, {-0.95f, 0.45f, -1.2f}, {0.95f, 0.45f, -1.2f}}, 0.45f, 0.4f};
    case VehicleKind::Muscle:
      return {{{-0.88f, 0.38f, 1.45f}, {0.88f, 0.38f, 1.45f}, {-0.88f, 0.38f, -1.4f}, {0.88f, 0.38f, -1.4f}}, 0.38f, 0.34f};
    case VehicleKind::Car:
    // A value outside the enum gets the car's wheels, just as vehicleBody() gives it the car's
    // body.
    default:
      return {{{-0.85f, 0.36f, 1.3f}, {0.85f, 0.36f, 1.3f}, {-0.85f, 0.36f, -1.3f}, {0.85f, 0.36f, -1.3f}}, 0.36f, 0.28f};
  }
}

// Centred on the origin with the axle along x. The hub is 6% wider than the tyre so that it shows
// on both faces: at width 0.28 it stands out by about 0.008 on each side.
MeshData wheel(float radius, float width) {
  return meshes::merge({{meshes::cylinderX(radius, width, 20, kTyre), Mat4::identity()},
                        {meshes::cylinderX(radius * 0.55f, width * 1.06f, 12, kHub), Mat4::identity()}});
}

// The body without wheels, in the same coordinates as wheelLayout(), so joining them needs no
// further offset. Keeping wheels out lets a model file store one wheel mesh and repeat it. Details
// are thin boxes that stand slightly out of the surface behind them, as faces in the same plane
// would flicker.
MeshData vehicleBody(const VehicleStyle& s) {
  std::vector<Part> p;
  Color body = s.body, top = lighter(s.body, 0.15f), trim = s.trim;
  switch (s.kind) {
    case VehicleKind::Bike: {
      // A dirt bike: a steel frame, tank and seat, a raked fork to the front
      // wheel, fenders over both wheels, a number plate and an exhaust.
      const Color frame = kSteel, plate{0.95f, 0.95f, 0.9f, 1};
      p.push_back(boxAt({0.22f, 0.3f, 0.7f}, {0, 0.62f, -0.05f}, kBlack));                        // engine
      p.push_back(at(meshes::box({0.08f, 0.08f, 1.0f}, frame), {0, 0.86f, 0.05f}, Quat::euler(-12, 0, 0)));  // top tube
      p.push_back(boxAt({0.34f, 0.26f, 0.5f}, {0, 0.98f, 0.25f}, body));                          // tank
      p.push_back(boxAt({0.28f, 0.1f, 0.75f}, {0, 1.0f, -0.33f}, trim));                          // seat
      p.push_back(boxAt({0.3f, 0.2f, 0.45f}, {0, 0.86f, -0.6f}, body));                           // tail
      // The tilted legs end near y = 0.37, close to the front axle at 0.35. A change of the
      // wheel's place or size has to move them too.
      p.push_back(at(meshes::box({0.06f, 0.75f, 0.06f}, frame), {-0.09f, 0.72f, 0.66f}, Quat::euler(-22, 0, 0)));  // fork
      p.push_back(at(meshes::box({0.06f, 0.75f, 0.06f}, frame), {0.09f, 0.72f, 0.66f}, Quat::euler(-22, 0, 0)));
      p.push_back(boxAt({0.72f, 0.05f, 0.05f}, {0, 1.12f, 0.5f}, frame));                         // handlebar
      p.push_back(boxAt({0.1f, 0.06f, 0.07f}, {-0.36f, 1.12f, 0.5f}, kBlack));                    // grips
      p.push_back(boxAt({0.1f, 0.06f, 0.07f}, {0.36f, 1.12f, 0.5f}, kBlack));
      p.push_back(at(meshes::box({0.3f, 0.26f, 0.04f}, plate), {0, 1.0f, 0.68f}, Quat::euler(-20, 0, 0)));  // number plate
      p.push_back(boxAt({0.2f, 0.04f, 0.5f}, {0, 0.8f, 0.85f}, body));                            // front fender
      p.push_back(at(meshes::box({0.2f, 0.04f, 0.55f}, body), {0, 0.86f, -0.9f}, Quat::euler(-15, 0, 0)));  // rear fender
      p.push_back(at(meshes::box({0.18f, 0.03f, 0.35f}, {0.15f, 0.15f, 0.15f, 1}), {0, 0.48f, -0.45f}, Quat::euler(8, 0, 0)));  // swingarm
      p.push_back(at(meshes::cylinder(0.06f, 0.7f, 10, kHub), {0.2f, 0.75f, -0.5f}, Quat::euler(70, 0, 0)));  // exhaust
      p.push_back(boxAt({0.28f, 0.05f, 0.08f}, {0, 0.47f, 0.02f}, frame));                        // foot pegs
      p.push_back(boxAt({0.14f, 0.1f, 0.05f}, {0, 0.92f, 0.73f}, {1, 0.95f, 0.6f, 1}));           // lamp
      break;
    }
    case VehicleKind::Quad:
      p.push_back(boxAt({1.0f, 0.35f, 1.5f}, {0, 0.55f, 0}, body));
      p.push_back(boxAt({0.5f, 0.15f, 0.6f}, {0, 0.8f, -0.2f}, trim));
      // The undersides of the fenders, at 0.71, clear the wheels, whose tops are at 0.64.
      p.push_back(boxAt({1.3f, 0.08f, 0.5f}, {0, 0.75f, 0.6f}, top));            // front fender
      p.push_back(boxAt({1.3f, 0.08f, 0.5f}, {0, 0.75f, -0.6f}, top));           // back fender
      p.push_back(boxAt({0.8f, 0.06f, 0.06f}, {0, 1.0f, 0.45f}, kSteel));
      break;
    case VehicleKind::MonsterTruck:
      p.push_back(boxAt({2.1f, 0.7f, 4.2f}, {0, 1.75f, 0}, body));
      p.push_back(boxAt({1.9f, 0.8f, 1.8f}, {0, 2.5f, -0.4f}, top));             // cabin
      // The cabin's front face is at z = 0.5 and the glass reaches 0.545, so it shows in front of
      // the cabin.
      p.push_back(boxAt({1.95f, 0.5f, 0.05f}, {0, 2.55f, 0.52f}, kGlass));       // windscreen
      p.push_back(boxAt({1.6f, 0.3f, 2.8f}, {0, 1.25f, 0}, trim));               // chassis
      p.push_back(boxAt({2.3f, 0.25f, 0.3f}, {0, 1.4f, 2.2f}, trim));            // bumper
      p.push_back(boxAt({0.3f, 0.15f, 0.05f}, {-0.7f, 1.8f, 2.11f}, {1, 0.95f, 0.6f, 1}));
      p.push_back(boxAt({0.3f, 0.15f, 0.05f}, {0.7f, 1.8f, 2.11f}, {1, 0.95f, 0.6f, 1}));
      p.push_back(boxAt({1.4f, 0.12f, 0.06f}, {0, 1.85f, 2.12f}, kBlack));       // grille
      p.push_back(boxAt({1.5f, 0.16f, 0.25f}, {0, 2.98f, 0.2f}, kBlack));        // roof light bar
      // Four lamps on the light bar: its front is at 0.325 and the lamps reach 0.35.
      for (float x : {-0.5f, -0.17f, 0.17f, 0.5f})
        p.push_back(boxAt({0.22f, 0.12f, 0.04f}, {x, 2.98f, 0.33f}, {1, 0.95f, 0.6f, 1}));
      for (float x : {-0.75f, 0.75f}) {                                       // exhaust stacks
        p.push_back(at(meshes::cylinder(0.09f, 1.3f, 10, kHub), {x, 2.55f, -1.45f}));
        p.push_back(at(meshes::cylinder(0.11f, 0.1f, 10, kBlack), {x, 3.2f, -1.45f}));
      }
      // Three wedges per side, each shorter, lower in build and further back than the one before:
      // lengths 1.1, 0.9 and 0.7, coloured orange, yellow, orange. At x = 1.06 they reach 0.03
      // beyond the body's side at 1.05. The half turn puts their high ends towards the rear.
      for (float side : {-1.0f, 1.0f})                                        // flames along the flanks
        for (int i = 0; i < 3; ++i)
          p.push_back(at(meshes::wedge({0.04f, 0.32f - i * 0.06f, 1.1f - i * 0.2f}, i % 2 ? kYellow : Color{1, 0.45f, 0.05f, 1}),
                         {side * 1.06f, 1.55f + i * 0.12f, 1.0f - i * 0.55f}, Quat::euler(0, 180, 0)));
      break;
    case VehicleKind::Buggy:
      p.push_back(boxAt({1.5f, 0.35f, 3.0f}, {0, 0.65f, 0}, body));
      // The posts run from 0.8, just inside the body's top at 0.825, up to 1.7, the middle of the
      // roof plate.
      p.push_back(boxAt({0.08f, 0.9f, 0.08f}, {-0.6f, 1.25f, 0.3f}, kSteel));    // roll cage
      p.push_back(boxAt({0.08f, 0.9f, 0.08f}, {0.6f, 1.25f, 0.3f}, kSteel));
      p.push_back(boxAt({0.08f, 0.9f, 0.08f}, {-0.6f, 1.25f, -0.7f}, kSteel));
      p.push_back(boxAt({0.08f, 0.9f, 0.08f}, {0.6f, 1.25f, -0.7f}, kSteel));
      p.push_back(boxAt({1.3f, 0.08f, 1.1f}, {0, 1.7f, -0.2f}, top));
      p.push_back(boxAt({0.5f, 0.4f, 0.5f}, {0, 0.95f, -0.3f}, trim));           // seat
      p.push_back(boxAt({1.2f, 0.08f, 0.08f}, {0, 1.72f, 0.3f}, kSteel));       // light bar
      // A quarter turn about x lays the cylinder's axis along z, so the lamps' round faces look
      // forward.
      for (float x : {-0.4f, 0.0f, 0.4f})
        p.push_back(at(meshes::cylinder(0.1f, 0.08f, 10, {1, 0.95f, 0.6f, 1}), {x, 1.82f, 0.34f}, Quat::euler(90, 0, 0)));
      p.push_back(at(meshes::cylinder(0.36f, 0.2f, 16, {0.07f, 0.07f, 0.07f, 1}), {0, 0.92f, -1.15f}));  // spare tyre
      // Slightly taller than the tyre, 0.22 against 0.2, so the hub shows above and below it.
      p.push_back(at(meshes::cylinder(0.2f, 0.22f, 12, kHub), {0, 0.92f, -1.15f}));
      p.push_back(boxAt({1.5f, 0.3f, 0.12f}, {0, 0.6f, 1.55f}, kSteel));        // nudge bar
      break;
    case VehicleKind::Muscle: {
      // A long-nosed coupe: a high flat hood with a scoop, a short cabin set
      // back, twin stripes over hood, roof and boot, and a ducktail spoiler.
      const Color stripe = trim;
      p.push_back(boxAt({1.9f, 0.5f, 4.6f}, {0, 0.68f, 0}, body));
      p.push_back(boxAt({1.7f, 0.46f, 1.75f}, {0, 1.16f, -0.45f}, top));          // cabin
      p.push_back(at(meshes::box({1.62f, 0.42f, 0.04f}, kGlass), {0, 1.16f, 0.44f}, Quat::euler(-25, 0, 0)));  // windscreen
      p.push_back(boxAt({1.62f, 0.36f, 0.04f}, {0, 1.16f, -1.33f}, kGlass));      // rear window
      // One box through the whole cabin makes the glass of both sides: it is 0.03 wider than the
      // cabin, so 0.015 shows on each side, and shorter, which leaves pillars at the ends.
      p.push_back(boxAt({1.73f, 0.28f, 1.5f}, {0, 1.17f, -0.45f}, kGlass));       // side windows
      p.push_back(boxAt({0.7f, 0.14f, 0.9f}, {0, 1.0f, 1.1f}, kBlack));           // hood scoop
      for (float x : {-0.22f, 0.22f}) {
        // The body's top is at 0.93 and the roof at 1.39; both pairs of stripes lie directly on
        // these and run 0.01 past the ends. Raising a panel without its stripe hides the stripe.
        p.push_back(boxAt({0.22f, 0.02f, 4.62f}, {x, 0.94f, 0}, stripe));        // stripes, hood to boot
        p.push_back(boxAt({0.22f, 0.02f, 1.76f}, {x, 1.4f, -0.45f}, stripe));    // and over the roof
      }
      p.push_back(boxAt({1.95f, 0.22f, 0.16f}, {0, 0.5f, 2.3f}, kHub));           // chrome bumpers
      p.push_back(boxAt({1.95f, 0.22f, 0.16f}, {0, 0.5f, -2.3f}, kHub));
      p.push_back(boxAt({1.5f, 0.16f, 0.06f}, {0, 0.75f, 2.31f}, kBlack));        // grille
      for (float x : {-0.72f, 0.72f}) {
        p.push_back(at(meshes::cylinder(0.13f, 0.04f, 14, {1, 0.95f, 0.6f, 1}), {x, 0.75f, 2.31f}, Quat::euler(90, 0, 0)));
        p.push_back(boxAt({0.4f, 0.12f, 0.04f}, {x, 0.78f, -2.31f}, kRed));
      }
      p.push_back(at(meshes::wedge({1.86f, 0.14f, 0.5f}, body), {0, 0.93f, -2.05f}));  // ducktail
      p.push_back(at(meshes::cylinder(0.07f, 0.3f, 10, kHub), {-0.5f, 0.4f, -2.4f}, Quat::euler(90, 0, 0)));  // exhausts
      p.push_back(at(meshes::cylinder(0.07f, 0.3f, 10, kHub), {0.5f, 0.4f, -2.4f}, Quat::euler(90, 0, 0)));
      break;
    }
    case VehicleKind::Car:
    default: {
      // A low sports car: a sloping nose, a glass canopy set back, side
      // skirts, a rear wing on two posts and a centre stripe.
      p.push_back(boxAt({1.84f, 0.36f, 4.1f}, {0, 0.56f, -0.05f}, body));
      // Wedges rise towards +z, so a half turn makes the nose fall towards the front. Its base at
      // 0.74 is the top of the body box.
      p.push_back(at(meshes::wedge({1.8f, 0.18f, 1.5f}, body), {0, 0.74f, 1.2f}, Quat::euler(0, 180, 0)));  // nose
      p.push_back(boxAt({1.8f, 0.16f, 1.6f}, {0, 0.82f, -1.1f}, body));           // rear deck
      p.push_back(boxAt({1.5f, 0.42f, 1.6f}, {0, 1.0f, -0.15f}, top));            // cabin
      p.push_back(at(meshes::wedge({1.48f, 0.42f, 0.7f}, kGlass), {0, 0.78f, 0.8f}, Quat::euler(0, 180, 0)));  // windscreen
      p.push_back(boxAt({1.53f, 0.26f, 1.3f}, {0, 1.04f, -0.15f}, kGlass));       // side windows
      p.push_back(boxAt({1.94f, 0.14f, 2.4f}, {0, 0.42f, -0.05f}, trim));         // side skirts
      p.push_back(boxAt({1.86f, 0.16f, 0.14f}, {0, 0.44f, 2.0f}, trim));          // splitter
      for (float x : {-0.6f, 0.6f}) {
        p.push_back(boxAt({0.36f, 0.1f, 0.04f}, {x, 0.62f, 2.02f}, {1, 0.95f, 0.6f, 1}));
        p.push_back(boxAt({0.4f, 0.1f, 0.04f}, {x, 0.7f, -2.11f}, kRed));
        // The posts go from 0.89, just inside the rear deck's top at 0.90, to 1.21, the underside
        // of the wing.
        p.push_back(boxAt({0.08f, 0.32f, 0.12f}, {x, 1.05f, -1.75f}, trim));      // wing posts
      }
      p.push_back(boxAt({1.9f, 0.06f, 0.45f}, {0, 1.24f, -1.8f}, trim));          // wing
      p.push_back(boxAt({0.34f, 0.02f, 4.12f}, {0, 0.75f, -0.05f}, kWhite));      // centre stripe
      break;
    }
  }
  return meshes::merge(p);
}

// The body goes first and the wheels follow in layout order. The round trip test compares the
// model files with this mesh vertex by vertex, so the order is part of the result.
MeshData vehicle(const VehicleStyle& s) {
  WheelLayout w = wheelLayout(s.kind);
  std::vector<Part> p{{vehicleBody(s), Mat4::identity()}};
  for (Vec3 c : w.centres) p.push_back({wheel(w.radius, w.width), Mat4::translation(c)});
  return meshes::merge(p);
}

// Rises towards +z, centred in x and z. The stripe length is a wish that addStripedSlope() adjusts
// to fit whole bands.
MeshData stripedRamp(Vec3 size, float stripe) {
  std::vector<Part> p;
  // The wedge in dark grey underneath, the striped slope just over it.
  p.push_back({meshes::wedge(size, {0.25f, 0.25f, 0.27f, 1}), Mat4::identity()});
  addStripedSlope(p, size, stripe, kYellow, kBlack, {0, 0, 0});
  return meshes::merge(p);
}

MeshData megaRamp(Vec3 size) {
  // Proportions of a 1 x 1 x 1 box: tower at the back (-z), drop, kicker at +z.
  std::vector<Part> p;
  // The three shares add up to 1, so the pieces meet end to end. A size of {8, 6, 20} gives a
  // tower of 3, a drop of 12 and a kicker of 5, with borders at z = -7 and 5, and a kicker 1.32
  // high.
  float towerLen = size.z * 0.15f, dropLen = size.z * 0.6f, kickLen = size.z * 0.25f;
  float h = size.y, kickH = size.y * 0.22f;
  float z0 = -size.z * 0.5f;
  // Start tower with a platform.
  p.push_back(boxAt({size.x, h, towerLen}, {0, h * 0.5f, z0 + towerLen * 0.5f}, kConcrete));
  // The platform sticks out 0.2 on all sides and lies on top of the tower, so the model is 0.4
  // higher than size.y.
  p.push_back(boxAt({size.x + 0.4f, 0.4f, towerLen + 0.4f}, {0, h + 0.2f, z0 + towerLen * 0.5f}, kRed));
  // Drop: a wedge turned round so it falls towards +z.
  Vec3 dropSize{size.x, h, dropLen};
  Part drop = at(stripedRamp(dropSize, 3.0f), {0, 0, z0 + towerLen + dropLen * 0.5f}, Quat::euler(0, 180, 0));
  p.push_back(drop);
  // Supports under the drop.
  for (int i = 1; i < 4; ++i) {
    // Posts at a quarter, half and three quarters of the drop, as high as the slope is there: 4.5,
    // 3 and 1.5 for a height of 6.
    float t = i / 4.0f;
    float z = z0 + towerLen + dropLen * t;
    float hh = h * (1 - t);
    for (float side : {-1.0f, 1.0f})
      p.push_back(boxAt({0.5f, hh, 0.5f}, {side * (size.x * 0.5f - 0.3f), hh * 0.5f, z}, kSteel));
  }
  // Kicker: a curved ramp that sends the car up and out.
  MeshData kick = curvedRamp({size.x, kickH, kickLen}, 10, kYellow);
  // On the driving surface uv.y is the distance along the curve, so 0 to 2 stays yellow, 2 to 4
  // turns black, and so on. Walls hold their height in uv.y and band by height instead. The colour
  // is set per vertex, so it blends across a quad whose ends differ.
  for (std::size_t i = 0; i < kick.vertices.size(); ++i)
    if ((static_cast<int>(kick.vertices[i].uv.y / 2.0f) % 2) == 1) kick.vertices[i].color = kBlack;
  p.push_back(at(kick, {0, 0, z0 + towerLen + dropLen + kickLen * 0.5f}));
  return meshes::merge(p);
}

// A disc standing on its edge, its centre at height r. Plate and bar are thicker than the disc and
// so show on both faces: for r = 4 the depths are 0.72, 0.96 and 1.12.
MeshData coin(float r) {
  Quat faceZ = Quat::euler(90, 0, 0);  // cylinder axis y -> z
  return meshes::merge({at(meshes::cylinder(r, r * 0.18f, 24, kGold), {0, r, 0}, faceZ),
                        at(meshes::cylinder(r * 0.65f, r * 0.24f, 20, lighter(kGold, 0.35f)), {0, r, 0}, faceZ),
                        at(meshes::box({r * 0.18f, r * 0.7f, r * 0.28f}, darker(kGold, 0.2f)), {0, r, 0})});
}

MeshData nitroBottle(float hgt) {
  // Everything scales with the height. The sphere at the top of the cylinder forms the shoulder,
  // and the cap ends at 0.98 of hgt, so the bottle is slightly lower than asked for.
  float r = hgt * 0.18f;
  Color blue{0.1f, 0.35f, 0.95f, 1};
  return meshes::merge({at(meshes::cylinder(r, hgt * 0.7f, 20, blue), {0, hgt * 0.35f, 0}),
                        at(meshes::sphere(r, 16, 8, blue), {0, hgt * 0.7f, 0}),
                        at(meshes::cylinder(r * 1.02f, hgt * 0.1f, 20, kWhite), {0, hgt * 0.4f, 0}),
                        at(meshes::cylinder(r * 0.35f, hgt * 0.15f, 12, kSteel), {0, hgt * 0.85f, 0}),
                        at(meshes::cylinder(r * 0.5f, hgt * 0.06f, 12, kRed), {0, hgt * 0.95f, 0})});
}

// w is the distance between the post centres, so the free passage is 0.4 narrower. The white panel
// is 0.02 deeper than the green banner and shows on both faces.
MeshData checkpoint(float w, float hgt) {
  Color green{0.1f, 0.8f, 0.3f, 1};
  float hx = w * 0.5f;
  std::vector<Part> p;
  for (float side : {-1.0f, 1.0f}) {
    // Posts in red and white rings.
    int rings = 6;
    // Six equal rings fill the post from the ground up, red first: at height 6 their centres are
    // 0.5, 1.5 and so on to 5.5.
    for (int i = 0; i < rings; ++i) {
      float seg = hgt / rings;
      p.push_back(at(meshes::cylinder(0.2f, seg, 12, (i % 2) ? kWhite : kRed), {side * hx, seg * (i + 0.5f), 0}));
    }
  }
  p.push_back(boxAt({w, hgt * 0.15f, 0.2f}, {0, hgt * 0.92f, 0}, green));
  p.push_back(boxAt({w * 0.6f, hgt * 0.08f, 0.22f}, {0, hgt * 0.92f, 0}, kWhite));
  return meshes::merge(p);
}

MeshData finishGate(float w, float hgt) {
  float hx = w * 0.5f;
  std::vector<Part> p;
  for (float side : {-1.0f, 1.0f}) p.push_back(boxAt({0.6f, hgt, 0.6f}, {side * hx, hgt * 0.5f, 0}, kSteel));
  // Chequered banner: squares in two rows.
  int cells = std::max(4, static_cast<int>(w / 0.8f));
  float cw = w / cells, ch = hgt * 0.1f;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < cells; ++i)
      p.push_back(boxAt({cw, ch, 0.3f}, {-hx + cw * (i + 0.5f), hgt - ch * (row + 0.5f), 0},
                        ((i + row) % 2) ? kBlack : kWhite));
  return meshes::merge(p);
}

MeshData cityBlock(Vec3 size, int seed) {
  static const Color walls[] = {{0.85f, 0.78f, 0.65f, 1}, {0.70f, 0.72f, 0.78f, 1}, {0.80f, 0.55f, 0.45f, 1},
                                {0.60f, 0.66f, 0.62f, 1}, {0.90f, 0.88f, 0.82f, 1}};
  // The seed picks nothing but the wall colour and wraps for negative values too: -1 gives the
  // last of the five.
  Color wall = walls[((seed % 5) + 5) % 5];
  std::vector<Part> p;
  p.push_back(boxAt(size, {0, size.y * 0.5f, 0}, wall));
  // A band of windows on every floor, slightly proud of the walls.
  float floorH = 3.0f;
  int floors = std::max(1, static_cast<int>(size.y / floorH));
  for (int f = 0; f < floors; ++f) {
    float y = floorH * f + floorH * 0.55f;
    // Skips a window band that would come within 0.3 of the roof. Whole floors always leave that
    // room, so this matters for blocks lower than one floor: at height 2 the band would end at
    // 2.25, and the block gets no windows.
    if (y + 0.6f > size.y - 0.3f) break;
    p.push_back(boxAt({size.x + 0.08f, 1.2f, size.z + 0.08f}, {0, y, 0}, kGlass));
  }
  // The roof slab lies on top of the walls, so the block ends 0.3 above size.y.
  p.push_back(boxAt({size.x + 0.3f, 0.3f, size.z + 0.3f}, {0, size.y + 0.15f, 0}, darker(wall, 0.35f)));
  return meshes::merge(p);
}

// s multiplies sizes and positions alike, so the proportions hold and the model stays on the
// ground at any scale.
MeshData enemy(float s) {
  Color armour{0.35f, 0.05f, 0.05f, 1};
  std::vector<Part> p;
  p.push_back(boxAt(Vec3{2.2f, 1.0f, 4.0f} * s, Vec3{0, 1.1f, 0} * s, armour));
  p.push_back(boxAt(Vec3{1.8f, 0.7f, 1.6f} * s, Vec3{0, 1.95f, -0.5f} * s, darker(armour, 0.3f)));
  p.push_back(boxAt(Vec3{1.7f, 0.25f, 0.05f} * s, Vec3{0, 2.05f, 0.31f} * s, {1, 0.6f, 0.1f, 1}));  // visor
  // Spikes on the front bumper.
  for (int i = -2; i <= 2; ++i)
    p.push_back(at(meshes::wedge(Vec3{0.25f, 0.35f, 0.6f} * s, kSteel), Vec3{i * 0.45f, 0.8f, 2.2f} * s,
                   Quat::euler(-90, 0, 0)));
  WheelLayout w = wheelLayout(VehicleKind::Car);
  for (Vec3 c : w.centres) {
    // Takes the places of the car's wheels and spreads them for the wider body: x 0.85 becomes
    // about 1.06 and z 1.3 about 1.5. The height of 0.5 matches the radius passed below, not the
    // car's.
    Vec3 wc{c.x * 1.25f, 0.5f, c.z * 1.15f};
    p.push_back({wheel(0.5f * s, 0.4f * s), Mat4::translation(wc * s)});
  }
  return meshes::merge(p);
}

MeshData finaleSetPiece(float s) {
  // A giant target wall on legs with a stack of crates in front of it.
  std::vector<Part> p;
  Quat faceZ = Quat::euler(90, 0, 0);
  // Radius 8 around a centre at height 10 leaves the target's lower edge 2 above the ground and
  // its top at 18, all times s.
  float r = 8 * s, y = 10 * s;
  Color rings[] = {kRed, kWhite, kRed, kWhite, kRed};
  for (int i = 0; i < 5; ++i) {
    // Radii fall from 8 to 6.48, 4.96, 3.44 and 1.92 times s. A smaller disc is also thicker and
    // set further towards -z, so its face stands 0.085 * s in front of the last one and is not
    // hidden by it.
    float rr = r * (1 - i * 0.19f);
    p.push_back(at(meshes::cylinder(rr, 0.4f * s + i * 0.05f * s, 32, rings[i]), {0, y, -i * 0.06f * s}, faceZ));
  }
  // The legs reach up to the target's centre and stand right behind it: their front faces touch
  // the back of the largest disc at z = 0.2 * s.
  for (float side : {-1.0f, 1.0f})
    p.push_back(boxAt({0.8f * s, y, 0.8f * s}, {side * r * 0.6f, y * 0.5f, 0.6f * s}, kSteel));
  Color crate{0.65f, 0.45f, 0.2f, 1};
  int n = 0;
  // Rows of 3, 2 and 1 crates, centred over each other: x is -1.7, 0, 1.7, then -0.85, 0.85, then
  // 0, times s. n counts on across the rows to alternate the two shades.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 3 - row; ++i, ++n)
      p.push_back(boxAt(Vec3{1.6f, 1.6f, 1.6f} * s, Vec3{(i - (2 - row) * 0.5f) * 1.7f, 0.8f + row * 1.6f, -4} * s,
                        (n % 2) ? crate : darker(crate, 0.15f)));
  return meshes::merge(p);
}


MeshData rampFrame(Color c) {
  // The unit wedge's bottom, high end and sides; the slope is its own part.
  MeshData m;
  const float hx = 0.5f, hz = 0.5f, y = 1;
  // Bottom corners a, b at the low end and cc, d at the high end; e and f lie above cc and d. All
  // lie within one unit, so a scale equals the ramp's size.
  Vec3 a{-hx, 0, -hz}, b{hx, 0, -hz}, cc{hx, 0, hz}, d{-hx, 0, hz};
  Vec3 e{hx, y, hz}, f{-hx, y, hz};
  m.addQuad(vert(a, {0, 0}, c), vert(b, {1, 0}, c), vert(cc, {1, 1}, c), vert(d, {0, 1}, c), {0, -1, 0});
  m.addQuad(vert(d, {0, 0}, c), vert(cc, {1, 0}, c), vert(e, {1, 1}, c), vert(f, {0, 1}, c), {0, 0, 1});
  Vertex l1 = vert(a, {0, 0}, c), l2 = vert(d, {1, 0}, c), l3 = vert(f, {1, 1}, c);
  // The sides are triangles with vertices made by vert(), which leaves the normal unset, so it is
  // filled in here.
  l1.normal = l2.normal = l3.normal = {-1, 0, 0};
  m.addTriangle(l1, l2, l3, {-1, 0, 0});
  Vertex r1 = vert(b, {0, 0}, c), r2 = vert(cc, {1, 0}, c), r3 = vert(e, {1, 1}, c);
  r1.normal = r2.normal = r3.normal = {1, 0, 0};
  m.addTriangle(r1, r2, r3, {1, 0, 0});
  return m;
}

MeshData rampSlope() {
  // u across, v up the slope, both 0..1: the scene's tiling sets the bands.
  MeshData m;
  const Color w = Color::white();
  // For a slope of one up and one along, the normal leans back at 45 degrees. White vertices leave
  // the colours of the picture unchanged.
  Vec3 n = Vec3{0, 1, -1}.normalized();
  m.addQuad(vert({-0.5f, 0, -0.5f}, {0, 0}, w), vert({0.5f, 0, -0.5f}, {1, 0}, w), vert({0.5f, 1, 0.5f}, {1, 1}, w),
            vert({-0.5f, 1, 0.5f}, {0, 1}, w), n);
  return m;
}

// The same grey as the wedge under stripedRamp(), written out in both places, so the two kinds of
// ramp match as long as both are changed together.
Color rampFrameColor() { return {0.25f, 0.25f, 0.27f, 1}; }

Image rampBands(int height) {
  // Yellow over the first half of v, black over the second.
  Image img(8, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 8; ++x) {
      // With an odd height the extra row is black: 5 rows give 2 yellow and 3 black. The colours
      // are those of the striped ramp's slope.
      Color c = y < height / 2 ? kYellow : kBlack;
      img.setPixel(x, y, toPixel(c));
    }
  return img;
}

Image checkerImage(int size, int cells, Color a, Color b) {
  Image img(size, size);
  cells = std::max(1, cells);
  Pixel pa = toPixel(a), pb = toPixel(b);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Integer division gives the cell: with size 64 and 8 cells, x = 7 is in cell 0 and x = 8 in
      // cell 1. An even number of cells repeats without a seam; an odd one puts equal colours side
      // by side at the border.
      int cx = x * cells / size, cy = y * cells / size;
      img.setPixel(x, y, ((cx + cy) % 2) ? pb : pa);
    }
  return img;
}

Image stripeImage(int size, int stripes, Color a, Color b) {
  Image img(size, size);
  stripes = std::max(1, stripes);
  Pixel pa = toPixel(a), pb = toPixel(b);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Diagonal bands that tile: (x + y) runs over two picture widths.
      int band = ((x + y) * stripes * 2 / size) % 2;
      img.setPixel(x, y, band ? pb : pa);
    }
  return img;
}

Image gridImage(int size, int cells, Color fill, Color line, int lineWidth) {
  Image img(size, size);
  cells = std::max(1, cells);
  Pixel pf = toPixel(fill), pl = toPixel(line);
  // Rounded down, so a size that does not divide evenly leaves a rest that starts another cell:
  // 100 with 3 cells gives 33, and pixel 99 is a line again. At least 1, as it is used as a
  // divisor.
  int cell = std::max(1, size / cells);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Lines lie at the low edge of a cell in x and y, so a border between evenly divided repeats
      // gets one line, not two. A width of 0 draws none.
      bool onLine = (x % cell) < lineWidth || (y % cell) < lineWidth;
      img.setPixel(x, y, onLine ? pl : pf);
    }
  return img;
}


Image roadImage() {
  // Asphalt with a dashed centre line along v and solid edge lines.
  Image img(128, 256);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The grain is a fixed pattern of greys from 58 to 66 rather than random noise, so the
      // picture comes out the same each time.
      std::uint8_t g = static_cast<std::uint8_t>(58 + ((x * 7 + y * 13) % 9));
      Pixel px{g, g, static_cast<std::uint8_t>(g + 4), 255};
      bool edge = x < 6 || x >= img.width - 6;
      // Five pixels wide, x from 62 to 66. Rows 0 to 63 and 128 to 191 are painted, two dashes per
      // picture, and the gap at the end keeps the rhythm when the road repeats along v.
      bool dash = std::abs(x - img.width / 2) < 3 && (y % 128) < 64;
      if (edge || dash) px = {235, 235, 225, 255};
      img.setPixel(x, y, px);
    }
  return img;
}

}  // namespace sl::art
