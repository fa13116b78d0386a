#pragma once
// A model read from a file: its parts (one mesh per material, every node's
// transform already applied to the vertices) and their materials. Models
// are shared: one ModelData serves every renderer that names the file.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace sl {

struct ModelMaterial {
  std::string name;
  Color baseColor = Color::white();           // multiplied with the vertex colours
  std::shared_ptr<const Image> baseColorTexture;  // none: plain colour
  bool blend = false;                         // alpha blended (else opaque)
  bool doubleSided = false;
};

struct ModelPart {
  MeshData mesh;      // vertex colours white where the file has none
  int material = 0;   // index into ModelData::materials
  bool vertexColors = false;  // whether the file gave colours per vertex
};

struct ModelData {
  std::string name;   // the path it was read from (for log lines)
  std::vector<ModelMaterial> materials;
  std::vector<ModelPart> parts;

  Bounds bounds() const;
  std::size_t vertexCount() const;
  std::size_t triangleCount() const;
};

using ModelPtr = std::shared_ptr<const ModelData>;

// A model named in scene data by its path under content/models/
// ("folder/name.glb"); the loader reads the file when the scene loads.
struct ModelRef {
  std::string path;
  ModelPtr data;
  explicit operator bool() const { return data != nullptr; }
};

}  // namespace sl
