#pragma once
// Geometry of an image: the part of its rectangle that a fill amount shows,
// as triangles with texture coordinates.
#include <vector>

#include "platform/ui/geometry.h"

namespace sl::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial };

struct UiVertex {
  Vec2 pos;  // canvas units, y up
  Vec2 uv;   // texture coordinates, v up (0 = bottom row of the picture)
};

// Fill amounts are kept within 0..1; NaN reads as 0.
float clampFill(float amount);

// Triangles (three vertices each) covering the shown part of `rect`.
// `uv` is the picture's rectangle in texture coordinates (v up).
// origin: Horizontal 0 = from the left, 1 = from the right; Vertical 0 = from
// the bottom, 1 = from the top; Radial 0 = clockwise from the top, 1 =
// counter-clockwise from the top.
std::vector<UiVertex> fillTriangles(const Rect& rect, const Rect& uv, FillMethod method, int origin,
                                    float amount);

}  // namespace sl::ui
