/*
 * Checks the arithmetic behind fills, sliders and control colours without drawing anything. Fill
 * tests take the triangle list that would be drawn and measure its area, edges and texture
 * coordinates. Slider and colour tests run tables of inputs against expected results, including
 * NaN, out-of-range values and a range of no width.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/ui/control_models.h"
#include "platform/ui/fill.h"

namespace sl::ui {
namespace {

// Takes the vertices three at a time as separate triangles and adds up their areas. Overlapping
// triangles would count twice, so a fill that covers a spot twice shows up as too large.
float area(const std::vector<UiVertex>& tris) {
  float a = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 p = tris[i].pos, q = tris[i + 1].pos, r = tris[i + 2].pos;
    // Half the cross product of two edges; (0,0), (200,0), (0,100) gives 200 * 100 / 2 = 10000.
    // The absolute value makes the winding order irrelevant.
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// NaN compares false with everything, so a plain pair of comparisons could let it through; it has
// to come out as 0.
TEST(Fill, AmountIsClampedToZeroOne) {
  struct Case { float in, out; } cases[] = {
      {-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 1}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(clampFill(c.in), c.out) << c.in;
}

TEST(Fill, ShownAreaFollowsAmountForEveryMethod) {
  const Rect r{10, 20, 200, 100};
  const Rect uv{0, 0, 1, 1};
  for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial}) {
    for (int origin : {0, 1}) {
      // A radial fill sweeps an angle, so its area follows the amount at
      // the eighths (the corners and edge middles) only.
      const std::vector<float> amounts = m == FillMethod::Radial
                                             ? std::vector<float>{-1, 0, 0.125f, 0.375f, 0.5f, 0.875f, 1, 2}
                                             : std::vector<float>{-1, 0, 0.1f, 0.3f, 0.5f, 0.8f, 1, 2};
      for (float f : amounts) {
        SCOPED_TRACE(testing::Message() << "method " << int(m) << " origin " << origin << " amount " << f);
        // The rectangle covers 20000, so an amount of 0.3 should show 6000, while -1 and 2 clamp
        // to nothing and to the whole.
        EXPECT_NEAR(area(fillTriangles(r, uv, m, origin, f)), r.w * r.h * clampFill(f), 0.5f);
      }
    }
  }
  // Without a fill method the whole rectangle shows whatever the amount.
  EXPECT_NEAR(area(fillTriangles(r, uv, FillMethod::None, 0, 0.2f)), r.w * r.h, 0.01f);
}

TEST(Fill, OriginDecidesWhichSideShows) {
  const Rect r{0, 0, 100, 100};
  auto minX = [](const std::vector<UiVertex>& v) {
    // Starts far outside the rectangle, so an empty triangle list fails the comparison instead of
    // passing as 0.
    float m = 1e9f;
    for (auto& x : v) m = std::min(m, x.pos.x);
    return m;
  };
  EXPECT_FLOAT_EQ(minX(fillTriangles(r, {0, 0, 1, 1}, FillMethod::Horizontal, 0, 0.25f)), 0);
  // A quarter of the 100 wide rectangle is 25, so from the far side it spans 75 to 100.
  EXPECT_FLOAT_EQ(minX(fillTriangles(r, {0, 0, 1, 1}, FillMethod::Horizontal, 1, 0.25f)), 75);
  // Texture coordinates follow the cut, so the picture is cropped, not squeezed.
  const auto h = fillTriangles(r, {0, 0, 1, 1}, FillMethod::Horizontal, 0, 0.25f);
  // At the cut, x = 25 must carry u = 0.25; a squeezed picture would have 1 there.
  for (auto& v : h) EXPECT_NEAR(v.uv.x, v.pos.x / 100.0f, 1e-6f);
  // A clockwise quarter from the top covers the top-right quadrant.
  for (auto& v : fillTriangles(r, {0, 0, 1, 1}, FillMethod::Radial, 0, 0.25f)) {
    EXPECT_GE(v.pos.x, 50 - 1e-3f);
    EXPECT_GE(v.pos.y, 50 - 1e-3f);
  }
}

TEST(Slider, ValueStaysInRange) {
  SliderRange r{0, 1, false};
  // The normalized value is taken after clamping and rounding: 3.4 in a whole-number range of 0 to
  // 10 becomes 3, hence 0.3 and not 0.34. The range 2 to 2 must give 0 rather than divide by its
  // zero width.
  struct Case { SliderRange range; float in, out, norm; } cases[] = {
      {{0, 1, false}, 0.25f, 0.25f, 0.25f},
      {{0, 1, false}, -3, 0, 0},
      {{0, 1, false}, 7, 1, 1},
      {{0, 1, false}, std::numeric_limits<float>::quiet_NaN(), 0, 0},
      {{0, 10, true}, 3.4f, 3, 0.3f},
      {{0, 10, true}, 3.6f, 4, 0.4f},
      {{-5, 5, false}, 0, 0, 0.5f},
      {{2, 2, false}, 9, 2, 0},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.range.clampValue(c.in), c.out) << c.in;
    EXPECT_FLOAT_EQ(c.range.normalized(c.in), c.norm) << c.in;
  }
  EXPECT_FLOAT_EQ(r.fromNormalized(0.75f), 0.75f);
  EXPECT_FLOAT_EQ(r.fromNormalized(1.5f), 1);
  EXPECT_FLOAT_EQ((SliderRange{0, 10, true}.fromNormalized(0.33f)), 3);
}

TEST(ControlLookTable, StatePicksColour) {
  ControlColors c;
  c.normal = {1, 0, 0, 1};
  c.hover = {0, 1, 0, 1};
  c.pressed = {0, 0, 1, 1};
  c.disabled = {0.5f, 0.5f, 0.5f, 0.5f};
  // Disabled wins over everything, then pressed, then hover. A pressed control keeps its pressed
  // colour even when the pointer is no longer over it.
  struct Case { bool interactable, hovered, pressed; Color want; } cases[] = {
      {true, false, false, c.normal}, {true, true, false, c.hover},     {true, true, true, c.pressed},
      {true, false, true, c.pressed}, {false, true, true, c.disabled},  {false, false, false, c.disabled}};
  for (const auto& k : cases)
    EXPECT_EQ(c.forLook(lookOf(k.interactable, k.hovered, k.pressed)), k.want)
        << k.interactable << k.hovered << k.pressed;
}

}  // namespace
}  // namespace sl::ui
