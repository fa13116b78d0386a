#include "catalogue.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "art.h"
#include "course_art.h"
#include "scenery_art.h"

namespace sl::art {

namespace {

// A vehicle: the body and four (or two) wheel nodes sharing one wheel mesh.
GlbModel vehicleModel(const std::string& name, VehicleKind kind, int colour) {
  VehicleStyle style;
  style.kind = kind;
  style.body = vehicleColor(colour);
  WheelLayout w = wheelLayout(kind);
  GlbModel m;
  m.materials.emplace_back("Paint");
  m.meshes.push_back({name + "Body", {{vehicleBody(style), 0, true}}});
  m.meshes.push_back({name + "Wheel", {{wheel(w.radius, w.width), 0, true}}});
  m.nodes.emplace_back(name);
  m.nodes.emplace_back("Body", 0);
  m.nodes[0].children.push_back(1);
  for (std::size_t i = 0; i < w.centres.size(); ++i) {
    m.nodes.emplace_back("Wheel" + std::to_string(i), 1, w.centres[i]);
    m.nodes[0].children.push_back(static_cast<int>(m.nodes.size() - 1));
  }
  m.roots = {0};
  return m;
}

// The freely sized ramp: an untextured frame and the banded slope.
GlbModel rampModel() {
  GlbModel m;
  m.materials.emplace_back("Frame");
  GlbMaterial bands("Stripes");
  bands.baseColorTexture = rampBands();
  m.materials.push_back(bands);
  m.meshes.push_back({"Ramp", {{rampFrame(rampFrameColor()), 0, true}, {rampSlope(), 1, false}}});
  m.nodes.emplace_back("Ramp", 0);
  m.roots = {0};
  return m;
}

// A row of city blocks: one node per block, as the levels' skylines stand.
struct Block {
  Vec3 position;
  Vec3 size;
  int seed;
};

GlbModel cityModel(const std::string& name, const std::vector<Block>& blocks) {
  GlbModel m;
  m.materials.emplace_back("Paint");
  m.nodes.emplace_back(name);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    m.meshes.push_back({"Block" + std::to_string(i), {{cityBlock(blocks[i].size, blocks[i].seed), 0, true}}});
    m.nodes.emplace_back("Block" + std::to_string(i), static_cast<int>(i), blocks[i].position);
    m.nodes[0].children.push_back(static_cast<int>(m.nodes.size() - 1));
  }
  m.roots = {0};
  return m;
}


// The skyline behind the menu's turntable.
std::vector<Block> menuSkyline() {
  const float rows[][3] = {{-60, 120, 40}, {-35, 130, 62}, {-8, 140, 48}, {20, 128, 70},
                           {46, 122, 44},  {72, 135, 56},  {30, 95, 30}};
  std::vector<Block> out;
  for (int i = 0; i < 7; ++i) out.push_back({{rows[i][0], 0, rows[i][1]}, {14, rows[i][2], 14}, i});
  return out;
}

// A model of many pieces, one node each, all sharing the vertex colours'
// material: the scenery models.
struct Piece {
  MeshData mesh;
  Vec3 position;
  float yaw = 0;
};
GlbModel piecesModel(const std::string& name, std::vector<Piece> pieces) {
  GlbModel m;
  m.materials.emplace_back("Paint");
  m.nodes.emplace_back(name);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    m.meshes.push_back({name + std::to_string(i), {{std::move(pieces[i].mesh), 0, true}}});
    GlbNode n(name + std::to_string(i), static_cast<int>(i), pieces[i].position);
    n.rotation = Quat::euler(0, pieces[i].yaw, 0);
    m.nodes.push_back(n);
    m.nodes[0].children.push_back(static_cast<int>(m.nodes.size() - 1));
  }
  m.roots = {0};
  return m;
}

