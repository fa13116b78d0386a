/*
 * Generates scenery meshes and ground pictures from sizes and integer seeds. A mesh builder
 * gathers transformed primitives in a list of parts and merges them; the cloud and the boulder are
 * then adjusted as a whole, since that step needs the extent of the finished mesh. Variation comes
 * from noise(), a pure function of its two numbers, so equal arguments give equal results. Within
 * a builder each random choice uses its own second number, and changing one of these alters the
 * look of existing scenery. The pictures are computed pixel by pixel and repeat without a seam in
 * their pattern.
 */
#include "scenery_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/mesh_builders.h"

namespace sl::art {

namespace {

using meshes::Part;

constexpr Color kGlassDark{0.16f, 0.22f, 0.32f, 1};
constexpr Color kGlassLit{0.55f, 0.68f, 0.8f, 1};
constexpr Color kConcrete{0.62f, 0.62f, 0.6f, 1};
constexpr Color kSteel{0.45f, 0.47f, 0.5f, 1};
constexpr Color kLamp{1.0f, 0.98f, 0.85f, 1};

// k is the share of brightness removed: 0.35 keeps 65 percent of each channel. Alpha is kept,
// whereas mix() always returns an alpha of 1.
Color darker(Color c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }
Color mix(Color a, Color b, float t) { return {lerpf(a.r, b.r, t), lerpf(a.g, b.g, t), lerpf(a.b, b.b, t), 1}; }

// A small deterministic hash: the same seed always draws the same scenery.
float noise(int seed, int k) {
  // Unsigned arithmetic wraps, so negative seeds are fine. The result runs from 0 to 1 with both
  // ends included, which matters where it is scaled and cut to an integer: 1 + int(noise * 3)
  // gives 1 to 3, and 4 only for a noise of exactly 1. noise(0, 0) is 0.
  std::uint32_t x = static_cast<std::uint32_t>(seed) * 747796405u + static_cast<std::uint32_t>(k) * 2891336453u;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
}

// The scale lets callers stretch unit shapes: a cylinder of radius 0.5 and height 1 takes the
// scale directly as its width, height and depth.
Part at(MeshData m, Vec3 p, Quat q = Quat::identity(), Vec3 s = Vec3::one()) {
  return {std::move(m), Mat4::trs(p, q, s)};
}
Part boxAt(Vec3 size, Vec3 centre, Color c) { return at(meshes::box(size, c), centre); }

// A cone along y, base at y = 0.
MeshData cone(float radius, float height, int segments, Color c) {
  MeshData m;
  auto vert = [&](Vec3 p, Vec3 n) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.uv = {p.x, p.z};
    v.color = c;
    return v;
  };
  // A side leaning in by radius over height has a normal that rises by the same ratio. Radius 1.5
  // and height 0.8 give 1.875, so a flat cone's normals point mostly upwards. Height must not be
  // 0.
  const float slope = radius / height;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments, am = (a0 + a1) / 2;
    Vec3 p0{radius * std::sin(a0), 0, radius * std::cos(a0)}, p1{radius * std::sin(a1), 0, radius * std::cos(a1)};
    // One normal for the whole segment, taken at its middle angle, gives flat facets.
    Vec3 n = Vec3{std::sin(am), slope, std::cos(am)}.normalized();
    m.addTriangle(vert(p0, n), vert(p1, n), vert({0, height, 0}, n), n);
    // Closes the base with a triangle facing down; its rim points are swapped because it is seen
    // from the other side.
    m.addTriangle(vert(p1, {0, -1, 0}), vert(p0, {0, -1, 0}), vert({0, 0, 0}, {0, -1, 0}), {0, -1, 0});
  }
  return m;
}

