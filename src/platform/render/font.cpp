#include "platform/render/font.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_truetype.h>

#include "platform/core/log.h"

namespace sl {

namespace {
constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;  // 32..255: ASCII and Latin-1
}  // namespace

std::vector<std::uint32_t> decodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    std::uint32_t cp = n == 0 ? c : c & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back('?');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(n) + 1;
  }
  return out;
}

Font::Font(const std::string& path, float pixelHeight) : pixelHeight_(pixelHeight) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("font file cannot be read: " + path);
  ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf_.empty() || !stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0)))
    throw std::runtime_error("not a TrueType font: " + path);
  float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = asc * scale;
  descent_ = desc * scale;
  lineHeight_ = (asc - desc + gap) * scale;

  bakedChars_.resize(sizeof(stbtt_bakedchar) * kCharCount);
  auto* chars = reinterpret_cast<stbtt_bakedchar*>(bakedChars_.data());
  int size = 512;
  std::vector<unsigned char> alpha;
  for (;; size *= 2) {
    if (size > 4096) throw std::runtime_error("font does not fit an atlas: " + path);
    alpha.assign(static_cast<std::size_t>(size) * size, 0);
    if (stbtt_BakeFontBitmap(ttf_.data(), 0, pixelHeight, alpha.data(), size, size, kFirstChar, kCharCount,
                             chars) > 0)
      break;
  }
  atlas_ = Image(size, size);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    atlas_.rgba[i * 4 + 0] = atlas_.rgba[i * 4 + 1] = atlas_.rgba[i * 4 + 2] = 255;
    atlas_.rgba[i * 4 + 3] = alpha[i];
  }
}

std::string Font::defaultFontPath() {
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/TTF/DejaVuSans.ttf"})
    if (std::filesystem::exists(p)) return p;
  return {};
}

std::shared_ptr<Font> Font::defaultFont(float pixelHeight) {
  std::string path = defaultFontPath();
  if (path.empty()) {
    Log::error("DejaVu Sans is not installed; text is not drawn");
    return nullptr;
  }
  try {
    return std::make_shared<Font>(path, pixelHeight);
  } catch (const std::exception& e) {
    Log::error(e.what());
    return nullptr;
  }
}

std::vector<GlyphQuad> Font::layout(const std::string& text, Vec2* sizeOut) const {
  const auto* chars = reinterpret_cast<const stbtt_bakedchar*>(bakedChars_.data());
  std::vector<GlyphQuad> out;
  float x = 0, y = 0, widest = 0;
  int lines = 1;
  for (std::uint32_t cp : decodeUtf8(text)) {
    if (cp == '\n') {
      widest = std::max(widest, x);
      x = 0;
      y += lineHeight_;
      ++lines;
      continue;
    }
    if (cp < static_cast<std::uint32_t>(kFirstChar) || cp >= static_cast<std::uint32_t>(kFirstChar + kCharCount))
      cp = '?';
    stbtt_aligned_quad q;
    stbtt_GetBakedQuad(chars, atlas_.width, atlas_.height, static_cast<int>(cp) - kFirstChar, &x, &y, &q, 1);
    if (cp != ' ') out.push_back({{q.x0, q.y0}, {q.x1, q.y1}, {q.s0, q.t0}, {q.s1, q.t1}});
  }
  widest = std::max(widest, x);
  if (sizeOut) *sizeOut = {widest, lines * lineHeight_};
  return out;
}

float Font::measure(const std::string& text) const {
  Vec2 s;
  layout(text, &s);
  return s.x;
}

const TexturePtr& Font::texture() const {
  if (!texture_) texture_ = Texture::fromImage(atlas_, TextureOptions{false, true, true, 1});
  return texture_;
}

}  // namespace sl
