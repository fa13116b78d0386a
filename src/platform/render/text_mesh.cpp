#include "platform/render/text_mesh.h"

namespace sl {

MeshData buildTextMesh(const Font& font, const std::string& text, const TextMeshOptions& o) {
  MeshData m;
  Vec2 size;
  std::vector<GlyphQuad> quads = font.layout(text, &size);
  const float lineHeight = font.lineHeight(Font::kBakePixels);
  if (quads.empty() || lineHeight <= 0) return m;
  // Pixels of the baked font to world units: one line is fontSize * characterSize.
  float k = o.fontSize * o.characterSize / lineHeight;
  int a = static_cast<int>(o.anchor);
  int col = a % 3, row = a / 3;
  // Pen space: x right, y down from the first baseline; the text box runs
  // from -ascent to size.y - ascent.
  float left = col == 0 ? 0 : col == 1 ? size.x * 0.5f : size.x;
  float top = -font.ascent(Font::kBakePixels);
  float boxY = row == 0 ? top : row == 1 ? top + size.y * 0.5f : top + size.y;
  for (const auto& q : quads) {
    auto at = [&](float px, float py) { return Vec3{(px - left) * k, (boxY - py) * k, 0}; };
    Vertex v[4];
    v[0].position = at(q.p0.x, q.p1.y); v[0].uv = {q.uv0.x, q.uv1.y};
    v[1].position = at(q.p1.x, q.p1.y); v[1].uv = {q.uv1.x, q.uv1.y};
    v[2].position = at(q.p1.x, q.p0.y); v[2].uv = {q.uv1.x, q.uv0.y};
    v[3].position = at(q.p0.x, q.p0.y); v[3].uv = {q.uv0.x, q.uv0.y};
    for (auto& x : v) x.color = o.color;
    m.addQuad(v[0], v[1], v[2], v[3], {0, 0, -1});
  }
  return m;
}

}  // namespace sl
