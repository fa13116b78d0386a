/*
 * Does the arithmetic for placing rectangles in a parent, scaling the canvas to the window and
 * converting between y up and y down.
 */
#include "platform/ui/geometry.h"

#include <cmath>

namespace sl::ui {

Rect RectPlacement::place(const Rect& parent) const {
  const float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
  const float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
  const float w = (ax1 - ax0) + size.x;
  const float h = (ay1 - ay0) + size.y;
  const float px = ax0 + (ax1 - ax0) * pivot.x + position.x;
  const float py = ay0 + (ay1 - ay0) * pivot.y + position.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

float CanvasScaling::scaleFor(Vec2 screen) const {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float m = clamp01(match);
  const float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
  // Averaging logarithms makes opposite ratios cancel: at match 0.5, twice the width and half the
  // height give scale 1.
  return std::exp2(lerpf(lw, lh, m));
}

Rect CanvasScaling::canvasRect(Vec2 screen) const {
  const float s = scaleFor(screen);
  return {0, 0, screen.x / s, screen.y / s};
}

Rect canvasToScreen(const Rect& r, float scale, float screenHeight) {
  // The top edge becomes the origin: at scale 1 in a 720 high window, y 0 with height 100 becomes
  // 620.
  return {r.x * scale, screenHeight - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

Vec2 screenToCanvas(Vec2 p, float scale, float screenHeight) {
  if (scale <= 0) scale = 1;
  return {p.x / scale, (screenHeight - p.y) / scale};
}

Rect fitAspect(const Rect& box, float aspect) {
  if (aspect <= 0 || box.w <= 0 || box.h <= 0) return box;
  float w = box.w, h = box.w / aspect;
  // Full width is too tall, so height decides: aspect 1 in 200 x 100 gives 100 x 100.
  if (h > box.h) {
    h = box.h;
    w = box.h * aspect;
  }
  return {box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h};
}

}  // namespace sl::ui
