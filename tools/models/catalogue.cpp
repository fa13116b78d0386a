#include "catalogue.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "art.h"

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

// Numbers as the content files round them (three decimals).
float r3(double v) { return static_cast<float>(std::round(v * 1000.0) / 1000.0); }

// Six blocks in two rows along a level, 40 m below the road.
std::vector<Block> levelCity(int paletteSeed, float lowest, float highest, float spacing) {
  std::vector<Block> out;
  for (int i = 0; i < 6; ++i) {
    double h = lowest + ((i * 37 + paletteSeed * 11) % 5) * (highest - lowest) / 4.0;
    double w = 14 + (i * 13 % 3) * 4;
    out.push_back({{r3((i % 2) * 20 - 10), -40, r3(i * spacing - 2.5 * spacing)}, {r3(w), r3(h), 16},
                   paletteSeed * 10 + i});
  }
  return out;
}

// The skyline behind the menu's turntable.
std::vector<Block> menuSkyline() {
  const float rows[][3] = {{-60, 120, 40}, {-35, 130, 62}, {-8, 140, 48}, {20, 128, 70},
                           {46, 122, 44},  {72, 135, 56},  {30, 95, 30}};
  std::vector<Block> out;
  for (int i = 0; i < 7; ++i) out.push_back({{rows[i][0], 0, rows[i][1]}, {14, rows[i][2], 14}, i});
  return out;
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
      {"models/scenery/city_destruction.glb", [] { return cityModel("DestructionCity", levelCity(1, 50, 85, 26)); }},
      {"models/scenery/city_megaramp.glb", [] { return cityModel("MegaRampCity", levelCity(2, 60, 110, 30)); }},
      {"models/scenery/menu_skyline.glb", [] { return cityModel("Skyline", menuSkyline()); }},
  };
  return entries;
}

const std::vector<PictureEntry>& pictureCatalogue() {
  static const std::vector<PictureEntry> entries = {
      {"textures/checker.png", [] { return checkerImage(256, 8, {0.42f, 0.62f, 0.32f, 1}, {0.34f, 0.52f, 0.26f, 1}); }},
      {"textures/grid.png", [] { return gridImage(256, 4, {0.55f, 0.57f, 0.58f, 1}, {0.85f, 0.86f, 0.86f, 1}, 4); }},
      {"textures/road.png", roadImage},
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
