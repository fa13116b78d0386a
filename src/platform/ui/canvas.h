#pragma once
// The root of a UI tree and the rectangle component of its objects.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/ui/geometry.h"

namespace sl::ui {

// A UI tree drawn over the 3D scene, its reference canvas scaled to the
// window. Canvases draw in sortOrder (then tree order); a canvas inside
// another is part of the outer one.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  float match = 0.5f;  // 0 follows the width, 1 the height
  int sortOrder = 0;

  CanvasScaling scaling() const { return {referenceResolution, match}; }
  static void describe(TypeBuilder<Canvas>& t);
};

// Where an object of a UI tree sits in its parent's rectangle. An object
// under a canvas without one fills its parent.
class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};

  RectPlacement placement() const { return {anchorMin, anchorMax, pivot, position, size}; }
  void setPlacement(const RectPlacement& p);
  // The laid-out rectangle in canvas units (y up), for the current window.
  Rect rect() const;
  // The same in window pixels (y down).
  Rect screenRect() const;
  static void describe(TypeBuilder<UiRect>& t);
};

// The canvas an object belongs to (the outermost one above it), or nullptr.
Canvas* canvasOf(const Object& o);
// Canvas rectangle of any object of a UI tree (the whole canvas for the
// canvas object itself); an empty rectangle outside a canvas.
Rect layoutRectOf(const Object& o);

}  // namespace sl::ui
