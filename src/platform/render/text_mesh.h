#pragma once
// 3D text: the glyphs of a string as quads in an object's local x/y plane,
// readable from a camera behind it looking along +z (like meshes::quad).
#include <string>

#include "platform/render/font.h"
#include "platform/render/mesh.h"

namespace sl {

// Where the text's box sits relative to the object's origin.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextMeshOptions {
  float characterSize = 0.1f;  // world units per font-size unit
  int fontSize = 10;           // a line is fontSize * characterSize high
  TextAnchor anchor = TextAnchor::MiddleCenter;
  Color color = Color::white();
};

MeshData buildTextMesh(const Font& font, const std::string& text, const TextMeshOptions& options);

}  // namespace sl
