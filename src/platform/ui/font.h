#pragma once
// A TrueType font baked once into a one-channel glyph atlas (stb_truetype),
// with metrics scaled to any pixel size. The atlas is plain memory here; the
// painter uploads it when it first draws text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sl::ui {

struct Glyph {
  // Atlas rectangle in texels (top-left origin).
  int ax0 = 0, ay0 = 0, ax1 = 0, ay1 = 0;
  // Offsets of the glyph box from the pen on the baseline, in baked pixels,
  // y down (yoff0 is negative above the baseline).
  float xoff0 = 0, yoff0 = 0, xoff1 = 0, yoff1 = 0;
  float advance = 0;
};

class Font {
 public:
  static constexpr float kBakePixels = 56.0f;
  static constexpr int kAtlasSize = 1024;

  // Loads and bakes a .ttf file. Returns nullptr and sets `error` when the
  // file is missing or is not a font.
  static std::unique_ptr<Font> load(const std::string& path, std::string* error = nullptr);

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

  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  int atlasSize() const { return kAtlasSize; }
  // Bumped if the atlas pixels ever change (the painter re-uploads).
  unsigned atlasVersion() const { return 1; }

 private:
  Font() = default;
  std::vector<unsigned char> ttf_;
  std::vector<std::uint8_t> atlas_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::shared_ptr<void> info_;  // stbtt_fontinfo, kept for kerning
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float kernScale_ = 1;
};

// The two faces of the UI, loaded on first use from the system's fonts.
// A missing face falls back to the other; when both are missing text is not
// drawn (and measures as empty).
class Fonts {
 public:
  static const Font* regular();
  static const Font* bold();
  static const Font* get(bool boldFace) { return boldFace ? bold() : regular(); }
  // Where the faces are looked for; tests may point it elsewhere.
  static void setPaths(std::string regularPath, std::string boldPath);
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace sl::ui
