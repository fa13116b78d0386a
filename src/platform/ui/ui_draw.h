#pragma once
// Turns one graphic into painter triangles.
#include "platform/ui/geometry.h"

namespace sl::ui {
class Graphic;
class Painter;
// `rect` in canvas units; `scale` canvas to window; window height for the flip.
void drawGraphic(Painter& painter, Graphic& g, const Rect& rect, float scale, float screenHeight);
}  // namespace sl::ui
