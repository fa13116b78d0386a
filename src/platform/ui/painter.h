#pragma once
// Draws 2D triangles in window pixels (origin top left, y down) over
// whatever is in the current framebuffer: UI widgets, text and full-screen
// overlay quads. Needs a current OpenGL 3.3 core context (a window or an
// offscreen context of the render kind) while it lives.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/ui/geometry.h"

namespace sl {
class Font;
}  // namespace sl

namespace sl::ui {

struct PaintVertex {
  float x, y;     // window pixels
  float u, v;     // texture coordinates, v 0 = the picture's top row
  float r, g, b, a;
};

class Painter {
 public:
  Painter();
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // False (with error()) when the shader could not be built.
  bool ok() const { return shader_ != nullptr; }
  const std::string& error() const { return error_; }

  // Starts drawing over a framebuffer of this size; end() flushes and puts
  // back the GL state the 3D renderer relies on.
  void begin(int width, int height);
  void end();
  bool drawing() const { return drawing_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // nullptr texture: plain colour.
  void triangles(Texture* texture, const std::vector<PaintVertex>& vertices);
  void quad(const Rect& screenRect, Texture* texture, Color color, const Rect& uv = {0, 0, 1, 1});

  // The atlas of a font as a texture (made on first use).
  Texture* fontTexture(const Font& font);
  // Draws what is batched now.
  void flush();

 private:
  std::unique_ptr<Shader> shader_;
  unsigned vao_ = 0, vbo_ = 0;
  std::string error_;
  bool drawing_ = false;
  int width_ = 0, height_ = 0;
  std::shared_ptr<Texture> white_;
  std::unordered_map<const Font*, std::shared_ptr<Texture>> fontTextures_;
  Texture* batchTexture_ = nullptr;
  std::vector<PaintVertex> batch_;
  // GL state saved by begin().
  bool wasDepth_ = false, wasCull_ = false, wasBlend_ = false, wasScissor_ = false;
  int prevProgram_ = 0, prevVao_ = 0, prevViewport_[4] = {0, 0, 0, 0};
  int prevBlendSrc_ = 0, prevBlendDst_ = 0, prevBlendSrcA_ = 0, prevBlendDstA_ = 0;
};

}  // namespace sl::ui
