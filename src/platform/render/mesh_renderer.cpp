/*
 * Turns the fields read from scene data into a material on first use, and into a text key that
 * equal shapes have in common. Once the material exists, changing those fields no longer reaches
 * it; later changes go through material() or the setters.
 */
#include "platform/render/mesh_renderer.h"

#include <cstdio>

#include "platform/render/render_codecs.h"

namespace sl {

Material& MeshRenderer::material() {
  if (!material_) {
    material_ = std::make_unique<Material>();
    material_->color = color;
    material_->textureScale = textureScale;
    material_->textureOffset = textureOffset;
    material_->lit = lit;
    material_->doubleSided = doubleSided;
    material_->castShadows = castShadows;
    // Any number other than 1 or 2 ends up opaque.
    material_->blend = blend == 1 ? BlendMode::Alpha : blend == 2 ? BlendMode::Additive : BlendMode::Opaque;
  }
  return *material_;
}

void MeshRenderer::setTexture(TexturePtr t) {
  material().texture = std::move(t);
  textureResolved_ = true;
}

std::string MeshRenderer::meshKey() const {
  if (custom_ || model) return {};
  char buf[160];
  // %g keeps six significant digits, so sizes differing only beyond those get the same key. A box
  // of 1, 2.5, 1 gives "box|1|2.5|1".
  std::snprintf(buf, sizeof buf, "|%g|%g|%g", size.x, size.y, size.z);
  return mesh + buf;
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("model", &MeshRenderer::model)
      .field("mesh", &MeshRenderer::mesh)
      .field("size", &MeshRenderer::size)
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("textureScale", &MeshRenderer::textureScale)
      .field("textureOffset", &MeshRenderer::textureOffset)
      .field("lit", &MeshRenderer::lit)
      .field("blend", &MeshRenderer::blend)
      .field("doubleSided", &MeshRenderer::doubleSided)
      .field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace sl
