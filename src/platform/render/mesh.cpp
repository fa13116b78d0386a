/*
 * Builds and checks triangle lists on the CPU, then uploads and draws them through OpenGL.
 * MeshData fixes the winding as triangles are added and keeps it through append, mirrored or not.
 * A Mesh copies the lists into its buffers, so later changes to the MeshData show only after
 * update. The vertex array set up in the constructor remembers the attribute layout and index
 * buffer, and the draw calls just bind it.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <unordered_map>

#include "platform/render/gl.h"
#include "platform/render/gl_lifetime.h"

namespace sl {

Bounds MeshData::bounds() const {
  if (vertices.empty()) return {};
  // Starts at the first vertex rather than at zero, so the origin is not pulled into the box of a
  // mesh that lies elsewhere. Vertices that no index uses still count.
  Bounds b{vertices[0].position, vertices[0].position};
  for (const auto& v : vertices) {
    b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
    b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
  }
  return b;
}

void MeshData::addTriangle(const Vertex& a, const Vertex& b, const Vertex& c, Vec3 normalHint) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  // The view flips z, so a triangle seen counter-clockwise on screen has
  // cross(b - a, c - a) pointing away from the viewer in world numbers.
  Vec3 n = cross(b.position - a.position, c.position - a.position);
  // For a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1). A hint of (0,0,-1)
  // keeps the order a, b, c; a hint of (0,0,1) swaps b and c.
  if (dot(n, normalHint) < 0) {
    indices.insert(indices.end(), {base, base + 1, base + 2});
  } else {
    indices.insert(indices.end(), {base, base + 2, base + 1});
  }
}

// The corners are taken by value so their normals can be replaced. The winding is judged from
// a-b-c alone and used for a-c-d too, so the corners must be flat and in order around the edge.
void MeshData::addQuad(Vertex a, Vertex b, Vertex c, Vertex d, Vec3 normal) {
  a.normal = b.normal = c.normal = d.normal = normal;
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  Vec3 n = cross(b.position - a.position, c.position - a.position);
  if (dot(n, normal) < 0) {
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  } else {
    indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
}

// `other` must be a different object, since this vertex list grows while the other one is read.
// With a singular transform inverse() gives the identity, so normals keep their direction.
void MeshData::append(const MeshData& other, const Mat4& t) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  // Normals go through the inverse transpose; a mirroring transform also
  // flips the winding so the outside stays the front.
  Mat4 normalMat = t.inverse().transposed();
  bool mirrored = t.determinant3() < 0;
  for (Vertex v : other.vertices) {
    v.position = t.transformPoint(v.position);
    v.normal = normalMat.transformDirection(v.normal).normalized();
    vertices.push_back(v);
  }
  // One or two leftover indices that make no full triangle are dropped.
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    if (mirrored) {
      indices.insert(indices.end(), {base + other.indices[i], base + other.indices[i + 2], base + other.indices[i + 1]});
    } else {
      indices.insert(indices.end(), {base + other.indices[i], base + other.indices[i + 1], base + other.indices[i + 2]});
    }
  }
}

// Gives each distinct position a corner number, lists the three directed edges of every triangle,
// and then demands that each edge occurs once and has its reverse. A tetrahedron gives 12 directed
// edges in 6 opposite pairs and passes; without one face, three edges lack a partner.
bool MeshData::closed() const {
  if (indices.empty() || indices.size() % 3 != 0) return false;
  // Vertices at one position are one corner (flat-shaded faces have their
  // own copies of each corner). Positions are compared on a fine grid, as a
  // seam computed twice (a circle's end and start) differs in the last bits.
  const Bounds b = bounds();
  const Vec3 size = b.size();
  // The grid grows with the mesh: a largest side of 2 gives cells of 2e-5, while sides below 0.1
  // use the floor of 1e-6.
  const double step = std::max(1e-6, 1e-5 * static_cast<double>(std::max({size.x, size.y, size.z})));
  struct Key {
    long long x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return static_cast<std::size_t>(k.x * 73856093LL) ^ static_cast<std::size_t>(k.y * 19349663LL) ^
             static_cast<std::size_t>(k.z * 83492791LL);
    }
  };
  std::unordered_map<Key, std::uint32_t, KeyHash> ids;
  ids.reserve(vertices.size());
  std::vector<std::uint32_t> corner(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& p = vertices[i].position;
    const Key k{std::llround(p.x / step), std::llround(p.y / step), std::llround(p.z / step)};
    // A new position gets the next free number; for a known one emplace inserts nothing and
    // returns the number it already has.
    corner[i] = ids.emplace(k, static_cast<std::uint32_t>(ids.size())).first->second;
  }
  std::vector<std::uint64_t> edges;
  edges.reserve(indices.size());
  // Packs the direction into one integer, start corner in the high half, so a-b and b-a differ and
  // plain sorting works.
  auto edge = [](std::uint32_t a, std::uint32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; };
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size())
      return false;
    const std::uint32_t a = corner[indices[i]], b = corner[indices[i + 1]], c = corner[indices[i + 2]];
    if (a == b || b == c || a == c) continue;  // a sliver covers nothing
    edges.insert(edges.end(), {edge(a, b), edge(b, c), edge(c, a)});
  }
  if (edges.empty()) return false;
  // Sorting puts equal edges side by side for the duplicate test and is required by the binary
  // search for the reverse.
  std::sort(edges.begin(), edges.end());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (i + 1 < edges.size() && edges[i + 1] == edges[i]) return false;  // an edge run twice the same way
    const std::uint64_t back = edge(static_cast<std::uint32_t>(edges[i] & 0xffffffffu),
                                    static_cast<std::uint32_t>(edges[i] >> 32));
    if (!std::binary_search(edges.begin(), edges.end(), back)) return false;  // an open rim
  }
  return true;
}

// Alpha is multiplied too, and repeated tints build up.
void MeshData::tint(Color c) {
  for (auto& v : vertices) v.color = {v.color.r * c.r, v.color.g * c.g, v.color.b * c.b, v.color.a * c.a};
}

Mesh::Mesh(const MeshData& data, bool dynamic) : dynamic_(dynamic), generation_(gl_lifetime::current()) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  // The vertex array must be bound before the index buffer and the attribute pointers, as it
  // records both. Locations 0 to 3 are position, normal, uv and colour, and the shaders must use
  // the same numbers.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  update(data);
}

Mesh::~Mesh() {
  // Buffer names are only numbers: in a newer context the same ones may belong to other objects,
  // which deleting here would destroy.
  if (generation_ == 0 || generation_ != gl_lifetime::current()) return;  // its context is gone
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void Mesh::update(const MeshData& data) {
  // Bound first, so that the index buffer binding below lands in this mesh's vertex array and not
  // in whichever was bound before.
  glBindVertexArray(vao_);
  GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), usage);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), usage);
  glBindVertexArray(0);
  count_ = data.indices.size();
  // The closed range described the old triangles, so setClosedIndices has to be called again after
  // each update.
  closed_ = 0;
  bounds_ = data.bounds();
}

void Mesh::draw() const {
  if (count_ == 0) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count_), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

void Mesh::drawRange(std::size_t first, std::size_t indices) const {
  if (first >= count_ || indices == 0) return;
  // Cuts the range at the end of the buffer: with 36 indices, first 30 and a request for 12, 6 are
  // drawn. The early return keeps the subtraction from going below zero.
  indices = std::min(indices, count_ - first);
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
  glBindVertexArray(0);
}

void Mesh::drawInstanced(unsigned matrices, int count) const {
  if (count_ == 0 || count <= 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, matrices);
  // A matrix attribute takes four locations, one per column: column c starts at byte 16 * c of
  // each 64-byte matrix. The divisor of 1 advances it once per copy instead of once per vertex.
  for (int c = 0; c < 4; ++c) {
    const GLuint loc = static_cast<GLuint>(4 + c);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(float) * 16),
                          reinterpret_cast<void*>(sizeof(float) * 4 * static_cast<std::size_t>(c)));
    glVertexAttribDivisor(loc, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count_), GL_UNSIGNED_INT, nullptr, count);
  // The vertex array would keep these attributes enabled, and later plain draws would still read
  // from the matrix buffer.
  for (int c = 0; c < 4; ++c) glDisableVertexAttribArray(static_cast<GLuint>(4 + c));
  glBindVertexArray(0);
}

}  // namespace sl
