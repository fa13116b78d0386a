#pragma once
// A TrueType font baked into a texture atlas (printable ASCII and Latin-1),
// for 3D text meshes and screen labels.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"

namespace sl {

struct GlyphQuad {
  Vec2 p0, p1;    // corners in pixels at the baked size, y down from the baseline
  Vec2 uv0, uv1;
};

class Font {
 public:
  // Bakes `pixelHeight` glyphs from a .ttf file. Throws std::runtime_error when
  // the file cannot be read or baked.
  Font(const std::string& ttfPath, float pixelHeight = 48);
  // DejaVu Sans from the system's fonts; nullptr (and a log line) when missing.
  static std::shared_ptr<Font> defaultFont(float pixelHeight = 48);
  static std::string defaultFontPath();

  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative
  float lineHeight() const { return lineHeight_; }
  // Quads of the text's glyphs starting at the pen (0, 0); '\n' starts a new line.
  std::vector<GlyphQuad> layout(const std::string& utf8, Vec2* size = nullptr) const;
  // Width of one line in pixels at the baked size.
  float measure(const std::string& utf8) const;
  const Image& atlasImage() const { return atlas_; }
  // The GPU atlas, made on first use (needs a current GL context).
  const TexturePtr& texture() const;

 private:
  std::vector<unsigned char> ttf_;
  std::vector<unsigned char> bakedChars_;  // stbtt_bakedchar[224], kept opaque here
  Image atlas_;
  mutable TexturePtr texture_;
  float pixelHeight_;
  float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

using FontPtr = std::shared_ptr<Font>;

// Decodes UTF-8 into code points; bad bytes become '?'.
std::vector<std::uint32_t> decodeUtf8(const std::string& s);

}  // namespace sl
