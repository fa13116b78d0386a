#pragma once
// What a UI tree draws: labels, pictures and raw textures.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/ui/fill.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_codecs.h"

namespace sl::ui {

// A drawable with a colour; it catches the pointer when raycastTarget is on.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // The colour it is drawn in: its own, tinted by the look of the control
  // that uses it (normal, hover, pressed, disabled).
  Color drawColor() const;
  void setLookTint(Color c) { lookTint_ = c; }

 private:
  Color lookTint_{1, 1, 1, 1};
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 24;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1.0f;

  void setText(std::string s) { text = std::move(s); }
  TextStyle style() const { return {fontSize, alignment, wrap, lineSpacing}; }
  static void describe(TypeBuilder<Text>& t);
};

class Image : public Graphic {
 public:
  // A picture file under the content folder ("ui/heart.png"); empty: plain colour.
  std::string spritePath;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v) { fillAmount_ = clampFill(v); }

  // The sprite shown: one set in code, else the picture of spritePath
  // (loaded on first use; a bad path logs an error once and shows none).
  std::shared_ptr<Sprite> sprite();
  void setSprite(std::shared_ptr<Sprite> s);
  bool hasSprite() { return sprite() != nullptr; }

  static void describe(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1;
  std::shared_ptr<Sprite> sprite_;
  std::string loadedPath_;
  bool codeSprite_ = false;
};

// A texture shown whole (downloads, render targets).
class RawImage : public Graphic {
 public:
  std::string texturePath;  // a picture file under the content folder
  std::shared_ptr<Texture> texture();
  void setTexture(std::shared_ptr<Texture> t);
  static void describe(TypeBuilder<RawImage>& t);

 private:
  std::shared_ptr<Texture> texture_;
  std::string loadedPath_;
  bool codeTexture_ = false;
};

// Pictures under the content folder, decoded once and shared.
std::shared_ptr<Texture> contentPicture(const std::string& path, std::string* error = nullptr);

}  // namespace sl::ui
