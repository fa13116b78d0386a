#pragma once
// An RGBA8 picture in memory, rows from the top. Screenshots read back from
// the framebuffer end up here; PNG files are written from here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sl {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  // (x, y) from the top-left corner; outside the picture reads as zero.
  Pixel pixel(int x, int y) const;
  void setPixel(int x, int y, Pixel p);
};

// Writes a PNG file. False, with a log line, when the file cannot be written.
bool writePng(const Image& image, const std::string& path);
// The PNG file of a picture, in memory (empty for an empty picture).
std::vector<std::uint8_t> encodePng(const Image& image);
// Decodes a picture (PNG, JPEG, ...) from a file or from bytes in memory.
// An empty image when it cannot be decoded; the reason goes to `error`
// when given, else to the log. A picture whose header claims more than
// kMaxPictureSide pixels a side or kMaxPicturePixels in all is refused before
// it is decoded: a few bytes of header can ask for gigabytes.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 8192LL * 8192;
Image decodeImageFile(const std::string& path, std::string* error = nullptr);
Image decodeImage(const std::uint8_t* bytes, std::size_t size, std::string* error = nullptr);

}  // namespace sl
