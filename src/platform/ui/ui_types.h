#pragma once

namespace sl::ui {

// Registers the UI component types (Canvas, UiRect, Text, Image, RawImage,
// Button, Slider, BackAction) in the global type registry. Safe to call
// more than once.
void registerUiTypes();

}  // namespace sl::ui
