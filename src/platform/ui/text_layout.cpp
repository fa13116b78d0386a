/*
 * Turns UTF-8 text into positioned glyph quads inside a box. layoutText() decodes the text, has
 * breakLines() split it at newlines and, when wrapping, at the box width, then places the lines by
 * alignment and walks a pen along each. Vertical positions grow upwards here: yMax() is the box's
 * top edge and the baseline moves down by subtraction.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <array>

namespace sl::ui {

namespace {
// The order must match TextAlign, as indexes are cast to it and back. Layout relies on it too:
// MiddleRight is 5, so column 5 % 3 = 2 and row 5 / 3 = 1.
constexpr std::array<const char*, 9> kAlignNames = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

bool parseTextAlign(std::string_view name, TextAlign& out) {
  for (std::size_t i = 0; i < kAlignNames.size(); ++i)
    if (name == kAlignNames[i]) {
      out = static_cast<TextAlign>(i);
      return true;
    }
  return false;
}

const char* textAlignName(TextAlign a) {
  const auto i = static_cast<std::size_t>(a);
  // A value outside the table is named like the default alignment.
  return i < kAlignNames.size() ? kAlignNames[i] : "MiddleCenter";
}

std::vector<std::u32string> breakLines(const Font& font, std::u32string_view text, float size,
                                       bool wrap, float maxWidth) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  // Each paragraph yields at least one line, so empty text gives one empty line and "a\n" gives
  // two. layoutText() needs this when it computes lines.size() - 1.
  while (true) {
    const std::size_t nl = text.find(U'\n', start);
    std::u32string_view para = text.substr(start, nl == std::u32string_view::npos ? text.npos : nl - start);
    if (!wrap || maxWidth <= 0 || font.lineWidth(para, size) <= maxWidth) {
      lines.emplace_back(para);
    } else {
      std::u32string line;
      std::size_t i = 0;
      while (i < para.size()) {
        // Next word with the spaces before it.
        std::size_t j = i;
        while (j < para.size() && para[j] == U' ') ++j;
        while (j < para.size() && para[j] != U' ') ++j;
        std::u32string candidate = line + std::u32string(para.substr(i, j - i));
        if (font.lineWidth(candidate, size) <= maxWidth) {
          line = std::move(candidate);
          i = j;
          continue;
        }
        if (!line.empty()) {  // the word goes on a new line
          // The word itself is not consumed: only the spaces before it are skipped, and the next
          // turn tries it again on an empty line.
          lines.push_back(line);
          line.clear();
          while (i < para.size() && para[i] == U' ') ++i;
          continue;
        }
        // A single word wider than the box: break it by characters.
        std::size_t k = i;
        while (k < j) {
          std::u32string more = line + para[k];
          // The first character is taken even if it is too wide, so every turn moves forward and
          // the loop ends.
          if (!line.empty() && font.lineWidth(more, size) > maxWidth) break;
          line = std::move(more);
          ++k;
        }
        i = k;
        // If three characters of "abcd" fit, "abc" is stored here and "d" starts the next line,
        // where later words can join it.
        if (i < para.size()) {
          lines.push_back(line);
          line.clear();
          while (i < para.size() && para[i] == U' ') ++i;
        }
      }
      lines.push_back(line);
    }
    if (nl == std::u32string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

TextLayout layoutText(const Font& font, std::string_view utf8, const Rect& box, const TextStyle& style) {
  TextLayout out;
  const float size = std::max(style.size, 0.0f);
  if (size <= 0) return out;
  const std::u32string text = decodeUtf8(utf8);
  const auto lines = breakLines(font, text, size, style.wrap, box.w);
  const float lineH = font.lineHeight(size) * style.lineSpacing;
  // Line spacing counts only between lines: with ascent 20, descent -5 and a line height of 30,
  // three lines take 25 + 60 = 85.
  const float contentH = font.ascent(size) - font.descent(size) + lineH * static_cast<float>(lines.size() - 1);
  out.height = contentH;

  const int col = static_cast<int>(style.align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(style.align) / 3;  // 0 upper, 1 middle, 2 lower
  float top = box.yMax();
  // Half the spare height goes above the text: a box of 100 with content of 60 starts 20 below the
  // top edge.
  if (row == 1) top = box.yMax() - (box.h - contentH) * 0.5f;
  else if (row == 2) top = box.y + contentH;

  // Scales glyph offsets from the baked size to the wanted one; inv turns atlas pixels into 0 to 1
  // coordinates.
  const float k = size / Font::kBakePixels;
  const float inv = 1.0f / static_cast<float>(font.atlasSize());
  float baseline = top - font.ascent(size);
  for (const auto& line : lines) {
    const float w = font.lineWidth(line, size);
    out.lineWidths.push_back(w);
    out.width = std::max(out.width, w);
    float pen = box.x;
    // A line wider than the box gives a negative remainder and sticks out equally on both sides.
    if (col == 1) pen = box.x + (box.w - w) * 0.5f;
    else if (col == 2) pen = box.xMax() - w;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char32_t c = line[i];
      const Glyph& g = font.glyph(c);
      // A glyph with no area in the atlas gets no quad but still moves the pen.
      if (g.ax1 > g.ax0 && g.ay1 > g.ay0) {
        GlyphQuad q;
        // Glyph offsets grow downwards, so yoff1, the glyph's bottom, gives the rectangle's lower
        // y.
        q.rect = {pen + g.xoff0 * k, baseline - g.yoff1 * k, (g.xoff1 - g.xoff0) * k, (g.yoff1 - g.yoff0) * k};
        q.u0 = g.ax0 * inv;
        q.v0 = g.ay0 * inv;
        q.u1 = g.ax1 * inv;
        q.v1 = g.ay1 * inv;
        out.quads.push_back(q);
      }
      pen += font.advance(c, size);
      if (i + 1 < line.size()) pen += font.kerning(c, line[i + 1], size);
    }
    baseline -= lineH;
  }
  return out;
}

}  // namespace sl::ui
