#pragma once
// Draws a mesh on its object: a model file named in scene data
// ("model": "folder/name.glb"), a plain shape by kind name and size (see
// meshes::byKind), or a mesh given in code, with the renderer's own
// material. Disabling the component hides the mesh.
//
// A model keeps its own materials; the renderer's material is laid over
// each of them: its colour tints them, its texture stands in for parts that
// have none, its tiling and offset move every part's texture coordinates,
// and its lit, blend and sidedness settings apply to all parts.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/model.h"

namespace sl {

class MeshRenderer : public Component {
 public:
  // Fields read from scene data; they make the material when it is first used.
  ModelRef model;               // a model file under content/models/; drawn instead of `mesh`
  std::string mesh = "box";     // shape kind: "box", "wedge", "cylinder", "sphere", "plane", "quad"
  Vec3 size{1, 1, 1};           // a shape's size, or the scale of the model on each axis
  Color color = Color::white();
  std::string texture;          // a picture file under the content folder ("textures/name.png")
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  bool lit = true;
  int blend = 0;                // 0 opaque, 1 alpha, 2 additive
  bool doubleSided = false;
  bool castShadows = true;      // false: the sun shines through it (a ground that shades nothing)

  // The renderer's own material; changing it changes only this renderer.
  Material& material();
  Color materialColor() { return material().color; }
  void setMaterialColor(Color c) { material().color = c; }
  void setTextureOffset(Vec2 o) { material().textureOffset = o; }
  void setTexture(TexturePtr t);

  // A mesh built in code instead of the kind (nullptr goes back to the kind).
  void setMeshData(std::shared_ptr<const MeshData> data) { custom_ = std::move(data); }
  const std::shared_ptr<const MeshData>& meshData() const { return custom_; }
  // Key of the kind's shared mesh ("" when a custom mesh or a model is set).
  std::string meshKey() const;

  static void describe(TypeBuilder<MeshRenderer>& t);

 private:
  std::unique_ptr<Material> material_;
  std::shared_ptr<const MeshData> custom_;
  std::vector<Material> partMaterials_;  // this frame's material of each model part
  bool textureResolved_ = false;
  // The render system's view of it: its world matrix as of a transform
  // version, and whether it stands still and is drawn inside a merged batch.
  struct DrawState {
    unsigned long long version = 0;
    bool known = false;     // world and version are set
    Mat4 world;
    int stillFrames = 0;    // frames since it last moved
    bool moves = false;     // moved or changed once it was drawn: never merged
    int group = -1;         // merged batch group it is drawn in, or -1
    // What it looked like when merged; a change takes it out again.
    Material look;
    const void* shape = nullptr;
    std::string kind;
    Vec3 size;
  } draw_;
  friend class RenderSystem;
};

}  // namespace sl
