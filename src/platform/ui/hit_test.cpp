/*
 * Scans the draw list backwards, so the first match is the top-most one, and maps it to its
 * control.
 */
#include "platform/ui/hit_test.h"

namespace sl::ui {

int pickCandidate(const std::vector<HitCandidate>& drawOrder, Vec2 point) {
  // The signed index starts at -1 for an empty list.
  for (int i = static_cast<int>(drawOrder.size()) - 1; i >= 0; --i) {
    const HitCandidate& c = drawOrder[static_cast<std::size_t>(i)];
    if (c.catchesPointer && c.rect.w > 0 && c.rect.h > 0 && c.rect.contains(point)) return i;
  }
  return -1;
}

int pickControl(const std::vector<HitCandidate>& drawOrder, Vec2 point) {
  const int i = pickCandidate(drawOrder, point);
  return i < 0 ? -1 : drawOrder[static_cast<std::size_t>(i)].control;
}

}  // namespace sl::ui
