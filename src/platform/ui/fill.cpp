/*
 * Builds the triangles for the filled part of an image. Straight fills cut the rectangle and its
 * texture rectangle by the same fraction, so the picture is uncovered and not squeezed; radial
 * fills sweep a fan around the centre.
 */
#include "platform/ui/fill.h"

#include <algorithm>
#include <cmath>

namespace sl::ui {

float clampFill(float amount) {
  if (std::isnan(amount)) return 0;
  return std::clamp(amount, 0.0f, 1.0f);
}

namespace {

void pushQuad(std::vector<UiVertex>& out, const Rect& r, const Rect& uv) {
  const UiVertex a{{r.x, r.y}, {uv.x, uv.y}}, b{{r.xMax(), r.y}, {uv.xMax(), uv.y}},
      c{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}}, d{{r.x, r.yMax()}, {uv.x, uv.yMax()}};
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Point on the border of the unit square [-1, 1]^2 in direction `angle`
// (radians, 0 = up, clockwise positive).
Vec2 squareBorder(float angle) {
  const float dx = std::sin(angle), dy = std::cos(angle);
  // Dividing by the larger component puts the point on the border: 45 degrees gives (1, 1). Sine
  // and cosine are never both zero, so neither is m.
  const float m = std::max(std::fabs(dx), std::fabs(dy));
  return {dx / m, dy / m};
}

}  // namespace

std::vector<UiVertex> fillTriangles(const Rect& rect, const Rect& uv, FillMethod method, int origin,
                                    float amount) {
  std::vector<UiVertex> out;
  const float f = method == FillMethod::None ? 1.0f : clampFill(amount);
  if (f <= 0 || rect.w <= 0 || rect.h <= 0) return out;
  switch (method) {
    case FillMethod::None:
      pushQuad(out, rect, uv);
      break;
    case FillMethod::Horizontal: {
      Rect r = rect, t = uv;
      r.w *= f;
      t.w *= f;
      // Anchors the cut at the far edge: a quarter of a 100 wide rectangle starts at 75.
      if (origin == 1) {
        r.x = rect.xMax() - r.w;
        t.x = uv.xMax() - t.w;
      }
      pushQuad(out, r, t);
      break;
    }
    case FillMethod::Vertical: {
      Rect r = rect, t = uv;
      r.h *= f;
      t.h *= f;
      if (origin == 1) {
        r.y = rect.yMax() - r.h;
        t.y = uv.yMax() - t.h;
      }
      pushQuad(out, r, t);
      break;
    }
    case FillMethod::Radial: {
      // A fan from the centre; corners of the sweep are added so the border
      // stays straight.
      const float sign = origin == 1 ? -1.0f : 1.0f;
      const float end = f * 2.0f * kPi;
      std::vector<float> angles{0.0f};
      // Only corners strictly before the end are added, so none appears twice. An amount of 0.5
      // ends at pi and gives the angles 0, 0.25, 0.75 and 1 pi, which make three triangles.
      for (float corner : {0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi})
        if (corner < end) angles.push_back(corner);
      angles.push_back(end);
      auto vertexAt = [&](Vec2 unit) {
        const float sx = (unit.x + 1) * 0.5f, sy = (unit.y + 1) * 0.5f;
        return UiVertex{{rect.x + rect.w * sx, rect.y + rect.h * sy}, {uv.x + uv.w * sx, uv.y + uv.h * sy}};
      };
      const UiVertex centre = vertexAt({0, 0});
      for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 a = squareBorder(angles[i]), b = squareBorder(angles[i + 1]);
        // Mirroring x turns the sweep counter-clockwise, which also reverses the winding of the
        // triangles.
        a.x *= sign;
        b.x *= sign;
        out.insert(out.end(), {centre, vertexAt(a), vertexAt(b)});
      }
      break;
    }
  }
  return out;
}

}  // namespace sl::ui
