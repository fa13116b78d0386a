/*
 * Holds two one-time UI adjustments. The matcher polls each frame until an image is found and then
 * latches isSetted; the update handler schedules its change by method name through invoke.
 */
#include "cameras/ui_helpers.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"

// ---- HeightAndWidthMatcher ----------------------------------------------------

void HeightAndWidthMatcher::onFrame() {
  if (isSetted) return;
  if (!_image) _image.reset(object().getComponent<sl::ui::Image>());
  sl::ui::Image* image = _image.get();
  if (!image) return;  // tried again next frame
  image->preserveAspect = true;
  if (sl::ui::UiRect* rect = image->object().getComponent<sl::ui::UiRect>()) {
    sl::Object* parent = image->object().parent();
    // Without a parent the width becomes 0.
    const float parentHeight = parent ? sl::ui::layoutRectOf(*parent).h : 0;
    // Under a parent 80 high, a size of 200 x 50 becomes 80 x 50.
    rect->size = {parentHeight, rect->size.y};
  }
  // Set even when the image has no UiRect, so the sizing is not tried again.
  isSetted = true;
}

void HeightAndWidthMatcher::describe(sl::TypeBuilder<HeightAndWidthMatcher>& t) {
  t.field("_image", &HeightAndWidthMatcher::_image).field("isSetted", &HeightAndWidthMatcher::isSetted);
}

// ---- ImageUpdateHandler -------------------------------------------------------

void ImageUpdateHandler::onFirstFrame() { invoke("ChangeImage", 0.7f); }

void ImageUpdateHandler::ChangeImage() { normalImages = changeImges; }

void ImageUpdateHandler::describe(sl::TypeBuilder<ImageUpdateHandler>& t) {
  t.field("normalImages", &ImageUpdateHandler::normalImages)
      .field("changeImges", &ImageUpdateHandler::changeImges)
      .op("ChangeImage", &ImageUpdateHandler::ChangeImage);
}
