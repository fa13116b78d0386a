/*
 * Checks the reading of glTF models, first from bytes in memory and then through scene loads. A
 * helper builds a one-triangle model as text with adjustable indices and buffer location, so a
 * faulty case can differ from a good model in one respect. The reader reports a fault by throwing
 * ModelError, while a scene load must return false, log one line and leave the current scene in
 * place. The scene tests share the global model library, which their fixture clears before and
 * after each of them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gltf_reader.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_library.h"
#include "platform/render/render_types.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Reads through the stream buffer, so no byte is skipped or translated. A file that cannot be
// opened gives an empty vector.
std::vector<std::uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates missing parent directories first, since opening a stream does not, and replaces any
// earlier content of the file.
void writeBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path& p, const std::string& text) { writeBytes(p, {text.begin(), text.end()}); }

// A text glTF of one triangle whose buffer is inline; `indices` are its
// three indices and `bufferUri` replaces the inline buffer when given.
std::string triangleGltf(const std::string& indices = "0, 1, 2", const std::string& bufferUri = "") {
  // Three positions (36 bytes) then three uint16 indices (6 bytes, padded to 8).
  std::vector<std::uint8_t> buf;
  // Appends the float's bytes in the machine's own order. glTF buffers are little-endian, so this
  // relies on a little-endian host.
  auto putF = [&](float f) {
    std::uint8_t b[4];
    std::memcpy(b, &f, 4);
    buf.insert(buf.end(), b, b + 4);
  };
  // The corners are (0, 0, 0), (1, 0, 0) and (0, 1, 0), which match the min and max given for the
  // accessor below.
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) putF(f);
  std::vector<int> idx;
  std::string rest = indices;
  // Splits the list at its commas; stoi skips the blank before a number. The last piece has no
  // comma after it, so pos moves to the end and the loop stops.
  for (std::size_t pos = 0; pos < rest.size();) {
    std::size_t comma = rest.find(',', pos);
    idx.push_back(std::stoi(rest.substr(pos, comma - pos)));
    pos = comma == std::string::npos ? rest.size() : comma + 1;
  }
  // Each index becomes a uint16 with its low byte first, as glTF requires.
  for (int i : idx) {
    buf.push_back(static_cast<std::uint8_t>(i & 0xff));
    buf.push_back(static_cast<std::uint8_t>(i >> 8));
  }
  while (buf.size() % 4) buf.push_back(0);
  static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string enc;
  // Base64: three bytes become four characters of six bits each, and '=' stands in for bytes
  // missing from the last group. With three indices the buffer is 36 + 6 + 2 = 44 bytes, so the
  // last group has two bytes and ends in one '='.
  for (std::size_t i = 0; i < buf.size(); i += 3) {
    unsigned v = buf[i] << 16 | (i + 1 < buf.size() ? buf[i + 1] << 8 : 0) | (i + 2 < buf.size() ? buf[i + 2] : 0);
    enc += b64[(v >> 18) & 63];
    enc += b64[(v >> 12) & 63];
    enc += i + 1 < buf.size() ? b64[(v >> 6) & 63] : '=';
    enc += i + 2 < buf.size() ? b64[v & 63] : '=';
  }
  std::string uri = bufferUri.empty() ? "data:application/octet-stream;base64," + enc : bufferUri;
  // The length of the index view and the count of its accessor follow the number of indices given.
  // A list of two therefore still yields consistent JSON, and only the rule about whole triangles
  // is broken.
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"mesh": 0, "translation": [2, 0, 0]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
    "buffers": [{"byteLength": )" +
         std::to_string(buf.size()) + R"(, "uri": ")" + uri + R"("}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 36, "byteLength": )" +
         std::to_string(idx.size() * 2) + R"(}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                   "min": [0, 0, 0], "max": [1, 1, 0]},
                  {"bufferView": 1, "componentType": 5123, "count": )" +
         std::to_string(idx.size()) + R"(, "type": "SCALAR"}]})";
}

TEST(GltfReader, ReadsATextModelMovedByItsNodeIntoTheEnginesAxes) {
  const std::string text = triangleGltf();
  ModelData m = readGltf(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), "tri.gltf");
  ASSERT_EQ(m.parts.size(), 1u);
  EXPECT_EQ(m.vertexCount(), 3u);
  EXPECT_EQ(m.triangleCount(), 1u);
  EXPECT_FALSE(m.parts[0].vertexColors);
  // Node at glTF x = 2, mirrored into the engine's left-handed x.
  Bounds b = m.bounds();
  // The triangle spans 0 to 1 in x, the node moves it to 2 to 3, and mirroring turns that into -3
  // to -2.
  EXPECT_FLOAT_EQ(b.min.x, -3);
  EXPECT_FLOAT_EQ(b.max.x, -2);
  EXPECT_FLOAT_EQ(b.max.y, 1);
  // No normals in the file: the flat face normal, facing glTF +z.
  EXPECT_NEAR(m.parts[0].mesh.vertices[0].normal.z, 1, 1e-5f);
}

TEST(GltfReader, RefusesBrokenFilesWithAReason) {
  const auto sport = readBytes(fs::path(STUNTLINE_CONTENT_DIR) / "models/vehicles/sport.glb");
  // Without a real model to cut in half, the truncated case would only repeat the empty one.
  ASSERT_GT(sport.size(), 1000u);
  std::vector<std::uint8_t> truncated(sport.begin(), sport.begin() + static_cast<std::ptrdiff_t>(sport.size() / 2));
  auto asBytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"not glTF", asBytes("hello, I am not a model"), "not a readable glTF file"},
      {"truncated binary", truncated, "not a readable glTF file"},
      {"index past the vertices", asBytes(triangleGltf("0, 1, 7")), "an index points past the vertices"},
      {"two indices", asBytes(triangleGltf("0, 1")), "multiple of three"},
      {"buffer in another file", asBytes(triangleGltf("0, 1, 2", "../../secret.bin")), "a model keeps everything in one file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      readGltf(c.bytes.data(), c.bytes.size(), "bad.glb");
      // Reached only when readGltf returns normally; without it an accepted broken file would pass
      // unnoticed.
      ADD_FAILURE() << "read without an error";
    } catch (const ModelError& e) {
      // The message must carry the name passed to readGltf as well as the reason.
      EXPECT_NE(std::string(e.what()).find("model bad.glb"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// Runs an engine on a content root of its own in the temporary directory. Scenes are put into the
// content store as parsed JSON, while the model files are real files below the root's models
// directory.
class ModelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderTypes();
    root = fs::temp_directory_path() / ("sl_model_scene_" + std::to_string(::getpid()));
    // An earlier process with the same id may have left files here.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    engine.content().setRoot(root);
    engine.content().put("scenes/index", Json::parse(R"({"scenes": ["Good", "Bad"]})"));
    // The library is global and outlives the fixture, so models left from another test would upset
    // the count of loaded models.
    ModelLibrary::global().clear();
  }
  void TearDown() override {
    ModelLibrary::global().clear();
    fs::remove_all(root);
  }
  // Sets the named scene to a single object, Thing, with one MeshRenderer; loading it is left to
  // the caller.
  void scene(const std::string& name, const std::string& model) {
    engine.content().put("scenes/" + name, Json::parse(R"({"objects": [{"name": "Thing", "components": [
        {"type": "MeshRenderer", "model": ")" + model + R"("}]}]})"));
  }
  fs::path root;
  Engine engine;
};

TEST_F(ModelScene, AMissingOrBrokenModelFailsTheLoadNamingTheFileAndKeepsTheOldScene) {
  fs::create_directories(root / "models/good");
  fs::copy_file(fs::path(STUNTLINE_CONTENT_DIR) / "models/props/coin.glb", root / "models/good/coin.glb",
                fs::copy_options::overwrite_existing);
  scene("Good", "good/coin.glb");
  // This scene is the one that each failed load below must leave in place.
  ASSERT_TRUE(engine.loadSceneNow("Good"));
  auto* r = engine.find("Thing")->getComponent<MeshRenderer>();
  ASSERT_TRUE(r->model);
  EXPECT_GT(r->model.data->vertexCount(), 0u);

  // The text ends at its first zero byte, so five bytes are written, fewer than the 12 of a binary
  // glTF header.
  writeText(root / "models/broken/truncated.glb", "glTF\x02\0\0\0");
  writeText(root / "models/broken/text.gltf", triangleGltf("0, 1, 9"));
  struct Case {
    const char* model;
    const char* named;   // what the error line must name
    const char* reason;
  };
  // The last path climbs out of the models directory, so the expected reason concerns where it
  // points, not what it holds.
  const Case cases[] = {
      {"vehicles/none.glb", "models/vehicles/none.glb", "file not found"},
      {"broken/truncated.glb", "models/broken/truncated.glb", "not a readable glTF file"},
      {"broken/text.gltf", "models/broken/text.gltf", "an index points past the vertices"},
      {"../scenes/index.json", "../scenes/index.json", "inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    scene("Bad", c.model);
    // Only lines logged after this mark are looked at, so the count of one belongs to this load
    // alone.
    std::size_t mark = Log::total();
    EXPECT_FALSE(engine.loadSceneNow("Bad"));
    auto lines = Log::since(mark);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0].text;
    EXPECT_NE(line.find("scenes/Bad"), std::string::npos) << line;
    EXPECT_NE(line.find("Thing"), std::string::npos) << line;
    EXPECT_NE(line.find(c.named), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // Both scenes call their object Thing, so it is the scene name that shows the old one stayed.
    EXPECT_EQ(engine.sceneName(), "Good");
    EXPECT_NE(engine.find("Thing"), nullptr);
  }
  // A mended file is read at the next load.
  fs::copy_file(fs::path(STUNTLINE_CONTENT_DIR) / "models/props/coin.glb", root / "models/broken/truncated.glb",
                fs::copy_options::overwrite_existing);
  // This path failed to load above, so success now means the failure was not remembered.
  scene("Bad", "broken/truncated.glb");
  EXPECT_TRUE(engine.loadSceneNow("Bad"));
}

TEST_F(ModelScene, EveryRendererNamingAFileSharesOneModel) {
  fs::create_directories(root / "models/good");
  fs::copy_file(fs::path(STUNTLINE_CONTENT_DIR) / "models/props/coin.glb", root / "models/good/coin.glb",
                fs::copy_options::overwrite_existing);
  engine.content().put("scenes/Good", Json::parse(R"({"objects": [
      {"name": "A", "components": [{"type": "MeshRenderer", "model": "good/coin.glb"}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "model": "good/coin.glb"}]}]})"));
  ASSERT_TRUE(engine.loadSceneNow("Good"));
  ASSERT_TRUE(engine.loadSceneNow("Good"));
  auto* a = engine.find("A")->getComponent<MeshRenderer>();
  auto* b = engine.find("B")->getComponent<MeshRenderer>();
  // Compares the pointers and not the contents, so two separate copies of the coin would fail.
  EXPECT_EQ(a->model.data, b->model.data);
  EXPECT_EQ(ModelLibrary::global().size(), 1u) << "read once for both renderers and both loads";
}

}  // namespace
}  // namespace sl
