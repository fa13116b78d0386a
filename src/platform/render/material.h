#pragma once
// A material: colour, main texture with offset and tiling, and how it is
// lit and blended. Renderers hold their own copy so changing one car's
// colour leaves the others as they are.
#include <memory>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace sl {

enum class BlendMode { Opaque, Alpha, Additive };

struct Material {
  Color color = Color::white();
  TexturePtr texture;           // none: plain colour
  Vec2 textureOffset{0, 0};     // added to the texture coordinates (scrolling)
  Vec2 textureScale{1, 1};      // tiling
  Color emission{0, 0, 0, 0};   // added after lighting (glowing pickups)
  bool lit = true;              // false: colour as is, no light, no fog
  bool fog = true;
  bool doubleSided = false;
  bool castShadows = true;      // opaque lit surfaces darken what lies behind them from the sun
  BlendMode blend = BlendMode::Opaque;

  bool transparent() const { return blend != BlendMode::Opaque; }
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(Color c, TexturePtr tex = nullptr) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->texture = std::move(tex);
  return m;
}

}  // namespace sl
