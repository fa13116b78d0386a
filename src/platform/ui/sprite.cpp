/*
 * Builds a sprite covering a whole texture; a null texture leaves the rectangle empty, so aspect()
 * gives 1.
 */
#include "platform/ui/sprite.h"

namespace sl::ui {

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> t, Vec2 pivot, float ppu) {
  auto s = std::make_shared<Sprite>();
  // The size is read before t is moved from.
  if (t) s->rect = {0, 0, t->width(), t->height()};
  s->texture = std::move(t);
  s->pivot = pivot;
  s->pixelsPerUnit = ppu;
  return s;
}

}  // namespace sl::ui
