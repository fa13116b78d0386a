/*
 * Keeps a picture's pixels on the CPU and copies them into a GL texture only when its name is
 * asked for. Loading and upload() end in apply(), which just sets dirty_; id(), which bind() goes
 * through, then calls uploadNow() and configure() if the texture is dirty or its name comes from
 * another context generation. Textures made by wrapGl() bypass this and hand out the name they
 * were given.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/content_file.h"
#include "platform/render/gl.h"
#include "platform/render/gl_lifetime.h"

namespace sl {

// NaN becomes 0 first, since lround has no defined result for it. Rounding goes to the nearest
// step: 0.5 gives 127.5, stored as 128, which getPixel() returns as about 0.502.
static std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(clamp01(std::isnan(v) ? 0.0f : v) * 255.0f));
}
static Pixel toPixel(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// width_ and height_ are declared before pixels_, so the image is built with sizes already raised
// to at least 1.
Texture::Texture(int width, int height, const TextureOptions& options)
    : width_(std::max(1, width)), height_(std::max(1, height)), options_(options), pixels_(width_, height_) {}

// Only a name made in the context that is still current is deleted; after a context change the
// same number could belong to another texture.
Texture::~Texture() {
  if (id_ && !foreign_ && generation_ != 0 && generation_ == gl_lifetime::current()) glDeleteTextures(1, &id_);
}

unsigned Texture::id() const {
  if (foreign_) return id_;
  if (gl_lifetime::current() == 0) return 0;  // no live context to upload to
  if (dirty_ || !id_ || generation_ != gl_lifetime::current()) uploadNow();
  return id_;
}

std::shared_ptr<Texture> Texture::wrapGl(unsigned glName, int width, int height, std::shared_ptr<const void> owner) {
  auto t = std::make_shared<Texture>(1, 1, TextureOptions::screen());
  t->pixels_ = Image();
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->id_ = glName;
  t->foreign_ = true;
  t->dirty_ = false;
  t->owner_ = std::move(owner);
  return t;
}

std::shared_ptr<Texture> Texture::fromImage(const Image& image, const TextureOptions& options) {
  // A picture that could not be decoded arrives here empty, which is how fromFile() and
  // fromBytes() come to return nullptr.
  if (image.empty()) return nullptr;
  auto t = std::make_shared<Texture>(image.width, image.height, options);
  t->upload(image);
  return t;
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& path, const TextureOptions& options,
                                           std::string* error) {
  return fromImage(decodeImageFile(path, error), options);
}

std::shared_ptr<Texture> Texture::fromBytes(const std::uint8_t* bytes, std::size_t size,
                                            const TextureOptions& options, std::string* error) {
  return fromImage(decodeImage(bytes, size, error), options);
}

std::shared_ptr<Texture> Texture::fromContent(const std::string& path, const TextureOptions& options,
                                              std::string* error) {
  std::string why;
  const std::string full = contentPicturePath(path, &why);
  if (full.empty()) {
    if (error) *error = why;
    else Log::error(why);
    return nullptr;
  }
  return fromFile(full, options, error);
}

std::string contentPicturePath(const std::string& path, std::string* error) {
  return contentFilePath(path, "picture", error);
}

std::shared_ptr<Texture> Texture::solid(Color c) {
  auto t = std::make_shared<Texture>(1, 1, TextureOptions{false, false, false, 1});
  t->setPixel(0, 0, c);
  t->apply();
  return t;
}

void Texture::bind(int unit) const {
  // The unit is selected before id() runs, because an upload there binds the texture to whichever
  // unit is active.
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, id());
}

void Texture::setPixel(int x, int y, Color c) { pixels_.setPixel(x, y, toPixel(c)); }

void Texture::fill(Color c) {
  const Pixel p = toPixel(c);
  for (int y = 0; y < pixels_.height; ++y)
    for (int x = 0; x < pixels_.width; ++x) pixels_.setPixel(x, y, p);
}

Color Texture::getPixel(int x, int y) const {
  Pixel p = pixels_.pixel(x, y);
  return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

void Texture::upload(const Image& image) {
  if (foreign_) {
    Log::error("Texture upload ignored: the texture belongs to another part of the engine");
    return;
  }
  if (image.empty()) {
    Log::error("Texture upload ignored: the picture is empty");
    return;
  }
  pixels_ = image;
  width_ = image.width;
  height_ = image.height;
  apply();
}

void Texture::apply() {
  if (!foreign_) dirty_ = true;
}

void Texture::uploadNow() const {
  if (!id_ || generation_ != gl_lifetime::current()) {
    // A name from a context that is gone is not ours to delete.
    id_ = 0;
    glGenTextures(1, &id_);
    generation_ = gl_lifetime::current();
  }
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.rgba.data());
  configure();
  dirty_ = false;
}

// Works on the texture bound by uploadNow() and must follow glTexImage2D, as glGenerateMipmap
// builds the smaller levels from level 0. Without mipmaps the minifying filter has to be a plain
// one: a mipmap filter would leave the texture incomplete.
void Texture::configure() const {
  GLint wrap = options_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = options_.smooth ? GL_LINEAR : GL_NEAREST;
  GLint min = options_.mipmaps ? (options_.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_gl_version() >= 46)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::max(1.0f, options_.anisotropy));
}

// Sampling settings reach GL only through configure(), so a change costs a full upload at the next
// id(); an equal value returns early to spare that.
void Texture::setAnisotropy(float a) {
  if (foreign_ || a == options_.anisotropy) return;
  options_.anisotropy = a;
  dirty_ = true;
}

}  // namespace sl