// Shades a mesh from `low` at its lowest point to its own colours at the top.
void shadeUp(MeshData& m, Color low, float strength) {
  if (m.vertices.empty()) return;
  float lo = m.vertices[0].position.y, hi = lo;
  for (const Vertex& v : m.vertices) lo = std::min(lo, v.position.y), hi = std::max(hi, v.position.y);
  // The lower limit avoids dividing by zero on a flat mesh, which then takes the bottom shade
  // throughout.
  const float span = std::max(1e-3f, hi - lo);
  for (Vertex& v : m.vertices) {
    float t = (v.position.y - lo) / span;
    // With strength 0.9 and a low red of 0.72, a white vertex gets red 0.748 at the bottom, 0.874
    // halfway up and 1 at the top.
    v.color = mix(mix(v.color, low, strength), v.color, t);
  }
}

// Clamping comes first, as added grain could push a channel outside 0 to 1 and the cast would
// wrap. 0.5 becomes 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }
Pixel pixelOf(Color c) { return {byte(c.r), byte(c.g), byte(c.b), 255}; }

}  // namespace

MeshData cityBuilding(Vec3 s, int seed) {
  static const Color walls[] = {{0.86f, 0.78f, 0.64f, 1}, {0.68f, 0.72f, 0.8f, 1}, {0.78f, 0.5f, 0.4f, 1},
                                {0.58f, 0.66f, 0.6f, 1},  {0.92f, 0.9f, 0.84f, 1}, {0.55f, 0.52f, 0.58f, 1}};
  // C++ keeps the sign in a remainder, so 6 is added before the second one: seed -1 picks wall 5.
  const Color wall = walls[((seed % 6) + 6) % 6];
  std::vector<Part> p;
  p.push_back(boxAt(s, {0, s.y * 0.5f, 0}, wall));
  // A band of windows on every floor, proud of the walls; some floors lit.
  const float floorH = 3.2f;
  const int floors = std::max(1, static_cast<int>(s.y / floorH));
  // Floor 0 is left to the shop front. The floor number is also the noise slot; it would meet the
  // roof's slots, from 101 up, only in a building some 326 high.
  for (int f = 1; f < floors; ++f) {
    float y = floorH * f + floorH * 0.5f;
    if (y + 0.8f > s.y - 0.6f) break;
    Color glass = noise(seed, f) < 0.2f ? kGlassLit : kGlassDark;
    // One box through the whole building shows glass 0.05 proud on all four sides.
    p.push_back(boxAt({s.x + 0.1f, 1.5f, s.z + 0.1f}, {0, y, 0}, glass));
  }
  // Vertical piers between the windows on the long faces.
  const int piers = std::max(2, static_cast<int>(s.x / 4));
  for (int i = 0; i <= piers; ++i) {
    float x = -s.x / 2 + s.x * i / piers;
    for (float side : {-1.0f, 1.0f})
      p.push_back(boxAt({0.5f, s.y - floorH, 0.3f}, {x, floorH + (s.y - floorH) / 2, side * (s.z / 2 + 0.05f)}, wall));
  }
  // Shop fronts with an awning at street level.
  static const Color awnings[] = {{0.9f, 0.2f, 0.15f, 1}, {0.1f, 0.5f, 0.85f, 1}, {0.15f, 0.65f, 0.3f, 1},
                                  {0.95f, 0.7f, 0.1f, 1}};
  p.push_back(boxAt({s.x + 0.12f, 2.2f, s.z + 0.12f}, {0, 1.4f, 0}, kGlassLit));
  // Dividing by 3 changes the awning every third seed while the wall changes with each one, so
  // neighbouring seeds mix the two: seed 7 has wall 1 and awning 2.
  p.push_back(boxAt({s.x + 1.6f, 0.2f, s.z + 1.6f}, {0, 2.9f, 0}, awnings[((seed / 3) % 4 + 4) % 4]));
  // Parapet and roof clutter.
  const Color trim = darker(wall, 0.35f);
  p.push_back(boxAt({s.x + 0.4f, 0.6f, s.z + 0.4f}, {0, s.y + 0.3f, 0}, trim));
  if (noise(seed, 101) < 0.6f) {  // a water tank on legs
    Vec3 c{s.x * 0.2f, s.y, -s.z * 0.15f};
    for (float dx : {-0.8f, 0.8f})
      for (float dz : {-0.8f, 0.8f}) p.push_back(boxAt({0.2f, 2, 0.2f}, c + Vec3{dx, 1, dz}, kSteel));
    // The legs end 2 above the roof; the tank fills 2.0 to 4.6 and its conical lid starts exactly
    // there.
    p.push_back(at(meshes::cylinder(1.4f, 2.6f, 14, {0.55f, 0.38f, 0.25f, 1}), c + Vec3{0, 3.3f, 0}));
    p.push_back(at(cone(1.5f, 0.8f, 14, {0.4f, 0.28f, 0.2f, 1}), c + Vec3{0, 4.6f, 0}));
  }
  const int boxes = 1 + static_cast<int>(noise(seed, 102) * 3);
  for (int i = 0; i < boxes; ++i)
    p.push_back(boxAt({2.2f, 1.2f, 1.6f}, {-s.x * 0.25f + i * 2.6f, s.y + 0.6f, s.z * 0.22f}, {0.75f, 0.76f, 0.78f, 1}));
  if (noise(seed, 103) < 0.5f) {  // an antenna with a red tip
    p.push_back(at(meshes::cylinder(0.12f, 8, 8, kSteel), {-s.x * 0.3f, s.y + 4, -s.z * 0.3f}));
    p.push_back(at(meshes::sphere(0.3f, 8, 6, {1, 0.15f, 0.1f, 1}), {-s.x * 0.3f, s.y + 8.1f, -s.z * 0.3f}));
  }
  return meshes::merge(p);
}

