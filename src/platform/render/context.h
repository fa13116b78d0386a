#pragma once
// A GL 3.3 core context and the framebuffer the renderer draws into: either
// a window's back buffer (Window) or an offscreen framebuffer (OffscreenContext).
#include <string>

#include "platform/render/image.h"

namespace sl {

class GraphicsContext {
 public:
  virtual ~GraphicsContext() = default;
  // Makes this context current on the calling thread.
  virtual void makeCurrent() = 0;
  // Binds the framebuffer the frame is drawn into.
  virtual void bindFramebuffer() = 0;
  // Size of that framebuffer in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Ends the frame: swaps a window's buffers; nothing for offscreen.
  virtual void present() = 0;
  // Whether frames are seen by anybody (false when headless).
  virtual bool visible() const = 0;

  // Reads the bound framebuffer back (call before present()).
  Image readPixels() const;
  // Reads back and writes a PNG; false, with a log line, on failure.
  bool screenshot(const std::string& path) const;
  // The GL version and renderer strings, for the log.
  static std::string describeGl();
  // The current context's GL_RENDERER string ("" when none is current).
  static std::string rendererName();
};

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU
// (Mesa's llvmpipe and softpipe, SwiftShader, the generic software one).
bool isSoftwareRasterizer(const std::string& glRenderer);

}  // namespace sl
