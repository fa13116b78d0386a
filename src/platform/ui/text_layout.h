#pragma once
// Lays a label's text out in its rectangle: line breaks, word wrap, the nine
// alignments, and one quad per visible glyph.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/font.h"
#include "platform/ui/geometry.h"

namespace sl::ui {

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// "UpperLeft" ... "LowerRight"; false for an unknown name.
bool parseTextAlign(std::string_view name, TextAlign& out);
const char* textAlignName(TextAlign a);

struct GlyphQuad {
  Rect rect;            // canvas units, y up
  float u0, v0, u1, v1;  // atlas coordinates; v0 is the glyph's top row
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<float> lineWidths;
  float width = 0;   // widest line
  float height = 0;  // all lines
};

struct TextStyle {
  float size = 24;
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;  // break lines at spaces to fit the rectangle's width
  float lineSpacing = 1.0f;
};

// Splits text into lines: at '\n' and, with wrap, before a word that would
// cross `maxWidth` (a word longer than the width is broken by characters).
std::vector<std::u32string> breakLines(const Font& font, std::u32string_view text, float size,
                                       bool wrap, float maxWidth);

TextLayout layoutText(const Font& font, std::string_view utf8, const Rect& box, const TextStyle& style);

}  // namespace sl::ui
