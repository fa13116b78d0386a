#pragma once
// Small UI helpers:
// - HeightAndWidthMatcher: once, as soon as it has an image, keeps the
//   image's aspect and makes its rectangle as wide as its parent is high
//   (a square icon in a bar of any height); later changes are not followed;
// - ImageUpdateHandler: 0.7 s after its first frame makes `normalImages`
//   refer to the image `changeImges` refers to.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class HeightAndWidthMatcher : public sl::Behaviour {
 public:
  sl::Ref<sl::ui::Image> _image;
  bool isSetted = false;

  void onFrame() override;
  static void describe(sl::TypeBuilder<HeightAndWidthMatcher>& t);
};

class ImageUpdateHandler : public sl::Behaviour {
 public:
  sl::Ref<sl::ui::Image> normalImages;
  sl::Ref<sl::ui::Image> changeImges;

  void onFirstFrame() override;
  void ChangeImage();
  static void describe(sl::TypeBuilder<ImageUpdateHandler>& t);
};
