#pragma once
// The plain state of buttons and sliders, apart from any scene object.
#include "platform/core/math.h"

namespace sl::ui {

// How a control looks: normal, under the pointer, held down, not interactable.
enum class ControlLook { Normal, Hover, Pressed, Disabled };

struct ControlColors {
  Color normal{1, 1, 1, 1};
  Color hover{0.92f, 0.92f, 0.92f, 1};
  Color pressed{0.75f, 0.75f, 0.75f, 1};
  Color disabled{0.6f, 0.6f, 0.6f, 0.6f};
  Color forLook(ControlLook look) const;
};

ControlLook lookOf(bool interactable, bool hovered, bool pressed);

// Colours multiply channel by channel (a tint over a base colour).
Color tint(Color base, Color by);

// A slider's value range. The value is kept inside [min, max] (the bounds
// may be given either way round), rounded with wholeNumbers.
struct SliderRange {
  float min = 0, max = 1;
  bool wholeNumbers = false;

  float clampValue(float v) const;
  float normalized(float v) const;       // 0..1 of the clamped value
  float fromNormalized(float t) const;  // t clamped to 0..1
};

}  // namespace sl::ui
