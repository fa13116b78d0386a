#pragma once
// Headless rendering: an EGL context on Mesa's surfaceless platform (no X
// server needed) drawing into a framebuffer object of a fixed size.
#include <memory>
#include <string>

#include "platform/render/context.h"

namespace sl {

class OffscreenContext : public GraphicsContext {
 public:
  // Throws std::runtime_error with the failing step when no context can be made.
  OffscreenContext(int width, int height);
  ~OffscreenContext() override;
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Creates one, or returns nullptr and writes the reason to the log.
  static std::unique_ptr<OffscreenContext> tryCreate(int width, int height);

  void makeCurrent() override;
  void bindFramebuffer() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  void present() override {}
  bool visible() const override { return false; }
  // Changes the framebuffer size (sizes below 1 become 1).
  void resize(int width, int height);

 private:
  void createTargets();
  void destroyTargets();
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_, height_;
  unsigned generation_ = 0;
};

}  // namespace sl
