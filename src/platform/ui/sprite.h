#pragma once
// A part of a texture shown by a UI image.
#include <memory>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace sl::ui {

struct Rect2i {
  int x = 0, y = 0, w = 0, h = 0;
};

// A rectangle in texture pixels (from the top-left), a pivot and pixels per
// unit, as pictures made from downloads are described.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect2i rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> t, Vec2 pivot = {0.5f, 0.5f},
                                       float pixelsPerUnit = 100);
  float aspect() const { return rect.h > 0 ? static_cast<float>(rect.w) / static_cast<float>(rect.h) : 1.0f; }
};

}  // namespace sl::ui
