#include "platform/render/text3d.h"

#include <algorithm>

namespace sl {

TextMeshOptions Text3D::options() const {
  TextMeshOptions o;
  o.fontSize = fontSize;
  o.characterSize = characterSize;
  o.anchor = static_cast<TextAnchor>(std::clamp(anchor, 0, 8));
  o.color = Color::white();  // the colour goes on the material so changing it needs no rebuild
  return o;
}

void Text3D::describe(TypeBuilder<Text3D>& t) {
  t.field("text", &Text3D::text)
      .field("fontSize", &Text3D::fontSize)
      .field("characterSize", &Text3D::characterSize)
      .field("anchor", &Text3D::anchor)
      .field("color", &Text3D::color);
}

}  // namespace sl