MeshData mesa(Vec3 s, int seed) {
  static const Color bands[] = {{0.74f, 0.37f, 0.2f, 1}, {0.84f, 0.52f, 0.3f, 1}, {0.64f, 0.3f, 0.18f, 1},
                                {0.88f, 0.64f, 0.42f, 1}, {0.7f, 0.42f, 0.26f, 1}};
  std::vector<Part> p;
  // Scree at the foot, wider and darker.
  p.push_back(at(meshes::cylinder(0.5f, 1, 9, {0.6f, 0.38f, 0.24f, 1}), {0, s.y * 0.05f, 0},
                 Quat::euler(0, noise(seed, 1) * 40, 0), {s.x * 1.25f, s.y * 0.1f, s.z * 1.25f}));
  // Usually 4 to 6 layers. The noise slots below are ten apart, so the layers' choices never share
  // one.
  const int layers = 4 + static_cast<int>(noise(seed, 2) * 3);
  float y = 0;
  for (int i = 0; i < layers; ++i) {
    // Layers vary by 30 percent around an equal share: at height 40 with 5 layers, from 5.6 to
    // 10.4 each. The last one fills what is left, but is at least 0.5 high. If earlier layers
    // already reach s.y the loop stops, so the top can end slightly above s.y.
    float h = s.y / layers * (0.7f + noise(seed, 10 + i) * 0.6f);
    if (i == layers - 1) h = std::max(0.5f, s.y - y);
    // The bottom layer keeps the full width; layer 3 has between 0.64 and 0.82 of it.
    float shrink = 1.0f - 0.1f * i * (0.6f + noise(seed, 20 + i) * 0.6f);
    float yaw = noise(seed, 30 + i) * 50;
    Vec3 off{(noise(seed, 40 + i) - 0.5f) * s.x * 0.06f, 0, (noise(seed, 50 + i) - 0.5f) * s.z * 0.06f};
    // The band index needs i + seed to be non-negative.
    p.push_back(at(meshes::cylinder(0.5f, 1, 8, bands[(i + seed) % 5]), off + Vec3{0, y + h / 2, 0},
                   Quat::euler(0, yaw, 0), {s.x * shrink, h, s.z * shrink}));
    y += h;
    if (y >= s.y) break;
  }
  return meshes::merge(p);
}

