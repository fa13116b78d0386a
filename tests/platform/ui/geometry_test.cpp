/*
 * Checks the layout arithmetic of the UI: placing a rectangle in its parent, choosing the canvas
 * scale for a window, converting between canvas and screen, and fitting an aspect ratio. Canvas y
 * grows upwards and screen y downwards, so the conversions have to flip it.
 */
#include <gtest/gtest.h>

#include "platform/ui/geometry.h"

namespace sl::ui {
namespace {

void expectRect(const Rect& got, const Rect& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.w, want.w);
  EXPECT_FLOAT_EQ(got.h, want.h);
}

struct PlaceCase {
  const char* what;
  RectPlacement p;
  Rect want;
};

TEST(RectPlacement, PlacesInParentByAnchorsPivotPositionAndSize) {
  const Rect parent{100, 50, 400, 200};
  // Size is added to the span between the anchors, so -20 on a stretched 400 gives 380. For the
  // top right case the anchor is (500, 250), the offset moves it to (495, 245), and the pivot
  // takes off the full 60 x 30, leaving (435, 215).
  const PlaceCase cases[] = {
      {"centred fixed size", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}}, {250, 130, 100, 40}},
      {"centred, moved", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 40}}, {260, 110, 100, 40}},
      {"stretched fills", RectPlacement::stretch(), parent},
      {"stretched, inset 10 each side", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, {110, 60, 380, 180}},
      {"top right corner, pivot top right", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 30}}, {435, 215, 60, 30}},
      {"bottom strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 50}}, {100, 58, 400, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectRect(c.p.place(parent), c.want);
  }
}

TEST(CanvasScaling, BlendsWidthAndHeightRatios) {
  // At 1920 x 720 the ratios are 1.5 and 1. An even match gives their geometric mean, sqrt(1.5) =
  // 1.2247, not the average 1.25.
  struct Case { Vec2 screen; float match; float scale; } cases[] = {
      {{1280, 720}, 0.5f, 1.0f},   {{2560, 1440}, 0.5f, 2.0f}, {{640, 360}, 0.0f, 0.5f},
      {{1920, 720}, 0.0f, 1.5f},   {{1920, 720}, 1.0f, 1.0f},  {{1920, 720}, 0.5f, 1.2247449f},
      {{0, 720}, 0.5f, 1.0f},  // a window of no width keeps scale 1 instead of 0 or NaN
  };
  for (const auto& c : cases) {
    CanvasScaling s;
    s.match = c.match;
    EXPECT_NEAR(s.scaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  CanvasScaling s;
  expectRect(s.canvasRect({2560, 1440}), {0, 0, 1280, 720});
}

TEST(ScreenSpace, FlipsYAndScalesBothWays) {
  // A 100x50 canvas rectangle at the bottom left, scale 2, window 1440 high.
  expectRect(canvasToScreen({0, 0, 100, 50}, 2, 1440), {0, 1340, 200, 100});
  // The way back: x is 200 / 2 = 100, and y is (1440 - 1340) / 2 = 50, the rectangle's top edge.
  const Vec2 p = screenToCanvas({200, 1340}, 2, 1440);
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.y, 50);
}

TEST(FitAspect, KeepsAspectCentredInBox) {
  expectRect(fitAspect({0, 0, 200, 100}, 1.0f), {50, 0, 100, 100});
  expectRect(fitAspect({0, 0, 100, 200}, 2.0f), {0, 75, 100, 50});
  // An aspect of 0 has no shape to keep, so the whole box comes back.
  expectRect(fitAspect({0, 0, 100, 200}, 0.0f), {0, 0, 100, 200});
}

TEST(RectContains, SharedEdgeBelongsToOneRect) {
  const Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
  EXPECT_FALSE(left.contains({10, 5}));
  EXPECT_TRUE(right.contains({10, 5}));
}

}  // namespace
}  // namespace sl::ui
