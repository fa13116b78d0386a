#pragma once
// A surfaceless EGL context with a colour framebuffer, for pixel tests.
#include <cstdint>
#include <string>

#include "platform/core/math.h"

namespace sl::test {

class OffscreenGl {
 public:
  OffscreenGl(int width, int height);
  ~OffscreenGl();
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  void clear(Color c);
  // Pixel in window coordinates (origin top left), RGBA 0..255.
  void read(int x, int y, std::uint8_t out[4]) const;

 private:
  bool ok_ = false;
  std::string error_;
  int w_, h_;
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, colour_ = 0;
};

}  // namespace sl::test
