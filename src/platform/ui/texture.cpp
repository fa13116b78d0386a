/*
 * Keeps a picture's pixels in memory and copies them into a GL texture when it is drawn. Edits
 * touch only the memory; apply() raises version_, and glName() uploads again once uploaded_ no
 * longer matches it. A file-wide generation number tells whether a GL name belongs to the context
 * now in use, which decides whether glName() must make a new texture and whether the destructor
 * may delete the old one. Wrapped textures skip all of this and hand back the name they were
 * given.
 */
#include "platform/ui/texture.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <stb_image.h>

namespace sl::ui {

namespace {
// 0 means no generation is running: nothing is uploaded or deleted then.
unsigned long long gGeneration = 0;
// Keeps counting across end(), so a number is not reused: begin, end, begin gives 1, 0, 2, and a
// texture stamped 1 is seen to be stale.
unsigned long long gCounter = 0;
// NaN is turned into 0 first because lround has no defined result for it. 0.5 gives lround(127.5),
// which is 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(std::isnan(v) ? 0 : v) * 255.0f)); }
}  // namespace

unsigned long long GlGeneration::current() { return gGeneration; }
void GlGeneration::begin() { gGeneration = ++gCounter; }
void GlGeneration::end() { gGeneration = 0; }

Texture::Texture(int width, int height, Color c, Format format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
  // The cast comes first so that the product is computed in size_t rather than int.
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * (format == Format::Rgba8 ? 4 : 1));
  fill(c);
}

Texture::~Texture() {
  // A name from an earlier generation is left alone, as the same number may now belong to a
  // different texture.
  if (gl_ && owned_ && glGeneration_ == gGeneration && gGeneration != 0) glDeleteTextures(1, &gl_);
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& path, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds, so the buffer fits the default Rgba8 format and n
  // goes unused.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = "cannot read picture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = w;
  t->height_ = h;
  t->pixels_.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return t;
}

std::shared_ptr<Texture> Texture::fromBytes(const std::uint8_t* bytes, std::size_t size, std::string* error) {
  int w = 0, h = 0, n = 0;
  stbi_uc* data = nullptr;
  // stb takes the length as an int; a larger size skips decoding and ends in the failure branch
  // below.
  if (bytes && size > 0 && size < 0x7fffffff)
    data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = std::string("cannot decode picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "no data");
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = w;
  t->height_ = h;
  t->pixels_.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return t;
}

std::shared_ptr<Texture> Texture::fromAlpha(int width, int height, const std::uint8_t* alpha) {
  auto t = std::make_shared<Texture>(width, height, Color::clear(), Format::Alpha8);
  // The caller's array must hold width * height bytes; with null the picture stays fully
  // transparent.
  if (alpha) std::copy(alpha, alpha + t->pixels_.size(), t->pixels_.begin());
  return t;
}

std::shared_ptr<Texture> Texture::wrapGl(unsigned glName, int width, int height,
                                         std::shared_ptr<const void> owner) {
  std::shared_ptr<Texture> t(new Texture());
  t->owner_ = std::move(owner);
  t->width_ = width;
  t->height_ = height;
  t->gl_ = glName;
  t->owned_ = false;
  return t;
}

void Texture::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
  // In a picture 10 wide, (3, 2) is pixel 23, which starts at byte 92 in RGBA.
  const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
  if (format_ == Format::Alpha8) {
    pixels_[i] = toByte(c.a);
    return;
  }
  std::uint8_t* p = &pixels_[i * 4];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::clear();
  const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
  // Reads as white with the stored alpha, just as the swizzle in glName() makes the GPU see it.
  if (format_ == Format::Alpha8) return {1, 1, 1, pixels_[i] / 255.0f};
  const std::uint8_t* p = &pixels_[i * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::fill(Color c) {
  if (format_ == Format::Alpha8) {
    std::fill(pixels_.begin(), pixels_.end(), toByte(c.a));
    return;
  }
  const std::uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
  for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) std::copy(px, px + 4, &pixels_[i]);
}

unsigned Texture::glName() {
  if (!owned_) return gl_;
  if (gGeneration == 0 || width_ <= 0 || height_ <= 0) return 0;
  if (gl_ && glGeneration_ != gGeneration) gl_ = 0;  // made in a context that is gone
  const bool fresh = gl_ == 0;
  if (fresh) {
    glGenTextures(1, &gl_);
    glGeneration_ = gGeneration;
  }
  glBindTexture(GL_TEXTURE_2D, gl_);
  if (fresh || uploaded_ != version_) {
    // Rows are packed without padding; GL's default alignment of 4 would misread one-byte pixels
    // in a picture 5 wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format_ == Format::Alpha8) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    // GL's default minifying filter expects mipmaps, and only level 0 is uploaded here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uploaded_ = version_;
  }
  return gl_;
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> t, Vec2 pivot, float ppu) {
  auto s = std::make_shared<Sprite>();
  // The size has to be read before t is moved from below. A null texture leaves the rectangle
  // empty, and aspect() then gives 1.
  if (t) s->rect = {0, 0, t->width(), t->height()};
  s->texture = std::move(t);
  s->pivot = pivot;
  s->pixelsPerUnit = ppu;
  return s;
}

}  // namespace sl::ui
