/*
 * Encodes generated models to GLB bytes, reads them back with the engine's reader and compares the
 * result with meshes built directly from the art code. Vehicles, the ramp and a small hand-made
 * node tree go through memory. The last test compares the content folder with the output of the
 * catalogues, so it depends on the generator giving the same bytes for the same input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "art.h"
#include "catalogue.h"
#include "glb_writer.h"
#include "platform/render/gltf_reader.h"
#include "platform/render/mesh_builders.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Writes and reads in memory, so a failure lies in the encoder or the reader and not in files on
// disk. The name is just passed on to the reader.
ModelData roundTrip(const art::GlbModel& m, const std::string& name) {
  std::vector<std::uint8_t> bytes = art::encodeGlb(m);
  return readGltf(bytes.data(), bytes.size(), name);
}

// Vertex order counts: vertex i is compared with vertex i. Indices and colours must match exactly,
// while positions, normals and texture coordinates get a small tolerance for float arithmetic. A
// failed ASSERT leaves this helper but not the test that called it.
void expectSameMesh(const MeshData& got, const MeshData& want) {
  ASSERT_EQ(got.vertices.size(), want.vertices.size());
  ASSERT_EQ(got.indices, want.indices);
  for (std::size_t i = 0; i < want.vertices.size(); ++i) {
    const Vertex &a = got.vertices[i], &b = want.vertices[i];
    ASSERT_NEAR((a.position - b.position).length(), 0, 1e-5f) << "vertex " << i;
    ASSERT_NEAR((a.normal - b.normal).length(), 0, 1e-5f) << "normal " << i;
    ASSERT_EQ(a.color, b.color) << "colour " << i;
    ASSERT_NEAR(a.uv.x, b.uv.x, 1e-6f);
    ASSERT_NEAR(a.uv.y, b.uv.y, 1e-6f);
  }
}

// What the file of each vehicle holds after reading is exactly the vehicle
// the art builds in one mesh: same vertices, colours, normals and triangles.
TEST(ModelRoundTrip, VehiclesReadBackAsTheArtBuildsThem) {
  const struct {
    const char* path;
    art::VehicleKind kind;
    int colour;
  } vehicles[] = {{"models/vehicles/sport.glb", art::VehicleKind::Car, 0},
                  {"models/vehicles/monster_truck.glb", art::VehicleKind::MonsterTruck, 1},
                  {"models/vehicles/quad.glb", art::VehicleKind::Quad, 2},
                  {"models/vehicles/buggy.glb", art::VehicleKind::Buggy, 3}};
  for (const auto& v : vehicles) {
    SCOPED_TRACE(v.path);
    const art::ModelEntry* entry = nullptr;
    for (const auto& e : art::modelCatalogue())
      if (e.path == v.path) entry = &e;
    // Stops here when the catalogue has no such path, before the pointer is used.
    ASSERT_NE(entry, nullptr);
    art::GlbModel file = entry->build();
    // The file stores the wheel once and places it by nodes, so the reader has to copy it out for
    // each node to arrive at the single mesh compared below.
    EXPECT_EQ(file.meshes.size(), 2u) << "a body and one wheel mesh that every wheel node shares";
    ModelData m = roundTrip(file, v.path);
    ASSERT_EQ(m.parts.size(), 1u) << "one material: the paint of the vertex colours";
    EXPECT_TRUE(m.parts[0].vertexColors);
    ASSERT_EQ(m.materials.size(), 2u) << "Paint and the reader's default";
    EXPECT_EQ(m.materials[0].name, "Paint");
    EXPECT_EQ(m.materials[0].baseColor, Color::white());
    art::VehicleStyle style;
    style.kind = v.kind;
    style.body = art::vehicleColor(v.colour);
    MeshData want = art::vehicle(style);
    // This holds because art::vehicle merges the body first and then the wheels in the order of
    // wheelLayout. The file's nodes have to keep that order too.
    expectSameMesh(m.parts[0].mesh, want);
    EXPECT_NEAR((m.bounds().min - want.bounds().min).length(), 0, 1e-5f);
    EXPECT_NEAR((m.bounds().max - want.bounds().max).length(), 0, 1e-5f);
  }
}

TEST(ModelRoundTrip, TheRampKeepsItsTwoMaterialsAndItsBandPicture) {
  art::GlbModel file;
  for (const auto& e : art::modelCatalogue())
    if (e.path == "models/ramps/ramp.glb") file = e.build();
  // If the catalogue loses the ramp, the file is still empty here and cannot give the two parts
  // asked for next.
  ModelData m = roundTrip(file, "ramp.glb");
  ASSERT_EQ(m.parts.size(), 2u);
  const ModelPart& frame = m.parts[0];
  const ModelPart& slope = m.parts[1];
  // A part names its material by its index in the model's list. The parts come in a fixed order,
  // frame first, and the checks below rely on it.
  EXPECT_EQ(m.materials[static_cast<std::size_t>(frame.material)].name, "Frame");
  EXPECT_EQ(m.materials[static_cast<std::size_t>(slope.material)].name, "Stripes");
  EXPECT_TRUE(frame.vertexColors);
  EXPECT_FALSE(slope.vertexColors);
  EXPECT_EQ(frame.mesh.vertices.size(), art::rampFrame(art::rampFrameColor()).vertices.size());
  EXPECT_EQ(slope.mesh.vertices.size(), 4u);
  for (const Vertex& v : slope.mesh.vertices) EXPECT_EQ(v.color, Color::white()) << "no colours in the file: white";
  const auto& pic = m.materials[static_cast<std::size_t>(slope.material)].baseColorTexture;
  ASSERT_TRUE(pic);
  // Byte equality means that the picture has to be stored without loss.
  EXPECT_EQ(pic->rgba, art::rampBands().rgba);
  EXPECT_FALSE(m.materials[static_cast<std::size_t>(frame.material)].baseColorTexture);
  Bounds b = m.bounds();
  // Frame and slope together fill a box one unit wide, high and deep, centred in x and z and
  // standing on y = 0.
  EXPECT_NEAR((b.min - Vec3{-0.5f, 0, -0.5f}).length(), 0, 1e-6f);
  EXPECT_NEAR((b.max - Vec3{0.5f, 1, 0.5f}).length(), 0, 1e-6f);
}

// Node trees are flattened: a child is moved by its parent, rotation and
// scale included, and a mirroring node keeps its triangles facing out.
TEST(ModelRoundTrip, NodeTransformsAreFlattenedIntoTheMesh) {
  art::GlbModel file;
  file.materials.emplace_back("Paint");
  file.materials.emplace_back("Glow");
  file.materials[1].baseColor = {1, 0.5f, 0, 1};
  MeshData cube = meshes::box({1, 1, 1}, {0.2f, 0.4f, 0.6f, 1});
  // One mesh with two pieces on different materials. Both nodes below use it, so the reader must
  // gather pieces by material across nodes.
  file.meshes.push_back({"Cube", {{cube, 0, true}, {meshes::box({0.5f, 0.5f, 0.5f}), 1, false}}});
  // The root has no mesh (-1) and serves purely to move and turn its children; the other two nodes
  // both draw mesh 0.
  file.nodes.emplace_back("Root", -1, Vec3{10, 0, 0});
  file.nodes[0].rotation = Quat::euler(0, 90, 0);
  file.nodes.emplace_back("Child", 0, Vec3{0, 0, 5});
  file.nodes[1].scale = {2, 2, 2};
  file.nodes.emplace_back("Mirror", 0, Vec3{0, 3, 0});
  // A scale of -1 on one axis mirrors the cube, which reverses the winding of its triangles unless
  // the reader swaps it back.
  file.nodes[2].scale = {-1, 1, 1};
  file.nodes[0].children = {1, 2};
  file.roots = {0};
  ModelData m = roundTrip(file, "tree.glb");
  ASSERT_EQ(m.parts.size(), 2u) << "one part per material, across both nodes";
  // Two copies of the cube, one from Child and one from Mirror; the root adds none.
  EXPECT_EQ(m.parts[0].mesh.vertices.size(), 2 * cube.vertices.size());
  EXPECT_EQ(m.materials[static_cast<std::size_t>(m.parts[1].material)].baseColor, (Color{1, 0.5f, 0, 1}));

  // The expected mesh is built by hand as parent times child, so a child's offset is turned by the
  // root before the root's own move. Child is appended before Mirror, matching the order in the
  // root's child list.
  Mat4 root = Mat4::trs({10, 0, 0}, Quat::euler(0, 90, 0), {1, 1, 1});
  MeshData want;
  want.append(cube, root * Mat4::trs({0, 0, 5}, Quat::identity(), {2, 2, 2}));
  want.append(cube, root * Mat4::trs({0, 3, 0}, Quat::identity(), {-1, 1, 1}));
  expectSameMesh(m.parts[0].mesh, want);
  // Every triangle still faces away from its cube's centre.
  const MeshData& got = m.parts[0].mesh;
  // The first half of the indices belongs to Child and the second to Mirror, since both hold the
  // same cube. The centres are the node origins carried through the root.
  for (std::size_t half = 0; half < 2; ++half) {
    Vec3 centre = half == 0 ? root.transformPoint({0, 0, 5}) : root.transformPoint({0, 3, 0});
    std::size_t n = got.indices.size() / 2;
    for (std::size_t i = half * n; i < (half + 1) * n; i += 3) {
      Vec3 p0 = got.vertices[got.indices[i]].position, p1 = got.vertices[got.indices[i + 1]].position,
           p2 = got.vertices[got.indices[i + 2]].position;
      // The engine's front faces wind so that this cross product points into the cube, which makes
      // the dot product with the outward direction negative. An uncorrected mirror would give a
      // positive value.
      EXPECT_LT(dot(cross(p1 - p0, p2 - p0), (p0 + p1 + p2) / 3.0f - centre), 0) << "the engine's front winding";
    }
  }
}

// The files under content/ are what the generator writes today: a hand
// edit or a forgotten regeneration (scripts/gen_assets.sh) fails here.
TEST(ModelRoundTrip, CommittedFilesAreTheGeneratorsOutput) {
  const fs::path content = STUNTLINE_CONTENT_DIR;
  std::uintmax_t total = 0;
  for (const auto& e : art::modelCatalogue()) {
    SCOPED_TRACE(e.path);
    std::ifstream in(content / e.path, std::ios::binary);
    ASSERT_TRUE(in) << "missing; run scripts/gen_assets.sh";
    std::vector<std::uint8_t> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Compared as a plain bool, so a mismatch prints the message and not two long byte lists.
    EXPECT_TRUE(committed == art::encodeGlb(e.build())) << "differs from the generator; run scripts/gen_assets.sh";
    ModelData m = readGltfFile((content / e.path).string());
    EXPECT_GT(m.vertexCount(), 0u);
    // Models stand on the ground; the level cities stand 40 m below the
    // road; clouds float round their origin.
    if (e.path.find("scenery/clouds") != std::string::npos) {
      EXPECT_LT(m.bounds().min.y, 0.0f);
      EXPECT_GT(m.bounds().max.y, 0.0f);
    } else {
      EXPECT_NEAR(m.bounds().min.y, e.path.find("scenery/city_") != std::string::npos ? -40 : 0, 0.05f)
          << "models stand on the ground (level cities 40 m below the road)";
    }
    total += committed.size();
  }
  for (const auto& e : art::pictureCatalogue()) {
    SCOPED_TRACE(e.path);
    std::string why;
    Image committed = decodeImageFile((content / e.path).string(), &why);
    ASSERT_FALSE(committed.empty()) << why;
    Image want = e.build();
    EXPECT_EQ(committed.width, want.width);
    // Pictures are compared after decoding, pixel by pixel, so a different compression of the same
    // pixels passes. Models above must match byte for byte.
    EXPECT_TRUE(committed.rgba == want.rgba) << "differs from the generator; run scripts/gen_assets.sh";
    total += fs::file_size(content / e.path);
  }
  // Every file in the two folders comes from the catalogues.
  std::size_t files = 0;
  for (const char* dir : {"models", "textures"})
    for (const auto& f : fs::recursive_directory_iterator(content / dir)) files += f.is_regular_file();
  // Missing files have already failed above, so a higher count here points to a leftover file that
  // no catalogue entry produces.
  EXPECT_EQ(files, art::modelCatalogue().size() + art::pictureCatalogue().size());
  EXPECT_LT(total, 20u * 1024 * 1024) << "models and pictures stay small";
}

}  // namespace
}  // namespace sl