// Destruction: a city block beside the course, its buildings standing on
// the ground 40 m below the road and rising over it. The levels put one
// every 170 m of course, on alternate sides, 48 m from the centre line, so
// the block is laid symmetrically about its origin, 150 m long.
GlbModel destructionCity() {
  std::vector<Piece> out;
  for (int i = 0; i < 8; ++i) {
    float x = (i % 2) ? 10.0f : -10.0f;
    float z = -60.0f + (i / 2) * 40.0f;
    float w = 14 + static_cast<float>((i * 7) % 3) * 2, d = 16 + static_cast<float>((i * 5) % 4) * 3;
    float h = 48 + static_cast<float>((i * 37) % 5) * 12;
    out.push_back({cityBuilding({w, h, d}, i + 3), {x, -40, z}, 0});
  }
  return piecesModel("DestructionCity", std::move(out));
}

// Mega Ramp: a stretch of desert canyon beside the course, mesas and rock
// spires on the canyon floor 40 m below, and cacti at their feet.
GlbModel canyon() {
  std::vector<Piece> out;
  const float mesas[][5] = {{-8, -50, 46, 70, 40}, {12, 10, 38, 86, 34}, {-14, 62, 30, 58, 44}};
  for (int i = 0; i < 3; ++i)
    out.push_back({mesa({mesas[i][2], mesas[i][3], mesas[i][4]}, i + 1), {mesas[i][0], -40, mesas[i][1]}, i * 37.0f});
  const float spires[][3] = {{18, -20, 48}, {-20, 20, 62}, {22, 58, 40}, {-2, -78, 54}};
  for (int i = 0; i < 4; ++i) out.push_back({spire(spires[i][2], i + 7), {spires[i][0], -40, spires[i][1]}, i * 20.0f});
  for (int i = 0; i < 6; ++i)
    out.push_back({cactus(6 + static_cast<float>(i % 3) * 2, i), {-24.0f + i * 9.0f, -40, -30.0f + (i % 3) * 35.0f}, i * 50.0f});
  return piecesModel("Canyon", std::move(out));
}

// Sky Track: a field of clouds about 1.2 km across, which the environment
// lays below and around the floating track.
GlbModel cloudField() {
  std::vector<Piece> out;
  for (int i = 0; i < 24; ++i) {
    float a = i * 2.39996f;  // golden angle: evenly spread, no rows
    float r = 120 + 480 * std::sqrt((i + 0.5f) / 24.0f);
    float w = 60 + static_cast<float>((i * 13) % 5) * 14;
    out.push_back({cloud({w, w * 0.3f, w * 0.6f}, i), {r * std::sin(a), static_cast<float>((i * 7) % 5) * 12.0f, r * std::cos(a)},
                   i * 23.0f});
  }
  return piecesModel("Clouds", std::move(out));
}

// Free Ride: groves of trees and boulders for the hills round the world.
GlbModel grove() {
  std::vector<Piece> out;
  for (int i = 0; i < 14; ++i) {
    float a = i * 2.39996f, r = 4 + 18 * std::sqrt((i + 0.5f) / 14.0f);
    Vec3 p{r * std::sin(a), 0, r * std::cos(a)};
    float h = 7 + static_cast<float>((i * 5) % 4) * 1.5f;
    out.push_back({(i % 3) ? pineTree(h, i) : broadleafTree(h, i), p, i * 40.0f});
  }
  for (int i = 0; i < 4; ++i) out.push_back({boulder(2.5f + i * 0.6f, i), {-12.0f + i * 8, 0, 14.0f - i * 9}, i * 30.0f});
  return piecesModel("Grove", std::move(out));
}

}  // namespace

