/*
 * Generates basic solids and flat shapes as MeshData, and joins parts into one mesh. Each builder
 * computes corners, texture coordinates and normals, and most leave the winding to addQuad and
 * addTriangle by passing the outward direction; the sphere shares its vertices and does that test
 * itself. Sizes are full extents except for radii, and shapes are centred on the origin apart from
 * the wedge, which stands on y = 0.
 */
#include "platform/render/mesh_builders.h"

#include <array>
#include <cmath>
#include <string>

namespace sl::meshes {

// The normal stays at the Vertex default, so callers either go through addQuad, which sets it, or
// assign it themselves.
static Vertex vert(Vec3 p, Vec2 uv, Color c) {
  Vertex v;
  v.position = p;
  v.uv = uv;
  v.color = c;
  return v;
}

MeshData box(Vec3 s, Color c) {
  MeshData m;
  Vec3 h = s * 0.5f;
  // Each face: four corners around its edge, uv in world units.
  struct Face { Vec3 n, u, v; float du, dv; };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, s.z, s.y},   {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, s.z, s.y},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, s.x, s.z},   {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, s.x, s.z},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, s.x, s.y},   {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, s.x, s.y},
  };
  // With s = (2, 4, 6) the +x face has its centre at (1, 0, 0) and half edges (0, 0, 3) and (0, 2,
  // 0), so its texture coordinates run to 6 by 4.
  for (const Face& f : faces) {
    Vec3 centre = scale(f.n, h);
    Vec3 du = scale(f.u, h), dv = scale(f.v, h);
    m.addQuad(vert(centre - du - dv, {0, 0}, c), vert(centre + du - dv, {f.du, 0}, c),
              vert(centre + du + dv, {f.du, f.dv}, c), vert(centre - du + dv, {0, f.dv}, c), f.n);
  }
  return m;
}

MeshData wedge(Vec3 s, Color c) {
  MeshData m;
  float hx = s.x * 0.5f, hz = s.z * 0.5f, y = s.y;
  Vec3 a{-hx, 0, -hz}, b{hx, 0, -hz}, cc{hx, 0, hz}, d{-hx, 0, hz};  // bottom
  Vec3 e{hx, y, hz}, f{-hx, y, hz};                                   // top back edge
  float slopeLen = std::sqrt(s.z * s.z + y * y);
  // At right angles to the slope, which climbs along (0, y, s.z). With s = (2, 3, 4) the slope is
  // 5 long and the normal is (0, 0.8, -0.6).
  Vec3 slopeN = Vec3{0, s.z, -y}.normalized();
  // Slope: uv v runs up the slope in metres so stripes keep their width.
  m.addQuad(vert(a, {0, 0}, c), vert(b, {s.x, 0}, c), vert(e, {s.x, slopeLen}, c), vert(f, {0, slopeLen}, c), slopeN);
  m.addQuad(vert(a, {0, 0}, c), vert(b, {s.x, 0}, c), vert(cc, {s.x, s.z}, c), vert(d, {0, s.z}, c), {0, -1, 0});
  m.addQuad(vert(d, {0, 0}, c), vert(cc, {s.x, 0}, c), vert(e, {s.x, y}, c), vert(f, {0, y}, c), {0, 0, 1});
  Vertex l1 = vert(a, {0, 0}, c), l2 = vert(d, {s.z, 0}, c), l3 = vert(f, {s.z, y}, c);
  // addTriangle uses its hint for the winding only and stores vertex normals as given, so they are
  // set here.
  l1.normal = l2.normal = l3.normal = {-1, 0, 0};
  m.addTriangle(l1, l2, l3, {-1, 0, 0});
  Vertex r1 = vert(b, {0, 0}, c), r2 = vert(cc, {s.z, 0}, c), r3 = vert(e, {s.z, y}, c);
  r1.normal = r2.normal = r3.normal = {1, 0, 0};
  m.addTriangle(r1, r2, r3, {1, 0, 0});
  return m;
}

static MeshData cylinderAlongY(float r, float hgt, int seg, Color c) {
  MeshData m;
  seg = std::max(3, seg);
  float hy = hgt * 0.5f;
  float circumference = 2 * kPi * r;
  for (int i = 0; i < seg; ++i) {
    float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
    Vec3 p0{std::sin(a0) * r, 0, std::cos(a0) * r}, p1{std::sin(a1) * r, 0, std::cos(a1) * r};
    Vec3 n0 = p0.normalized(), n1 = p1.normalized();
    // The last segment ends at the full circumference instead of wrapping to 0, which would
    // squeeze the whole texture backwards into it.
    float u0 = circumference * i / seg, u1 = circumference * (i + 1) / seg;
    Vertex v0 = vert(p0 + Vec3{0, -hy, 0}, {u0, 0}, c), v1 = vert(p1 + Vec3{0, -hy, 0}, {u1, 0}, c);
    Vertex v2 = vert(p1 + Vec3{0, hy, 0}, {u1, hgt}, c), v3 = vert(p0 + Vec3{0, hy, 0}, {u0, hgt}, c);
    v0.normal = v3.normal = n0;
    v1.normal = v2.normal = n1;
    // Serves only to choose the winding; the shading uses n0 and n1, which neighbouring segments
    // share, so the side looks round.
    Vec3 mid = ((n0 + n1) * 0.5f).normalized();
    m.addTriangle(v0, v1, v2, mid);
    m.addTriangle(v0, v2, v3, mid);
    // Caps.
    for (float side : {-1.0f, 1.0f}) {
      Vec3 up{0, side, 0};
      Vertex cc = vert({0, side * hy, 0}, {0.5f, 0.5f}, c);
      Vertex a = vert(p0 + up * hy, {0.5f + p0.x / (2 * r), 0.5f + p0.z / (2 * r)}, c);
      Vertex b = vert(p1 + up * hy, {0.5f + p1.x / (2 * r), 0.5f + p1.z / (2 * r)}, c);
      cc.normal = a.normal = b.normal = up;
      m.addTriangle(cc, a, b, up);
    }
  }
  return m;
}

