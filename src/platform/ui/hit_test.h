#pragma once
// Which control the pointer hits. Candidates are listed in draw order (later
// ones are drawn on top). The top-most candidate that catches the pointer
// and contains the point wins; it hands the pointer to its control (a
// button or slider at or above it in the tree), or to nobody, so a panel
// in front of a button keeps the button from being clicked through it.
#include <vector>

#include "platform/ui/geometry.h"

namespace sl::ui {

struct HitCandidate {
  Rect rect;                  // canvas units
  bool catchesPointer = true;  // an image's or label's raycast target flag
  int control = -1;           // the control that takes the pointer, -1 none
};

// Index of the hit candidate, or -1.
int pickCandidate(const std::vector<HitCandidate>& drawOrder, Vec2 point);
// The control that the pointer reaches at `point`, or -1.
int pickControl(const std::vector<HitCandidate>& drawOrder, Vec2 point);

}  // namespace sl::ui
