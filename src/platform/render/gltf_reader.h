#pragma once
// Reads glTF 2.0 models (binary .glb, or .gltf text with its data inline)
// into a ModelData: triangle meshes with positions, normals, the first set
// of texture coordinates and vertex colours; materials with their base
// colour, base-colour texture, blending and sidedness. The node tree of the
// file's scene is flattened: each mesh is moved by its node's world
// transform. glTF's right-handed axes become the engine's left-handed ones
// by mirroring x (the front of a model stays +z).
//
// A model is one file: references to other files (buffers, pictures) are
// refused, so a model can never make the game read outside its own file.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/render/model.h"

namespace sl {

class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ModelError naming what is wrong. `name` goes into the messages.
ModelData readGltf(const std::uint8_t* bytes, std::size_t size, const std::string& name);
ModelData readGltfFile(const std::string& path);

}  // namespace sl
