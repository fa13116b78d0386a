#pragma once
// A TrueType font baked once into a glyph atlas (stb_truetype), with
// metrics scaled to any pixel size. One class for the UI's labels (laid out
// by ui/text_layout) and the scene's 3D text (render/text_mesh).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"

namespace sl {

struct Glyph {
  // Atlas rectangle in texels (top-left origin).
  int ax0 = 0, ay0 = 0, ax1 = 0, ay1 = 0;
  // Offsets of the glyph box from the pen on the baseline, in baked pixels,
  // y down (yoff0 is negative above the baseline).
  float xoff0 = 0, yoff0 = 0, xoff1 = 0, yoff1 = 0;
  float advance = 0;
};

// A glyph placed by Font::layout.
struct GlyphQuad {
  Vec2 p0, p1;    // corners in baked pixels, y down from the first baseline
  Vec2 uv0, uv1;  // atlas coordinates; uv0.y is the glyph's top row
};

class Font {
 public:
  static constexpr float kBakePixels = 56.0f;
  static constexpr int kAtlasSize = 1024;

  // Loads and bakes a .ttf file. Returns nullptr and sets `error` when the
  // file is missing or is not a font.
  static std::shared_ptr<Font> load(const std::string& path, std::string* error = nullptr);
  // The regular face of the game (Fonts::regular), shared; nullptr, with a
  // log line, when no face is installed.
  static std::shared_ptr<Font> defaultFont();

  // Metrics at a pixel size.
  float ascent(float size) const { return ascent_ * size / kBakePixels; }
  float descent(float size) const { return descent_ * size / kBakePixels; }  // negative
  float lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size / kBakePixels; }
  float advance(char32_t c, float size) const;
  float kerning(char32_t a, char32_t b, float size) const;
  // Width of one line of text (no line breaks are looked at).
  float lineWidth(std::u32string_view text, float size) const;

  // The glyph of a code point; unknown ones fall back to '?'.
  const Glyph& glyph(char32_t c) const;
  bool hasGlyph(char32_t c) const { return glyphs_.count(c) != 0; }

  // Quads of the text's glyphs at the baked size, the pen starting at
  // (0, 0) on the first baseline; '\n' starts a new line. `size` gets the
  // text's box (widest line, all lines).
  std::vector<GlyphQuad> layout(std::string_view utf8, Vec2* size = nullptr) const;

  // The atlas: one coverage byte per texel, rows from the top.
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  int atlasSize() const { return kAtlasSize; }
  // The atlas as a white picture whose alpha is the coverage.
  Image atlasImage() const;
  // The atlas texture for the scene's text (mipmapped, clamped), made on
  // first use.
  const TexturePtr& texture() const;

 private:
  Font() = default;
  std::vector<unsigned char> ttf_;
  std::vector<std::uint8_t> atlas_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::shared_ptr<void> info_;  // stbtt_fontinfo, kept for kerning
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float kernScale_ = 1;
  mutable TexturePtr texture_;
};

using FontPtr = std::shared_ptr<Font>;

// The two faces of the game (DejaVu Sans and its bold), loaded on first use
// from the system's fonts and shared by the UI and the scene. A missing face
// falls back to the other; when both are missing text is not drawn (and
// measures as empty).
class Fonts {
 public:
  static const Font* regular();
  static const Font* bold();
  static const Font* get(bool boldFace) { return boldFace ? bold() : regular(); }
  static FontPtr shared(bool boldFace);
  // Where the faces are looked for; tests may point it elsewhere.
  static void setPaths(std::string regularPath, std::string boldPath);
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace sl
