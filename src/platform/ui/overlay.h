#pragma once
// The drawing pass: full-screen (or any window-rectangle) textured quads
// drawn at once, on top of the scene and the UI. Behaviours call this from
// their drawing-pass step, e.g. a fade stretching a 1 x 1 texture over
// (0, 0, screenWidth(), screenHeight()).
#include <cstddef>

#include "platform/core/math.h"
#include "platform/ui/geometry.h"
#include "platform/ui/sprite.h"

namespace sl::ui {

class Overlay {
 public:
  // Draws `texture` over a window rectangle (pixels, origin top left),
  // tinted. False when nothing can draw (no GL context, as in headless runs
  // without a screenshot); the request still counts.
  static bool drawTexture(const Rect& screenRect, Texture& texture, Color tint = Color::white());
  // The same for a GL texture made elsewhere (the 3D renderer's textures:
  // pass their GL name).
  static bool drawGlTexture(const Rect& screenRect, unsigned glTexture, int width, int height,
                            Color tint = Color::white());
  // Window size in pixels (the reference canvas when no UI system runs).
  static int screenWidth();
  static int screenHeight();
  // Quads asked for since start.
  static std::size_t requests();
};

}  // namespace sl::ui
