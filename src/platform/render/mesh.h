#pragma once
// Meshes: MeshData is the vertex and index lists on the CPU (built by the
// mesh builders, merged, transformed); Mesh is its upload to the GPU.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mat4.h"

namespace sl {

struct Vertex {
  Vec3 position;
  Vec3 normal{0, 1, 0};
  Vec2 uv;
  Color color;  // multiplied with the material colour; lets one merged mesh carry many colours
};

struct Bounds {
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles

  bool empty() const { return indices.empty(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;
  // Adds a triangle whose front side faces `normalHint` (the winding is
  // chosen so the renderer's back-face culling keeps that side).
  void addTriangle(const Vertex& a, const Vertex& b, const Vertex& c, Vec3 normalHint);
  // Adds the quad a-b-c-d (in order around its edge) facing `normal`.
  void addQuad(Vertex a, Vertex b, Vertex c, Vertex d, Vec3 normal);
  // Appends `other`, moved by `transform`.
  void append(const MeshData& other, const Mat4& transform = Mat4::identity());
  // Multiplies every vertex colour by `c`.
  void tint(Color c);
  // Whether the triangles close round their insides: each edge (by vertex
  // position) is shared by one other triangle running the other way. Light
  // entering such a shape always meets a face turned towards it first, so a
  // shadow pass may leave out the faces turned away.
  bool closed() const;
};

// The GPU side. Needs a current GL context to build and to destroy.
class Mesh {
 public:
  explicit Mesh(const MeshData& data, bool dynamic = false);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Replaces the contents (used for particles and text, which change).
  void update(const MeshData& data);
  void draw() const;
  // Draws the triangles of indices [first, first + indices).
  void drawRange(std::size_t first, std::size_t indices) const;
  // Draws `count` copies whose world matrices (Mat4, column-major) are in
  // the GL buffer `matrices`, read as vertex attributes 4..7.
  void drawInstanced(unsigned matrices, int count) const;
  std::size_t indexCount() const { return count_; }
  // The leading indices whose triangles form closed shapes (MeshData::closed);
  // 0 by default. Set by whoever built the mesh and knows.
  std::size_t closedIndices() const { return closed_; }
  void setClosedIndices(std::size_t n) { closed_ = std::min(n, count_); }
  const Bounds& bounds() const { return bounds_; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t count_ = 0;
  std::size_t closed_ = 0;
  bool dynamic_;
  unsigned generation_ = 0;
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace sl
