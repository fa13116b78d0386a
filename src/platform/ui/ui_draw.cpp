/*
 * Turns a text, picture or raw texture graphic into triangles for the painter. drawGraphic() drops
 * what cannot be seen and picks the routine by the graphic's type; each routine converts canvas
 * units, y up, to window pixels, y down, and passes on the graphic's draw colour.
 */
#include "platform/ui/ui_draw.h"

#include "platform/core/object.h"
#include "platform/ui/fill.h"
#include "platform/render/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/painter.h"
#include "platform/ui/text_layout.h"

namespace sl::ui {

namespace {

// With scale 2 and a window 720 high, canvas y 100 lands at 720 - 200 = 520.
PaintVertex toPaint(const UiVertex& v, Color c, float scale, float screenH) {
  // Canvas y up to window y down; texture v up to the painter's v down.
  return {v.pos.x * scale, screenH - v.pos.y * scale, v.uv.x, 1.0f - v.uv.y, c.r, c.g, c.b, c.a};
}

void drawText(Painter& p, Text& t, const Rect& rect, float scale, float screenH) {
  const Font* font = Fonts::get(t.bold);
  if (!font || t.text.empty()) return;
  const Color c = t.drawColor();
  const TextLayout layout = layoutText(*font, t.text, rect, t.style());
  std::vector<PaintVertex> v;
  v.reserve(layout.quads.size() * 6);
  for (const GlyphQuad& q : layout.quads) {
    const Rect s = canvasToScreen(q.rect, scale, screenH);
    // v0 is the glyph's top row and s.y the top edge in the window, so glyph coordinates need no
    // flip, unlike those in toPaint().
    const PaintVertex a{s.x, s.y, q.u0, q.v0, c.r, c.g, c.b, c.a};
    const PaintVertex b{s.xMax(), s.y, q.u1, q.v0, c.r, c.g, c.b, c.a};
    const PaintVertex d{s.xMax(), s.yMax(), q.u1, q.v1, c.r, c.g, c.b, c.a};
    const PaintVertex e{s.x, s.yMax(), q.u0, q.v1, c.r, c.g, c.b, c.a};
    // Two triangles share the diagonal a to d, six vertices a glyph, which matches the reserve
    // above.
    v.insert(v.end(), {a, b, d, a, d, e});
  }
  p.triangles(p.fontTexture(*font), v);
}

void drawImage(Painter& p, Image& img, const Rect& rect, float scale, float screenH) {
  const Color c = img.drawColor();
  auto sprite = img.sprite();
  Texture* tex = sprite ? sprite->texture.get() : nullptr;
  Rect uv{0, 0, 1, 1};
  Rect box = rect;
  if (sprite && tex && tex->width() > 0 && tex->height() > 0) {
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const auto& sr = sprite->rect;
    // Sprite rows count from the top but v runs up here, so the lower edge is measured from 1. In
    // a texture 200 high, y 50 and h 50 give v 0.5 and height 0.25.
    uv = {sr.x / tw, 1.0f - (sr.y + sr.h) / th, sr.w / tw, sr.h / th};
    if (img.preserveAspect) box = fitAspect(rect, sprite->aspect());
  }
  const auto tris = fillTriangles(box, uv, img.fillMethod, img.fillOrigin, img.fillAmount());
  std::vector<PaintVertex> v;
  v.reserve(tris.size());
  for (const UiVertex& u : tris) v.push_back(toPaint(u, c, scale, screenH));
  p.triangles(tex, v);
}

void drawRaw(Painter& p, RawImage& raw, const Rect& rect, float scale, float screenH) {
  auto tex = raw.texture();
  p.quad(canvasToScreen(rect, scale, screenH), tex.get(), raw.drawColor());
}

}  // namespace

void drawGraphic(Painter& p, Graphic& g, const Rect& rect, float scale, float screenH) {
  if (g.drawColor().a <= 0 || rect.w <= 0 || rect.h <= 0) return;
  if (auto* t = componentAs<Text>(&g)) drawText(p, *t, rect, scale, screenH);
  else if (auto* i = componentAs<Image>(&g)) drawImage(p, *i, rect, scale, screenH);
  else if (auto* r = componentAs<RawImage>(&g)) drawRaw(p, *r, rect, scale, screenH);
}

}  // namespace sl::ui
