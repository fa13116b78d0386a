#pragma once
// Draws a mesh on its object: a shape or art model by kind name and size
// (see art::byKind), or a mesh given in code, with the renderer's own
// material. Disabling the component hides the mesh.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace sl {

class MeshRenderer : public Component {
 public:
  // Fields read from scene data; they make the material when it is first used.
  std::string mesh = "box";     // kind: "box", "wedge", "ramp", "vehicle", "coin", ...
  Vec3 size{1, 1, 1};
  int seed = 0;                 // picks colours and variants of art models
  Color color = Color::white();
  std::string texture;          // a picture made in code ("checker", "road", ...) or a content file
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  bool lit = true;
  int blend = 0;                // 0 opaque, 1 alpha, 2 additive
  bool doubleSided = false;

  // The renderer's own material; changing it changes only this renderer.
  Material& material();
  Color materialColor() { return material().color; }
  void setMaterialColor(Color c) { material().color = c; }
  void setTextureOffset(Vec2 o) { material().textureOffset = o; }
  void setTexture(TexturePtr t);

  // A mesh built in code instead of the kind (nullptr goes back to the kind).
  void setMeshData(std::shared_ptr<const MeshData> data) { custom_ = std::move(data); }
  const std::shared_ptr<const MeshData>& meshData() const { return custom_; }
  // Key of the kind's shared mesh ("" when a custom mesh is set).
  std::string meshKey() const;

  static void describe(TypeBuilder<MeshRenderer>& t);

 private:
  std::unique_ptr<Material> material_;
  std::shared_ptr<const MeshData> custom_;
  bool textureResolved_ = false;
  friend class RenderSystem;
};

}  // namespace sl
