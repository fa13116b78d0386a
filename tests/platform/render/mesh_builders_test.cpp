#include <gtest/gtest.h>

#include "platform/render/mesh_builders.h"

namespace sl {
namespace {

struct ShapeCase {
  const char* name;
  MeshData mesh;
  Vec3 expectedSize;
  Vec3 inside;  // a point inside the convex shape
};

std::vector<ShapeCase> shapes() {
  return {
      {"box", meshes::box({2, 3, 4}), {2, 3, 4}, {0, 0, 0}},
      {"wedge", meshes::wedge({4, 2, 6}), {4, 2, 6}, {0, 0.5f, 1}},
      {"cylinder", meshes::cylinder(1, 3, 16), {2, 3, 2}, {0, 0, 0}},
      {"cylinderX", meshes::cylinderX(0.5f, 0.4f, 16), {0.4f, 1, 1}, {0, 0, 0}},
      {"sphere", meshes::sphere(1.5f, 16, 12), {3, 3, 3}, {0, 0, 0}},
  };
}

// Every triangle of a closed convex shape must face outwards: its normals
// point away from the inside, and its winding is the one the renderer keeps.
TEST(MeshBuilders, ClosedShapesFaceOutwardsAndHaveTheirSize) {
  for (const auto& c : shapes()) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.mesh.empty());
    Bounds b = c.mesh.bounds();
    EXPECT_NEAR(b.size().x, c.expectedSize.x, 1e-3f);
    EXPECT_NEAR(b.size().y, c.expectedSize.y, 1e-3f);
    EXPECT_NEAR(b.size().z, c.expectedSize.z, 1e-3f);
    int wrongWinding = 0, wrongNormal = 0;
    for (std::size_t i = 0; i < c.mesh.indices.size(); i += 3) {
      const Vertex& a = c.mesh.vertices[c.mesh.indices[i]];
      const Vertex& bb = c.mesh.vertices[c.mesh.indices[i + 1]];
      const Vertex& cc = c.mesh.vertices[c.mesh.indices[i + 2]];
      Vec3 centroid = (a.position + bb.position + cc.position) / 3.0f;
      Vec3 out = centroid - c.inside;
      if (dot(cross(bb.position - a.position, cc.position - a.position), out) >= 0) ++wrongWinding;
      if (dot(a.normal, out) <= 0) ++wrongNormal;
    }
    EXPECT_EQ(wrongWinding, 0);
    EXPECT_EQ(wrongNormal, 0);
  }
}

TEST(MeshBuilders, WedgeRisesTowardsForward) {
  MeshData w = meshes::wedge({2, 3, 10});
  for (const auto& v : w.vertices) {
    if (v.position.y > 2.9f) {
      EXPECT_NEAR(v.position.z, 5, 1e-4f) << "the high edge is at +z";
    }
    if (v.position.z < -4.9f) {
      EXPECT_NEAR(v.position.y, 0, 1e-4f) << "the front edge lies on the ground";
    }
  }
}

TEST(MeshBuilders, MergeMovesPartsAndKeepsOutsideOutMirrored) {
  MeshData a = meshes::box({1, 1, 1});
  MeshData merged = meshes::merge({{a, Mat4::translation({10, 0, 0})}, {a, Mat4::scaling({-1, 1, 1})}});
  EXPECT_EQ(merged.triangleCount(), 2 * a.triangleCount());
  Bounds b = merged.bounds();
  EXPECT_NEAR(b.max.x, 10.5f, 1e-4f);
  EXPECT_NEAR(b.min.x, -0.5f, 1e-4f);
  // The mirrored copy still winds outwards.
  std::size_t half = merged.indices.size() / 2;
  for (std::size_t i = half; i < merged.indices.size(); i += 3) {
    const Vec3 p0 = merged.vertices[merged.indices[i]].position;
    const Vec3 p1 = merged.vertices[merged.indices[i + 1]].position;
    const Vec3 p2 = merged.vertices[merged.indices[i + 2]].position;
    EXPECT_LT(dot(cross(p1 - p0, p2 - p0), (p0 + p1 + p2) / 3.0f), 0);
  }
}

TEST(MeshBuilders, ByKindNamesTheBuildersAndUnknownIsEmpty) {
  for (const char* k : {"box", "wedge", "cylinder", "sphere", "plane", "quad"})
    EXPECT_FALSE(meshes::byKind(k, {1, 1, 1}).empty()) << k;
  EXPECT_TRUE(meshes::byKind("teapot", {1, 1, 1}).empty());
}

// A shape that closes round its inside lets the shadow pass leave out the
// faces turned from the light; anything with an open rim, a doubled face or
// a face turned the wrong way round must not pass for one.
TEST(MeshBuilders, ClosedShapesAreToldFromOpenOnes) {
  for (const auto& c : shapes()) EXPECT_TRUE(c.mesh.closed()) << c.name;
  const Mat4 mirror = Mat4::trs({5, 0, 0}, Quat::euler(0, 30, 0), {-1, 2, 1});
  EXPECT_TRUE(meshes::merge({{meshes::box({1, 1, 1})}, {meshes::sphere(1, 8, 6), mirror}}).closed())
      << "separate closed shapes, one mirrored";

  MeshData lid = meshes::box({1, 1, 1});
  lid.indices.resize(lid.indices.size() - 3);  // one triangle of the last face gone
  MeshData doubled = meshes::box({1, 1, 1});
  doubled.indices.insert(doubled.indices.end(), doubled.indices.begin(), doubled.indices.begin() + 3);
  MeshData flipped = meshes::box({1, 1, 1});
  std::swap(flipped.indices[1], flipped.indices[2]);
  struct Open { const char* name; MeshData mesh; };
  const Open open[] = {{"plane", meshes::plane({4, 4})}, {"quad", meshes::quad({1, 1})}, {"missing face", lid},
                       {"doubled face", doubled},        {"flipped face", flipped},      {"empty", MeshData{}}};
  for (const auto& o : open) EXPECT_FALSE(o.mesh.closed()) << o.name;
}

}  // namespace
}  // namespace sl
