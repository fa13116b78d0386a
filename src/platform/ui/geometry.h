#pragma once
// Rectangles of the UI and how a rectangle is placed inside its parent.
//
// Canvas space: units of the reference canvas (1280 x 720 by default), origin
// at the bottom left of the screen, y up. Anchors are fractions of the parent
// rectangle ((0, 0) its bottom left, (1, 1) its top right).
// Screen space: window pixels, origin at the top left, y down (what the
// window system reports for the pointer and what the painter draws in).
#include "platform/core/math.h"

namespace sl::ui {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
  constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Edges inclusive on the low side, exclusive on the high side, so two
  // rectangles that share an edge never both contain a point on it.
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool operator==(const Rect&) const = default;
};

// Where a rectangle sits in its parent. The anchors mark two points of the
// parent; `size` is added to the span between them (so with equal anchors it
// is the plain size, with stretched anchors it grows or shrinks the span);
// `position` moves the pivot away from the anchors' reference point.
struct RectPlacement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};

  Rect place(const Rect& parent) const;
  // Fills the parent exactly.
  static RectPlacement stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
};

// Scales a reference canvas to a window: the scale is a blend, in log space,
// of the width ratio (match 0) and the height ratio (match 1).
struct CanvasScaling {
  Vec2 reference{1280, 720};
  float match = 0.5f;

  float scaleFor(Vec2 screenPixels) const;
  // The canvas rectangle (canvas units) that covers the whole window.
  Rect canvasRect(Vec2 screenPixels) const;
};

// Canvas units (y up) to window pixels (y down) and back.
Rect canvasToScreen(const Rect& r, float scale, float screenHeight);
Vec2 screenToCanvas(Vec2 screenPoint, float scale, float screenHeight);

// The largest rectangle of the given aspect (width / height) centred in `box`.
Rect fitAspect(const Rect& box, float aspect);

}  // namespace sl::ui