MeshData spire(float h, int seed) {
  Color rock{0.78f, 0.45f, 0.26f, 1}, cap{0.6f, 0.32f, 0.2f, 1};
  std::vector<Part> p;
  const int segs = 4;
  for (int i = 0; i < segs; ++i) {
    float r = h * 0.09f * (1.0f - 0.15f * i) * (0.85f + noise(seed, i) * 0.3f);
    p.push_back(at(meshes::cylinder(r, h / segs, 7, i % 2 ? rock : darker(rock, 0.1f)), {0, h / segs * (i + 0.5f), 0},
                   Quat::euler(0, noise(seed, 10 + i) * 60, 0)));
  }
  // The cap spans 0.99 h to 1.05 h, sinking slightly into the top segment and overhanging it, so
  // the finished spire is a little taller than h.
  p.push_back(at(meshes::cylinder(h * 0.1f, h * 0.06f, 7, cap), {0, h * 1.02f, 0}));
  return meshes::merge(p);
}

MeshData cactus(float h, int seed) {
  Color green{0.25f, 0.5f, 0.25f, 1};
  float r = h * 0.07f;
  std::vector<Part> p;
  p.push_back(at(meshes::cylinder(r, h, 10, green), {0, h / 2, 0}));
  p.push_back(at(meshes::sphere(r, 10, 6, green), {0, h, 0}));
  for (float side : {-1.0f, 1.0f}) {
    // An arm leaves the trunk at 0.35 h to 0.6 h and rises another 0.3 h, so its end stays below
    // the trunk's top. Each side has its own noise slot, which makes the arms uneven.
    float y = h * (0.35f + noise(seed, side > 0 ? 1 : 2) * 0.25f), up = h * 0.3f, out = h * 0.22f;
    p.push_back(at(meshes::cylinderX(r * 0.75f, out, 8, green), {side * out / 2, y, 0}));
    p.push_back(at(meshes::cylinder(r * 0.75f, up, 8, green), {side * out, y + up / 2, 0}));
    p.push_back(at(meshes::sphere(r * 0.75f, 8, 5, green), {side * out, y + up, 0}));
  }
  return meshes::merge(p);
}

MeshData cloud(Vec3 s, int seed) {
  std::vector<Part> p;
  const int puffs = 7 + static_cast<int>(noise(seed, 0) * 4);
  for (int i = 0; i < puffs; ++i) {
    float t = (i + 0.5f) / puffs;
    // Puffs shrink towards the ends: the middle one has factor 1, while the outermost of 7 has
    // 0.57.
    float r = s.x * (0.16f + noise(seed, 10 + i) * 0.14f) * (1.0f - std::fabs(t - 0.5f));
    Vec3 c{(t - 0.5f) * s.x * 0.8f, (noise(seed, 20 + i) - 0.3f) * s.y * 0.4f, (noise(seed, 30 + i) - 0.5f) * s.z * 0.6f};
    // Height follows the cloud's proportions: for 20 by 6, a puff with r = 4 gets a vertical
    // radius of 1.92. s.x must not be 0.
    p.push_back(at(meshes::sphere(1, 10, 6, Color::white()), c, Quat::identity(), {r, r * s.y / s.x * 1.6f, r * 1.1f}));
  }
  MeshData m = meshes::merge(p);
  // Shading follows the merge so that it spans the whole cloud and not each puff by itself.
  shadeUp(m, {0.72f, 0.76f, 0.86f, 1}, 0.9f);
  return m;
}

