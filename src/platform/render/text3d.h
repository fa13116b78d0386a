#pragma once
// Text in the 3D scene (signs, floating numbers): DejaVu Sans glyphs in the
// object's x/y plane, readable from behind it looking along +z.
#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/text_mesh.h"

namespace sl {

class Text3D : public Component {
 public:
  std::string text;
  int fontSize = 10;
  float characterSize = 0.1f;
  int anchor = static_cast<int>(TextAnchor::MiddleCenter);  // 0 upper left .. 8 lower right
  Color color = Color::white();

  void setText(std::string t) { text = std::move(t); }
  TextMeshOptions options() const;
  static void describe(TypeBuilder<Text3D>& t);
};

}  // namespace sl
