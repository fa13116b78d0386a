/*
 * Works out where UI objects lie by walking their parents. The outermost canvas is found first,
 * then rectUnder climbs to it and places each rectangle inside its parent's on the way back.
 * Nothing is cached, so each query reflects the current fields and window size.
 */
#include "platform/ui/canvas.h"

#include "platform/core/object.h"
#include "platform/ui/ui_system.h"

namespace sl::ui {

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("match", &Canvas::match)
      .field("sortOrder", &Canvas::sortOrder);
}

void UiRect::describe(TypeBuilder<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin)
      .field("anchorMax", &UiRect::anchorMax)
      .field("pivot", &UiRect::pivot)
      .field("position", &UiRect::position)
      .field("size", &UiRect::size);
}

void UiRect::setPlacement(const RectPlacement& p) {
  anchorMin = p.anchorMin;
  anchorMax = p.anchorMax;
  pivot = p.pivot;
  position = p.position;
  size = p.size;
}

Canvas* canvasOf(const Object& o) {
  Canvas* found = nullptr;
  // Does not stop at the first canvas: a higher one overwrites it, so the outermost wins.
  for (const Object* p = &o; p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>()) found = c;
  return found;
}

namespace {
Vec2 currentScreen() {
  if (UiSystem* s = UiSystem::active()) return s->screenSize();
  // With no active UI system this equals the default reference, giving scale 1.
  return {1280, 720};
}

Rect rectUnder(const Object& o, const Canvas& canvas, Vec2 screen) {
  if (&o == &canvas.object() || !o.parent()) return canvas.scaling().canvasRect(screen);
  const Rect parent = rectUnder(*o.parent(), canvas, screen);
  if (o.getComponent<Canvas>()) return parent;  // an inner canvas fills its parent
  // A default UiRect in a 1280 x 720 parent lands at (590, 310), 100 x 100.
  if (auto* r = o.getComponent<UiRect>()) return r->placement().place(parent);
  return parent;
}
}  // namespace

Rect layoutRectOf(const Object& o) {
  const Canvas* c = canvasOf(o);
  if (!c) return {};
  return rectUnder(o, *c, currentScreen());
}

Rect UiRect::rect() const { return layoutRectOf(object()); }

Rect UiRect::screenRect() const {
  const Canvas* c = canvasOf(object());
  if (!c) return {};
  const Vec2 screen = currentScreen();
  return canvasToScreen(rect(), c->scaling().scaleFor(screen), screen.y);
}

}  // namespace sl::ui