MeshData grandstand(float length, float tiers, Color seats, Color alt) {
  std::vector<Part> p;
  const int rows = std::max(2, static_cast<int>(tiers));
  const float depth = 1.3f, rise = 0.8f, block = 6.0f;
  // Blocks are stretched to fill the length exactly: 50 gives 8 blocks of 6.25.
  const int blocks = std::max(1, static_cast<int>(length / block));
  const float bw = length / blocks;
  // Advertising boards along the front.
  for (int b = 0; b < blocks; ++b)
    p.push_back(boxAt({bw - 0.1f, 1.2f, 0.25f}, {-length / 2 + bw * (b + 0.5f), 0.6f, -0.2f},
                      b % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.9f, 0.15f, 0.12f, 1}));
  for (int i = 0; i < rows; ++i) {
    float top = 1.4f + rise * i;
    for (int b = 0; b < blocks; ++b) {
      // Colours alternate by block and swap every three rows, which makes a chequered pattern.
      Color c = ((b + i / 3) % 2) ? seats : alt;
      // Each row is solid from the ground to its top, so no underside needs closing. Rows climb
      // towards +z and the front stays at z = 0.
      p.push_back(boxAt({bw, top, depth}, {-length / 2 + bw * (b + 0.5f), top / 2, depth * (i + 0.5f)}, c));
    }
    // A light step edge on every row.
    p.push_back(boxAt({length, 0.08f, 0.12f}, {0, top + 0.04f, depth * i + 0.06f}, {0.85f, 0.85f, 0.88f, 1}));
  }
  const float back = depth * rows;
  const float wallH = 1.4f + rise * rows + 4;
  p.push_back(boxAt({length, wallH, 0.6f}, {0, wallH / 2, back + 0.3f}, kConcrete));
  // The roof on posts over the upper rows, sloping up towards the field.
  for (int b = 0; b <= blocks; b += 2)
    p.push_back(boxAt({0.4f, wallH + 2, 0.4f}, {-length / 2 + bw * b, (wallH + 2) / 2, back}, kSteel));
  // With 10 rows the stand is 13 deep and its wall 13.4 high; the roof then sits at 15.8 and,
  // before tilting, covers z from about 3.5 to 12.6.
  p.push_back(at(meshes::box({length + 2, 0.3f, back * 0.7f}, {0.85f, 0.87f, 0.9f, 1}),
                 {0, wallH + 2.4f, back * 0.62f}, Quat::euler(-6, 0, 0)));
  return meshes::merge(p);
}

MeshData floodlight(float h) {
  std::vector<Part> p;
  p.push_back(at(meshes::cylinder(0.45f, h, 10, kSteel), {0, h / 2, 0}));
  p.push_back(boxAt({1.6f, 0.6f, 1.6f}, {0, 0.3f, 0}, kConcrete));
  const float w = 6, fh = 3.6f;
  // The panel starts 0.5 below the pole's top so that the two join.
  p.push_back(boxAt({w, fh, 0.4f}, {0, h + fh / 2 - 0.5f, 0}, {0.2f, 0.2f, 0.22f, 1}));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      p.push_back(boxAt({1.1f, 0.9f, 0.2f}, {-w / 2 + 0.75f + c * 1.5f, h + 0.2f + r * 1.1f, -0.28f}, kLamp));
  return meshes::merge(p);
}

MeshData broadleafTree(float h, int seed) {
  std::vector<Part> p;
  Color bark{0.42f, 0.3f, 0.18f, 1};
  static const Color leaves[] = {{0.22f, 0.55f, 0.2f, 1}, {0.3f, 0.62f, 0.22f, 1}, {0.18f, 0.48f, 0.22f, 1}};
  p.push_back(at(meshes::cylinder(h * 0.05f, h * 0.5f, 8, bark), {0, h * 0.25f, 0}));
  for (int i = 0; i < 3; ++i) {
    float r = h * (0.24f + noise(seed, i) * 0.08f);
    // Even at its widest offset the lowest ball's centre is about 0.23 h from the trunk's top,
    // under the smallest radius of 0.24 h, so crown and trunk meet.
    Vec3 c{(noise(seed, 10 + i) - 0.5f) * h * 0.3f, h * (0.6f + 0.12f * i), (noise(seed, 20 + i) - 0.5f) * h * 0.3f};
    p.push_back(at(meshes::sphere(r, 12, 8, leaves[(seed + i) % 3]), c));
  }
  MeshData m = meshes::merge(p);
  return m;
}

