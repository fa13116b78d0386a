#pragma once
// GPU textures: from picture files, from downloaded bytes, from pixels made
// in code (checker grounds, ramp stripes) and 1x1 textures whose one pixel
// is set and uploaded (screen fades).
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

  // nullptr, with a log line, when the picture cannot be read.
  static std::shared_ptr<Texture> fromFile(const std::string& path, const TextureOptions& options = {});
  static std::shared_ptr<Texture> fromBytes(const std::uint8_t* bytes, std::size_t size,
                                            const TextureOptions& options = {});
  static std::shared_ptr<Texture> fromImage(const Image& image, const TextureOptions& options = {});
  // A one-pixel texture of colour c (clamped, crisp).
  static std::shared_ptr<Texture> solid(Color c);

  int width() const { return width_; }
  int height() const { return height_; }
  // The GL name, uploading first when needed (needs a current context).
  unsigned id() const;
  void bind(int unit = 0) const;

  // CPU copy of the pixels: setPixel changes it, apply() marks it for upload.
  void setPixel(int x, int y, Color c);
  Color getPixel(int x, int y) const;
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
  int width_, height_;
  TextureOptions options_;
  Image pixels_;
};

using TexturePtr = std::shared_ptr<Texture>;

// Pictures made in code.
Image checkerImage(int size, int cells, Color a, Color b);
// Diagonal stripes of two colours, `stripes` pairs across the picture.
Image stripeImage(int size, int stripes, Color a, Color b);
// A grid: `line` colour lines on a `fill` background, `cells` per side.
Image gridImage(int size, int cells, Color fill, Color line, int lineWidth = 2);

}  // namespace sl
