/*
 * Holds the rules for control colours and slider values as pure functions without shared state.
 */
#include "platform/ui/control_models.h"

#include <algorithm>
#include <cmath>

namespace sl::ui {

Color ControlColors::forLook(ControlLook look) const {
  switch (look) {
    case ControlLook::Hover: return hover;
    case ControlLook::Pressed: return pressed;
    case ControlLook::Disabled: return disabled;
    case ControlLook::Normal: break;
  }
  return normal;
}

ControlLook lookOf(bool interactable, bool hovered, bool pressed) {
  if (!interactable) return ControlLook::Disabled;
  if (pressed) return ControlLook::Pressed;
  if (hovered) return ControlLook::Hover;
  return ControlLook::Normal;
}

Color tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float SliderRange::clampValue(float v) const {
  const float lo = std::min(min, max), hi = std::max(min, max);
  // std::clamp would let a NaN through, since its comparisons are all false.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding can leave the range, so it is clamped again: 2.5 in 0..2.5 rounds to 3 and returns to
  // 2.5.
  if (wholeNumbers) v = std::clamp(std::round(v), lo, hi);
  return v;
}

float SliderRange::normalized(float v) const {
  if (max == min) return 0;
  // Reversed bounds work too: 7.5 from 10 to 0 gives 0.25.
  return clamp01((clampValue(v) - min) / (max - min));
}

float SliderRange::fromNormalized(float t) const {
  if (std::isnan(t)) t = 0;
  return clampValue(lerpf(min, max, clamp01(t)));
}

}  // namespace sl::ui
