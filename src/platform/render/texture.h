#pragma once
// Textures for both the 3D renderer and the UI: from picture files, from
// downloaded bytes, from pixels made in code (glyph atlases, pictures inside
// model files), 1x1 textures whose one pixel is set and uploaded
// (screen fades), and wraps of GL textures made elsewhere.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/image.h"

namespace sl {

struct TextureOptions {
  bool repeat = true;     // wrap (true) or clamp at the edges
  bool smooth = true;     // linear filtering (false: nearest, crisp pixels)
  bool mipmaps = true;
  float anisotropy = 1;   // raised by the higher quality levels

  // Pictures shown whole on screen (UI images, overlays): clamped at the
  // edges, smooth, no mipmaps.
  static TextureOptions screen() { return {false, true, false, 1}; }
};

// The pixels live on the CPU; the GPU copy is made or refreshed when the
// texture is first bound after a change, so textures can be made (from
// downloads, in tests) without a GL context.
class Texture {
 public:
  // An empty texture of the given size (filled with transparent black).
  Texture(int width, int height, const TextureOptions& options = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // nullptr when the picture cannot be read: the reason goes to `error`
  // when given, else to the log.
  static std::shared_ptr<Texture> fromFile(const std::string& path, const TextureOptions& options = {},
                                           std::string* error = nullptr);
  static std::shared_ptr<Texture> fromBytes(const std::uint8_t* bytes, std::size_t size,
                                            const TextureOptions& options = {}, std::string* error = nullptr);
  // A picture file under the content folder: `path` relative to it (or
  // absolute but inside it); anything that leads outside is refused.
  static std::shared_ptr<Texture> fromContent(const std::string& path, const TextureOptions& options = {},
                                              std::string* error = nullptr);
  static std::shared_ptr<Texture> fromImage(const Image& image, const TextureOptions& options = {});
  // A one-pixel texture of colour c (clamped, crisp).
  static std::shared_ptr<Texture> solid(Color c);
  // Shows a GL texture owned by someone else (never uploaded or deleted
  // here); `owner` is kept alive as long as this is.
  static std::shared_ptr<Texture> wrapGl(unsigned glName, int width, int height,
                                         std::shared_ptr<const void> owner = {});

  int width() const { return width_; }
  int height() const { return height_; }
  // The GL name, uploading first when needed. 0 when there is no live GL
  // context (nothing can be shown then).
  unsigned id() const;
  void bind(int unit = 0) const;
  bool foreign() const { return foreign_; }

  // CPU copy of the pixels (rows from the top; out-of-range reads are
  // clear, writes ignored): setPixel and fill change it, apply() marks it
  // for upload at the next bind.
  void setPixel(int x, int y, Color c);
  Color getPixel(int x, int y) const;
  void fill(Color c);
  void apply();
  // Replaces size and pixels at once and uploads them.
  void upload(const Image& image);
  const Image& pixels() const { return pixels_; }
  void setAnisotropy(float a);

 private:
  void uploadNow() const;
  void configure() const;
  mutable unsigned id_ = 0;
  mutable unsigned generation_ = 0;
  mutable bool dirty_ = true;
  bool foreign_ = false;
  std::shared_ptr<const void> owner_;
  int width_, height_;
  TextureOptions options_;
  Image pixels_;
};

using TexturePtr = std::shared_ptr<Texture>;

// Where a content picture lives: the full path, or empty with the reason
// in `error` when `path` is empty or leads outside the content folder.
std::string contentPicturePath(const std::string& path, std::string* error = nullptr);

}  // namespace sl