const std::vector<ModelEntry>& modelCatalogue() {
  static const std::vector<ModelEntry> entries = {
      {"models/vehicles/sport.glb", [] { return vehicleModel("Sport", VehicleKind::Car, 0); }},
      {"models/vehicles/monster_truck.glb", [] { return vehicleModel("MonsterTruck", VehicleKind::MonsterTruck, 1); }},
      {"models/vehicles/quad.glb", [] { return vehicleModel("Quad", VehicleKind::Quad, 2); }},
      {"models/vehicles/buggy.glb", [] { return vehicleModel("Buggy", VehicleKind::Buggy, 3); }},
      {"models/vehicles/muscle_car.glb", [] { return vehicleModel("MuscleCar", VehicleKind::Muscle, 4); }},
      {"models/vehicles/stunt_bike.glb", [] { return vehicleModel("StuntBike", VehicleKind::Bike, 5); }},
      {"models/ramps/ramp.glb", rampModel},
      {"models/ramps/mega_ramp.glb", [] { return GlbModel::single("MegaRamp", megaRamp({12, 24, 50})); }},
      {"models/props/coin.glb", [] { return GlbModel::single("Coin", coin(0.7f)); }},
      {"models/props/nitro.glb", [] { return GlbModel::single("Nitro", nitroBottle(1.4f)); }},
      {"models/props/checkpoint.glb", [] { return GlbModel::single("Checkpoint", checkpoint(16, 7)); }},
      {"models/props/finish_gate.glb", [] { return GlbModel::single("FinishGate", finishGate(18, 8)); }},
      {"models/props/enemy.glb", [] { return GlbModel::single("Enemy", enemy(1)); }},
      {"models/props/finale.glb", [] { return GlbModel::single("Finale", finaleSetPiece(6)); }},
      {"models/props/cone.glb", [] { return GlbModel::single("Cone", trafficCone()); }},
      {"models/props/barrel.glb", [] { return GlbModel::single("Barrel", oilBarrel()); }},
      {"models/props/crate.glb", [] { return GlbModel::single("Crate", woodenCrate()); }},
      {"models/props/parked_car.glb", [] { return GlbModel::single("ParkedCar", parkedCar()); }},
      {"models/props/boost_pad.glb", [] { return GlbModel::single("BoostPad", boostPad()); }},
      {"models/scenery/city_destruction.glb", destructionCity},
      {"models/scenery/city_megaramp.glb", canyon},
      {"models/scenery/clouds.glb", cloudField},
      {"models/scenery/grove.glb", grove},
      {"models/scenery/grandstand.glb",
       [] { return GlbModel::single("Grandstand", grandstand(30, 8, {0.85f, 0.15f, 0.12f, 1}, {0.95f, 0.85f, 0.2f, 1})); }},
      {"models/scenery/floodlight.glb", [] { return GlbModel::single("Floodlight", floodlight(26)); }},
      {"models/scenery/menu_skyline.glb", [] { return cityModel("Skyline", menuSkyline()); }},
  };
  return entries;
}

const std::vector<PictureEntry>& pictureCatalogue() {
  static const std::vector<PictureEntry> entries = {
      {"textures/checker.png", [] { return checkerImage(256, 8, {0.42f, 0.62f, 0.32f, 1}, {0.34f, 0.52f, 0.26f, 1}); }},
      {"textures/grid.png", [] { return gridImage(256, 4, {0.55f, 0.57f, 0.58f, 1}, {0.85f, 0.86f, 0.86f, 1}, 4); }},
      {"textures/road.png", roadImage},
      {"textures/sand.png", sandImage},
      {"textures/grass.png", grassImage},
      {"textures/paving.png", pavingImage},
      {"textures/stripes.png", [] { return stripeImage(128, 2, {1.0f, 0.82f, 0.05f, 1}, {0.08f, 0.08f, 0.09f, 1}); }},
  };
  return entries;
}

std::vector<std::string> writeAll(const std::string& contentDir) {
  std::vector<std::string> written;
  const std::filesystem::path root(contentDir);
  for (const auto& e : modelCatalogue()) {
    writeGlb(e.build(), (root / e.path).string());
    written.push_back(e.path);
  }
  for (const auto& e : pictureCatalogue()) {
    const auto full = root / e.path;
    std::filesystem::create_directories(full.parent_path());
    if (!writePng(e.build(), full.string())) throw std::runtime_error("cannot write " + full.string());
    written.push_back(e.path);
  }
  return written;
}

}  // namespace sl::art
