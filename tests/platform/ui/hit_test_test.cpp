#include <gtest/gtest.h>

#include "platform/ui/hit_test.h"

namespace sl::ui {
namespace {

TEST(HitTest, TopMostCatchingCandidateDecides) {
  // Draw order: background panel (no control), button A, button B over A's
  // right half, a label over B that lets the pointer through, and a blocker
  // image in front of part of A.
  const std::vector<HitCandidate> order = {
      {{0, 0, 1000, 1000}, true, -1},   // 0 panel background
      {{100, 100, 200, 100}, true, 7},  // 1 button A (control 7)
      {{200, 100, 200, 100}, true, 8},  // 2 button B (control 8)
      {{200, 100, 200, 100}, false, 8}, // 3 B's label: does not catch
      {{100, 180, 50, 20}, true, -1},   // 4 blocker over A's top-left corner
  };
  struct Case { Vec2 p; int candidate; int control; } cases[] = {
      {{150, 150}, 1, 7},   // only A
      {{250, 150}, 2, 8},  // overlap of A and B: B is drawn later
      {{120, 190}, 4, -1},  // blocker in front of A
      {{50, 50}, 0, -1},    // panel only
      {{2000, 50}, -1, -1}, // outside everything
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pickCandidate(order, c.p), c.candidate) << c.p.x << "," << c.p.y;
    EXPECT_EQ(pickControl(order, c.p), c.control) << c.p.x << "," << c.p.y;
  }
}

TEST(HitTest, EmptyRectanglesNeverCatch) {
  const std::vector<HitCandidate> order = {{{0, 0, 100, 100}, true, 1}, {{0, 0, 0, 0}, true, 2}};
  EXPECT_EQ(pickControl(order, {0, 0}), 1);
}

}  // namespace
}  // namespace sl::ui