MeshData cylinder(float radius, float height, int segments, Color color) {
  return cylinderAlongY(radius, height, segments, color);
}

MeshData cylinderX(float radius, float width, int segments, Color color) {
  MeshData out;
  // A quarter turn about z lays the y axis along x; append turns the normals with it.
  out.append(cylinderAlongY(radius, width, segments, color), Mat4::rotation(Quat::axisAngle({0, 0, 1}, 90)));
  return out;
}

MeshData sphere(float r, int seg, int rings, Color c) {
  MeshData m;
  seg = std::max(3, seg);
  rings = std::max(2, rings);
  for (int j = 0; j <= rings; ++j) {
    float v = static_cast<float>(j) / rings;
    float phi = v * kPi;
    // Runs to seg inclusive: the seam column is stored twice, with u = 0 and u = 1, so the texture
    // closes properly. With 8 segments and 4 rings that makes 9 * 5 = 45 vertices.
    for (int i = 0; i <= seg; ++i) {
      float u = static_cast<float>(i) / seg;
      float th = u * 2 * kPi;
      Vec3 n{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
      Vertex vx = vert(n * r, {u, v}, c);
      vx.normal = n;
      m.vertices.push_back(vx);
    }
  }
  auto idx = [&](int i, int j) { return static_cast<std::uint32_t>(j * (seg + 1) + i); };
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < seg; ++i) {
      std::uint32_t a = idx(i, j), b = idx(i + 1, j), cc = idx(i + 1, j + 1), d = idx(i, j + 1);
      for (auto tri : {std::array<std::uint32_t, 3>{a, b, cc}, std::array<std::uint32_t, 3>{a, cc, d}}) {
        Vec3 pa = m.vertices[tri[0]].position, pb = m.vertices[tri[1]].position, pc = m.vertices[tri[2]].position;
        Vec3 centre = (pa + pb + pc) / 3.0f;
        // In the top row a and b coincide, so a-b-cc has no area and its cross product gives no
        // direction to test.
        if (cross(pb - pa, pc - pa).sqrLength() < 1e-14f) continue;  // pole slivers
        // The sphere is centred on the origin, so a triangle's centre also serves as its outward
        // direction; the order is chosen as in addTriangle.
        if (dot(cross(pb - pa, pc - pa), centre) < 0)
          m.indices.insert(m.indices.end(), {tri[0], tri[1], tri[2]});
        else
          m.indices.insert(m.indices.end(), {tri[0], tri[2], tri[1]});
      }
    }
  return m;
}

MeshData plane(Vec2 s, float uvTile, Color c) {
  MeshData m;
  float hx = s.x * 0.5f, hz = s.y * 0.5f;
  // World units per texture repeat: a side of 10 with uvTile 2 repeats 5 times. Zero or less
  // counts as 1.
  float t = uvTile > 0 ? uvTile : 1;
  m.addQuad(vert({-hx, 0, -hz}, {0, 0}, c), vert({hx, 0, -hz}, {s.x / t, 0}, c),
            vert({hx, 0, hz}, {s.x / t, s.y / t}, c), vert({-hx, 0, hz}, {0, s.y / t}, c), {0, 1, 0});
  return m;
}

MeshData quad(Vec2 s, Color c) {
  MeshData m;
  float hx = s.x * 0.5f, hy = s.y * 0.5f;
  // Faces -z, towards a viewer looking along +z, and shows the texture exactly once at any size.
  m.addQuad(vert({-hx, -hy, 0}, {0, 0}, c), vert({hx, -hy, 0}, {1, 0}, c), vert({hx, hy, 0}, {1, 1}, c),
            vert({-hx, hy, 0}, {0, 1}, c), {0, 0, -1});
  return m;
}

MeshData merge(const std::vector<Part>& parts) {
  MeshData out;
  // Parts keep their order in the index list, which matters to callers of setClosedIndices, as it
  // counts leading indices.
  for (const auto& p : parts) out.append(p.mesh, p.transform);
  return out;
}

// Round shapes read s.x as the diameter: the cylinder ignores s.z, the sphere both other sizes. An
// unknown kind gives an empty mesh, not an error.
MeshData byKind(const std::string& kind, Vec3 s) {
  if (kind == "box") return box(s);
  if (kind == "wedge") return wedge(s);
  if (kind == "cylinder") return cylinder(s.x * 0.5f, s.y);
  if (kind == "sphere") return sphere(s.x * 0.5f);
  if (kind == "plane") return plane({s.x, s.z});
  if (kind == "quad") return quad({s.x, s.y});
  return {};
}

}  // namespace sl::meshes
