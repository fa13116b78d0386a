/*
 * Decides what labels, images and raw textures show, and registers their fields and operations for
 * data and the console. An image or raw image shows either a picture handed over in code, which
 * wins, or one named by a path. The path is resolved lazily in the getter, which compares it with
 * the path it last tried, so a changed path takes effect at the next call. Loaded files go through
 * one cache shared by both classes.
 */
#include "platform/ui/graphic.h"

#include <map>

#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/control_models.h"

namespace sl::ui {

// The match is exact, including case. On an unknown name `out` is left untouched, so the caller's
// earlier value stays.
bool parseFillMethod(std::string_view name, FillMethod& out) {
  static const std::pair<const char*, FillMethod> names[] = {{"None", FillMethod::None},
                                                             {"Horizontal", FillMethod::Horizontal},
                                                             {"Vertical", FillMethod::Vertical},
                                                             {"Radial", FillMethod::Radial}};
  for (auto& [n, m] : names)
    if (name == n) {
      out = m;
      return true;
    }
  return false;
}

const char* fillMethodName(FillMethod m) {
  switch (m) {
    case FillMethod::Horizontal: return "Horizontal";
    case FillMethod::Vertical: return "Vertical";
    case FillMethod::Radial: return "Radial";
    case FillMethod::None: break;
  }
  return "None";
}

Color Graphic::drawColor() const { return tint(color, lookTint_); }

std::shared_ptr<Texture> contentPicture(const std::string& path, std::string* error) {
  // Weak pointers let the cache share a texture without keeping it alive: once its last user drops
  // it, the next request decodes the file again.
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  // Only files inside the content folder are read.
  const std::string full = contentPicturePath(path, error);
  if (full.empty()) return nullptr;
  // A path not seen before gets an empty entry here, whose lock() is null, so it falls through to
  // loading.
  if (auto hit = cache[full].lock()) return hit;
  std::string why;
  auto t = Texture::fromFile(full, TextureOptions::screen(), &why);
  // A failure is not remembered, so calling again retries the file; the getters below guard
  // against doing that on every call.
  if (t) cache[full] = t;
  else if (error) *error = why;
  return t;
}

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold)
      .field("wrap", &Text::wrap)
      .field("lineSpacing", &Text::lineSpacing)
      .field("raycastTarget", &Text::raycastTarget)
      .op("SetText", &Text::setText);
}

std::shared_ptr<Sprite> Image::sprite() {
  if (codeSprite_) return sprite_;
  if (spritePath != loadedPath_) {
    // Recorded before loading, so a bad path is tried and logged once instead of at each call.
    loadedPath_ = spritePath;
    sprite_.reset();
    if (!spritePath.empty()) {
      std::string err;
      if (auto t = contentPicture(spritePath, &err)) sprite_ = Sprite::whole(t);
      else Log::error("Image " + object().path() + ": " + err);
    }
  }
  return sprite_;
}

void Image::setSprite(std::shared_ptr<Sprite> s) {
  sprite_ = std::move(s);
  codeSprite_ = sprite_ != nullptr;
  // Null hands control back to the path. Both strings become empty and so equal, and nothing is
  // shown until a new spritePath is set.
  if (!codeSprite_) loadedPath_ = spritePath = "";
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("color", &Image::color)
      .field("sprite", &Image::spritePath)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("preserveAspect", &Image::preserveAspect)
      .field("raycastTarget", &Image::raycastTarget);
  // The fill amount goes through its setter, so data and the console are
  // clamped like code is.
  t.info().fields.push_back({"fillAmount",
                             [](void* s, const Json& j, LoadContext& ctx) {
                               float v = 0;
                               FieldCodec<float>::read(v, j, ctx);
                               static_cast<Image*>(s)->setFillAmount(v);
                             },
                             [](const void* s) { return Json(static_cast<const Image*>(s)->fillAmount()); }});
  t.op("SetFillAmount", &Image::setFillAmount);
}

std::shared_ptr<Texture> RawImage::texture() {
  if (codeTexture_) return texture_;
  if (texturePath != loadedPath_) {
    // As in Image::sprite(), noting the path first keeps a failed load from repeating.
    loadedPath_ = texturePath;
    texture_.reset();
    if (!texturePath.empty()) {
      std::string err;
      texture_ = contentPicture(texturePath, &err);
      if (!texture_) Log::error("RawImage " + object().path() + ": " + err);
    }
  }
  return texture_;
}

void RawImage::setTexture(std::shared_ptr<Texture> t) {
  texture_ = std::move(t);
  // While this flag is set, texturePath is ignored, even if it changes.
  codeTexture_ = texture_ != nullptr;
  if (!codeTexture_) loadedPath_ = texturePath = "";
}

void RawImage::describe(TypeBuilder<RawImage>& t) {
  t.field("color", &RawImage::color)
      .field("texture", &RawImage::texturePath)
      .field("raycastTarget", &RawImage::raycastTarget);
}

}  // namespace sl::ui
