#pragma once
// A picture the UI can draw: pixels in memory (RGBA, or one alpha channel
// for the glyph atlas) and, once drawn with a GL context current, a GL
// texture. Changes to the pixels reach the GPU at the next draw after
// apply(). A texture can also wrap a GL texture made elsewhere (the 3D
// renderer's), which it then does not own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sl::ui {
struct Rect2i {
  int x = 0, y = 0, w = 0, h = 0;
};
}  // namespace sl::ui

namespace sl::ui {

class Texture {
 public:
  enum class Format { Rgba8, Alpha8 };

  Texture(int width, int height, Color fill = Color::white(), Format format = Format::Rgba8);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Decodes a picture file (PNG, JPEG, ...). nullptr and `error` set when
  // the file is missing or cannot be decoded.
  static std::shared_ptr<Texture> fromFile(const std::string& path, std::string* error = nullptr);
  // Decodes picture bytes, such as a download.
  static std::shared_ptr<Texture> fromBytes(const std::uint8_t* data, std::size_t size,
                                            std::string* error = nullptr);
  static std::shared_ptr<Texture> fromAlpha(int width, int height, const std::uint8_t* alpha);
  // Shows a GL texture owned by someone else; `owner` (e.g. the renderer's
  // texture) is kept alive as long as this is.
  static std::shared_ptr<Texture> wrapGl(unsigned glName, int width, int height,
                                         std::shared_ptr<const void> owner = {});

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }

  // Pixel rows from the top of the picture. Out-of-range reads are clear,
  // writes are ignored.
  void setPixel(int x, int y, Color c);
  Color pixel(int x, int y) const;
  void fill(Color c);
  // Marks the pixels for upload at the next draw.
  void apply() { ++version_; }

  // The GL texture, created or refreshed as needed. Needs a current GL
  // context; returns 0 when there is nothing to show.
  unsigned glName();

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  Texture() = default;
  int width_ = 0, height_ = 0;
  Format format_ = Format::Rgba8;
  std::vector<std::uint8_t> pixels_;
  unsigned gl_ = 0;
  bool owned_ = true;
  std::shared_ptr<const void> owner_;
  unsigned version_ = 1, uploaded_ = 0;
  unsigned long long glGeneration_ = 0;
};

// A part of a texture shown by an image: a rectangle in texture pixels
// (from the top-left), a pivot and pixels per unit, as pictures made from
// downloads are described.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect2i rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> t, Vec2 pivot = {0.5f, 0.5f},
                                       float pixelsPerUnit = 100);
  float aspect() const { return rect.h > 0 ? static_cast<float>(rect.w) / static_cast<float>(rect.h) : 1.0f; }
};

// Which GL context the textures belong to. The painter starts a new
// generation when it is made and ends it when it goes, so textures never
// delete GL names of a context that is gone.
struct GlGeneration {
  static unsigned long long current();
  static void begin();
  static void end();
};

}  // namespace sl::ui
