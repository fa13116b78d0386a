#pragma once
// A model as the generator lays it out (materials, meshes of primitives,
// a node tree) and its writing as a binary glTF 2.0 file (.glb) with
// everything inside: vertex data, indices and pictures (as PNG).
//
// Numbers are in the engine's axes (x right, y up, z forward, left-handed);
// the writer mirrors x into glTF's right-handed axes, as the engine's reader
// mirrors it back, so a model looks the same in other glTF viewers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace sl::art {

struct GlbMaterial {
  explicit GlbMaterial(std::string n = {}) : name(std::move(n)) {}
  std::string name;
  Color baseColor = Color::white();
  std::optional<Image> baseColorTexture;
  bool doubleSided = false;
};

struct GlbPrimitive {
  MeshData mesh;
  int material = 0;
  bool vertexColors = true;  // writes COLOR_0 from the vertex colours
};

struct GlbMesh {
  std::string name;
  std::vector<GlbPrimitive> primitives;
};

struct GlbNode {
  explicit GlbNode(std::string n = {}, int m = -1, Vec3 t = {0, 0, 0})
      : name(std::move(n)), mesh(m), translation(t) {}
  std::string name;
  int mesh = -1;
  Vec3 translation{0, 0, 0};
  Quat rotation = Quat::identity();
  Vec3 scale{1, 1, 1};
  std::vector<int> children;
};

struct GlbModel {
  std::vector<GlbMaterial> materials;
  std::vector<GlbMesh> meshes;
  std::vector<GlbNode> nodes;
  std::vector<int> roots;  // nodes of the scene

  // One mesh of one primitive on one node (most models).
  static GlbModel single(const std::string& name, MeshData mesh);
};

// The .glb bytes; throws std::runtime_error when the model is inconsistent.
std::vector<std::uint8_t> encodeGlb(const GlbModel& model);
// Writes the .glb file (folders made as needed); throws std::runtime_error.
void writeGlb(const GlbModel& model, const std::string& path);

}  // namespace sl::art
