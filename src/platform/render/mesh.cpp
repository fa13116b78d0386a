#include "platform/render/mesh.h"

#include <cstddef>

#include "platform/render/gl.h"
#include "platform/render/gl_lifetime.h"

namespace sl {

Bounds MeshData::bounds() const {
  if (vertices.empty()) return {};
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
  if (dot(n, normalHint) < 0) {
    indices.insert(indices.end(), {base, base + 1, base + 2});
  } else {
    indices.insert(indices.end(), {base, base + 2, base + 1});
  }
}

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
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    if (mirrored) {
      indices.insert(indices.end(), {base + other.indices[i], base + other.indices[i + 2], base + other.indices[i + 1]});
    } else {
      indices.insert(indices.end(), {base + other.indices[i], base + other.indices[i + 1], base + other.indices[i + 2]});
    }
  }
}

void MeshData::tint(Color c) {
  for (auto& v : vertices) v.color = {v.color.r * c.r, v.color.g * c.g, v.color.b * c.b, v.color.a * c.a};
}

Mesh::Mesh(const MeshData& data, bool dynamic) : dynamic_(dynamic), generation_(gl_lifetime::current()) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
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
  if (generation_ == 0 || generation_ != gl_lifetime::current()) return;  // its context is gone
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void Mesh::update(const MeshData& data) {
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
  bounds_ = data.bounds();
}

void Mesh::draw() const {
  if (count_ == 0) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count_), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

void Mesh::drawInstanced(unsigned matrices, int count) const {
  if (count_ == 0 || count <= 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, matrices);
  for (int c = 0; c < 4; ++c) {
    const GLuint loc = static_cast<GLuint>(4 + c);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(float) * 16),
                          reinterpret_cast<void*>(sizeof(float) * 4 * static_cast<std::size_t>(c)));
    glVertexAttribDivisor(loc, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count_), GL_UNSIGNED_INT, nullptr, count);
  for (int c = 0; c < 4; ++c) glDisableVertexAttribArray(static_cast<GLuint>(4 + c));
  glBindVertexArray(0);
}

}  // namespace sl
