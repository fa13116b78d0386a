/*
 * Copies the bound framebuffer into a picture, for screenshots, and reports which GL is running.
 * Apart from isSoftwareRasterizer, which only looks at a string, the functions here call GL and
 * need a current context on the calling thread.
 */
#include "platform/render/context.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/render/gl.h"

namespace sl {

Image GraphicsContext::readPixels() const {
  Image img(width(), height());
  if (img.empty()) return img;
  // Rows come without padding, so the data fills `raw` exactly. The setting stays in force
  // afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> raw(img.rgba.size());
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL rows start at the bottom; pictures start at the top.
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  for (int y = 0; y < img.height; ++y)
    std::memcpy(&img.rgba[y * row], &raw[(img.height - 1 - y) * row], row);
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // screenshots are opaque
  return img;
}

bool GraphicsContext::screenshot(const std::string& path) const { return writePng(readPixels(), path); }

std::string GraphicsContext::describeGl() {
  auto s = [](GLenum e) {
    // The string can be null, for example without a current context, and std::string must not be
    // built from null.
    const GLubyte* v = glGetString(e);
    return v ? std::string(reinterpret_cast<const char*>(v)) : std::string("?");
  };
  return "OpenGL " + s(GL_VERSION) + " on " + s(GL_RENDERER);
}

std::string GraphicsContext::rendererName() {
  const GLubyte* v = glGetString(GL_RENDERER);
  return v ? std::string(reinterpret_cast<const char*>(v)) : std::string();
}

bool isSoftwareRasterizer(const std::string& glRenderer) {
  std::string r;
  // tolower is undefined for negative values, hence the cast to unsigned char first.
  for (char c : glRenderer) r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace sl