MeshData pineTree(float h, int seed) {
  std::vector<Part> p;
  Color bark{0.38f, 0.26f, 0.16f, 1};
  Color needles = noise(seed, 0) < 0.5f ? Color{0.12f, 0.38f, 0.2f, 1} : Color{0.16f, 0.44f, 0.22f, 1};
  p.push_back(at(meshes::cylinder(h * 0.04f, h * 0.3f, 8, bark), {0, h * 0.15f, 0}));
  for (int i = 0; i < 3; ++i) {
    float r = h * (0.3f - 0.07f * i), ch = h * (0.45f - 0.07f * i);
    // The cones overlap: they start at 0.22 h, 0.44 h and 0.66 h and end at 0.67 h, 0.82 h and
    // 0.97 h. The trunk reaches 0.3 h, inside the first.
    p.push_back(at(cone(r, ch, 12, i % 2 ? needles : darker(needles, 0.12f)), {0, h * (0.22f + 0.22f * i), 0}));
  }
  return meshes::merge(p);
}

MeshData boulder(float s, int seed) {
  Color grey{0.55f + noise(seed, 0) * 0.1f, 0.54f, 0.5f, 1};
  std::vector<Part> p;
  p.push_back(at(meshes::sphere(0.5f, 7, 5, grey), {0, s * 0.3f, 0}, Quat::euler(noise(seed, 1) * 30, noise(seed, 2) * 90, 0),
                 {s, s * 0.7f, s * 0.85f}));
  p.push_back(at(meshes::sphere(0.5f, 6, 4, darker(grey, 0.1f)), {s * 0.35f, s * 0.18f, s * 0.2f},
                 Quat::euler(0, noise(seed, 3) * 90, 0), {s * 0.5f, s * 0.4f, s * 0.45f}));
  // Set down on the ground: the lowest point at y = 0.
  MeshData m = meshes::merge(p);
  // Starting at 0 means the rock is only ever raised. The large ball, centred at 0.3 s with a half
  // height of 0.35 s, dips below the ground before this.
  float lowest = 0;
  for (const Vertex& v : m.vertices) lowest = std::min(lowest, v.position.y);
  for (Vertex& v : m.vertices) v.position.y -= lowest;
  return m;
}

Image sandImage() {
  Image img(256, 256);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Wind ripples across the picture, with grain; the picture tiles.
      float ripple = 0.5f + 0.5f * std::sin((y + 6 * std::sin(x * 2 * kPi / 256)) * 2 * kPi / 16);
      float grain = noise(x, y) * 0.06f;
      Color c = mix({0.8f, 0.62f, 0.4f, 1}, {0.9f, 0.74f, 0.52f, 1}, ripple * 0.7f);
      img.setPixel(x, y, pixelOf({c.r - grain, c.g - grain, c.b - grain, 1}));
    }
  return img;
}

Image grassImage() {
  Image img(256, 256);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Mown stripes in two greens, with blades of noise.
      bool band = (x / 64) % 2 == 0;
      Color c = band ? Color{0.36f, 0.62f, 0.27f, 1} : Color{0.31f, 0.56f, 0.23f, 1};
      float n = (noise(x * 3, y) - 0.5f) * 0.08f;
      img.setPixel(x, y, pixelOf({c.r + n, c.g + n * 1.2f, c.b + n, 1}));
    }
  return img;
}

Image pavingImage() {
  Image img(256, 256);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Square slabs with dark joints; each slab a shade of its own.
      int cx = x / 32, cy = y / 32;
      // Joints lie only on the low edges of each 32-pixel slab, so repeated pictures meet in a
      // normal joint of 2 pixels and not a double one.
      bool joint = x % 32 < 2 || y % 32 < 2;
      // The first noise is constant within a slab, the second changes per pixel; together they
      // keep the shade between 0.545 and 0.655.
      float shade = 0.56f + noise(cx, cy) * 0.08f + (noise(x, y) - 0.5f) * 0.03f;
      Color c = joint ? Color{0.36f, 0.36f, 0.37f, 1} : Color{shade, shade, shade * 0.98f, 1};
      img.setPixel(x, y, pixelOf(c));
    }
  return img;
}

}  // namespace sl::art
