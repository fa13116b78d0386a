/*
 * Bakes a TrueType face into a one-byte-per-texel atlas at a single size, then measures and lays
 * out text from the stored metrics, scaled by size / kBakePixels. Text passes through decodeUtf8,
 * then glyph() for each code point, then becomes quads in baked pixels. Below that, a shared set
 * holds the regular and bold faces, loaded on first request under a mutex and tried once each
 * until setPaths() clears them.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "platform/core/log.h"

namespace sl {

namespace {

// Code points baked into the atlas: printable ASCII, Latin-1 and a few
// symbols the game's labels use.
std::vector<std::pair<char32_t, char32_t>> bakedRanges() {
  // Both ends are included. U+FFFD is here because decodeUtf8 produces it for malformed bytes.
  return {{0x20, 0x7E},     {0xA0, 0xFF},     {0x2013, 0x2014}, {0x2018, 0x201D},
          {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x2190, 0x2193},
          {0x2605, 0x2606}, {0x2665, 0x2665}, {0x2713, 0x2717}, {0xFFFD, 0xFFFD}};
}

}  // namespace

std::shared_ptr<Font> Font::load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
    if (error) *error = why;
    return nullptr;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open font " + path);
  std::shared_ptr<Font> f(new Font());
  // The bytes stay in the Font because stbtt_fontinfo points into them and kerning() reads them
  // later; ttf_ must not change after this.
  f->ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto info = std::make_shared<stbtt_fontinfo>();
  if (f->ttf_.empty() || stbtt_GetNumberOfFonts(f->ttf_.data()) <= 0 ||
      !stbtt_InitFont(info.get(), f->ttf_.data(), stbtt_GetFontOffsetForIndex(f->ttf_.data(), 0)))
    return fail("not a TrueType font: " + path);

  // Makes the height from ascent to descent kBakePixels, so the metrics below are in baked pixels.
  const float scale = stbtt_ScaleForPixelHeight(info.get(), kBakePixels);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(info.get(), &asc, &desc, &gap);
  f->ascent_ = asc * scale;
  f->descent_ = desc * scale;
  f->lineGap_ = gap * scale;
  f->kernScale_ = scale;

  f->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pc;
  // The 2 is the gap in texels between glyphs, which keeps filtering from picking up a neighbour.
  if (!stbtt_PackBegin(&pc, f->atlas_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr))
    return fail("cannot start the glyph atlas for " + path);
  for (auto [lo, hi] : bakedRanges()) {
    const int n = static_cast<int>(hi - lo + 1);
    std::vector<stbtt_packedchar> chars(n);
    stbtt_pack_range range{};
    range.font_size = kBakePixels;
    range.first_unicode_codepoint_in_range = static_cast<int>(lo);
    range.num_chars = n;
    range.chardata_for_range = chars.data();
    stbtt_PackFontRanges(&pc, f->ttf_.data(), 0, &range, 1);
    for (int i = 0; i < n; ++i) {
      const char32_t cp = lo + static_cast<char32_t>(i);
      // Index 0 is the face's "missing" glyph. Leaving it out lets glyph() fall back to '?'; the
      // two spaces are exempt, so a blank never turns into a question mark.
      if (cp != 0x20 && cp != 0xA0 && stbtt_FindGlyphIndex(info.get(), static_cast<int>(cp)) == 0)
        continue;  // the face has no such glyph
      const stbtt_packedchar& c = chars[i];
      f->glyphs_[cp] = Glyph{c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance};
    }
  }
  stbtt_PackEnd(&pc);
  // glyph() dereferences the '?' entry without checking, so a font lacking it must not get out of
  // here.
  if (!f->glyphs_.count(U'?')) return fail("font has no basic glyphs: " + path);
  f->info_ = info;
  return f;
}

const Glyph& Font::glyph(char32_t c) const {
  auto it = glyphs_.find(c);
  if (it == glyphs_.end()) it = glyphs_.find(U'?');
  return it->second;
}

// An advance of 30 baked pixels becomes 15 at size 28, half of the baked 56.
float Font::advance(char32_t c, float size) const { return glyph(c).advance * size / kBakePixels; }

float Font::kerning(char32_t a, char32_t b, float size) const {
  auto* info = static_cast<const stbtt_fontinfo*>(info_.get());
  if (!info) return 0;
  const int k = stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b));
  // k is in the font's own units: kernScale_ takes it to baked pixels, the rest to the wanted
  // size.
  return k * kernScale_ * size / kBakePixels;
}

float Font::lineWidth(std::u32string_view text, float size) const {
  float w = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    w += advance(text[i], size);
    if (i + 1 < text.size()) w += kerning(text[i], text[i + 1], size);
  }
  return w;
}

std::vector<GlyphQuad> Font::layout(std::string_view utf8, Vec2* sizeOut) const {
  std::vector<GlyphQuad> out;
  const float inv = 1.0f / static_cast<float>(kAtlasSize);
  const float lineH = lineHeight(kBakePixels);
  float x = 0, y = 0, widest = 0;
  int lines = 1;
  const std::u32string text = decodeUtf8(utf8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // A line break draws nothing and gets no kerning on either side; the pen returns to x = 0, one
    // line lower.
    if (c == U'\n') {
      widest = std::max(widest, x);
      x = 0;
      y += lineH;
      ++lines;
      continue;
    }
    const Glyph& g = glyph(c);
    // A blank such as the space has an empty atlas box: it gets no quad but still moves the pen.
    if (g.ax1 > g.ax0 && g.ay1 > g.ay0)
      out.push_back({{x + g.xoff0, y + g.yoff0}, {x + g.xoff1, y + g.yoff1}, {g.ax0 * inv, g.ay0 * inv},
                     {g.ax1 * inv, g.ay1 * inv}});
    x += g.advance;
    if (i + 1 < text.size() && text[i + 1] != U'\n') x += kerning(c, text[i + 1], kBakePixels);
  }
  // The last line ends without a '\n', so its width is counted here.
  widest = std::max(widest, x);
  // The count starts at 1, so empty text is 0 wide and one line high, and a trailing '\n' adds a
  // line.
  if (sizeOut) *sizeOut = {widest, lines * lineH};
  return out;
}

Image Font::atlasImage() const {
  Image img(kAtlasSize, kAtlasSize);
  for (std::size_t i = 0; i < atlas_.size() && i * 4 + 3 < img.rgba.size(); ++i) {
    // White colour with coverage as alpha lets the text take any tint.
    img.rgba[i * 4 + 0] = img.rgba[i * 4 + 1] = img.rgba[i * 4 + 2] = 255;
    img.rgba[i * 4 + 3] = atlas_[i];
  }
  return img;
}

const TexturePtr& Font::texture() const {
  // Made here and not in load(), so a font that is only measured never creates a texture.
  if (!texture_) texture_ = Texture::fromImage(atlasImage(), TextureOptions{false, true, true, 1});
  return texture_;
}

namespace {
// The first of these that exists; the first one when none does.
std::string firstExisting(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (std::filesystem::exists(p)) return p;
  // Gives the load something to name in its error when no candidate exists.
  return *paths.begin();
}

struct FontSet {
  std::mutex m;
  std::string regularPath = firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                           "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                                           "/usr/share/fonts/TTF/DejaVuSans.ttf"});
  std::string boldPath = firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                                        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"});
  FontPtr regular, bold;
  bool triedRegular = false, triedBold = false;
};
FontSet& fontSet() {
  static FontSet s;
  return s;
}
const FontPtr& loadOnce(FontPtr& slot, bool& tried, const std::string& path) {
  if (!tried) {
    // Set before loading, so a missing file is read and logged once, not at every request for
    // text.
    tried = true;
    std::string error;
    slot = Font::load(path, &error);
    if (!slot) Log::error("Font not loaded, " + error);
  }
  return slot;
}
FontPtr face(bool boldFace) {
  FontSet& s = fontSet();
  std::lock_guard lock(s.m);
  // A missing face falls back to the other one.
  if (boldFace) {
    // With bold missing, the regular face is returned for bold requests too; null means that
    // neither loaded.
    if (const auto& f = loadOnce(s.bold, s.triedBold, s.boldPath)) return f;
    return loadOnce(s.regular, s.triedRegular, s.regularPath);
  }
  if (const auto& f = loadOnce(s.regular, s.triedRegular, s.regularPath)) return f;
  return loadOnce(s.bold, s.triedBold, s.boldPath);
}
}  // namespace

// The raw pointers of regular() and bold() are kept alive by the set only until setPaths() resets
// it; shared() returns a share of the ownership instead.
const Font* Fonts::regular() { return face(false).get(); }
const Font* Fonts::bold() { return face(true).get(); }
FontPtr Fonts::shared(bool boldFace) { return face(boldFace); }

std::shared_ptr<Font> Font::defaultFont() {
  FontPtr f = face(false);
  if (!f) Log::error("DejaVu Sans is not installed; text is not drawn");
  return f;
}

void Fonts::setPaths(std::string regularPath, std::string boldPath) {
  FontSet& s = fontSet();
  std::lock_guard lock(s.m);
  s.regularPath = std::move(regularPath);
  s.boldPath = std::move(boldPath);
  // Dropping the fonts and the tried flags together makes the next request load from the new
  // paths. Fonts still held through shared() live on.
  s.regular.reset();
  s.bold.reset();
  s.triedRegular = s.triedBold = false;
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte (0x80 to 0xBF) gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Strips the length bits. For 0xC3 0xA9 the mask is 0x1F, leaving 3; the loop then makes (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Also refuses code points written longer than needed, surrogates and values past U+10FFFF.
    // Only one byte is skipped, so decoding resumes at the next: 0xC0 0x80 yields two U+FFFD.
    if (!ok || (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace sl
