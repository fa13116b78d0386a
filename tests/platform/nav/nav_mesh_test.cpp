/*
 * Builds small NavMesh objects from boxes and hand-written triangles, then checks what
 * nearestPoint and findPath answer on them. The solid shapes come from a flat floor helper, to
 * which some tests add a wall before building. The sloped and downward-facing surfaces are bare
 * triangles, because there the winding decides the result. A query needs a successful build first,
 * so the tests assert build before they ask, and the last ones cover failed builds, refused
 * geometry and a mesh that was never built.
 */
#include "platform/nav/nav_mesh.h"

#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

namespace sl {
namespace {

// A flat square floor of the given half size, centred at the origin, top at y = 0.
NavGeometry floorGeometry(float half = 10) {
  NavGeometry g;
  // addBox takes a centre and half extents: centre y -0.5 with half height 0.5 puts the top at 0.
  // The tests count on that height.
  g.addBox({0, -0.5f, 0}, {half, 0.5f, half});
  return g;
}

// Sums the straight legs between neighbouring corners. A path with no corner or a single one gives
// 0.
float pathLength(const NavPath& p) {
  float d = 0;
  for (std::size_t i = 1; i < p.corners.size(); ++i) d += distance(p.corners[i - 1], p.corners[i]);
  return d;
}

// With the default settings the whole 20 x 20 floor has to fit in one tile.
TEST(NavMesh, FloorBuildsOneWalkableSurface) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floorGeometry())) << mesh.error();
  EXPECT_TRUE(mesh.ready());
  EXPECT_EQ(mesh.tileCount(), 1);
  EXPECT_GT(mesh.polygonCount(), 0);
}

struct NearestCase {
  const char* what;
  Vec3 point;
  float maxDistance;
  bool hit;
};

// GoogleTest finds this overload by the argument's type and prints the case's text, where it would
// otherwise dump the struct's bytes.
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.what; }

class NearestPoint : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestPoint, OnFloor) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floorGeometry())) << mesh.error();
  const NearestCase& c = GetParam();
  auto hit = mesh.nearestPoint(c.point, c.maxDistance);
  ASSERT_EQ(hit.has_value(), c.hit) << c.what;
  // The expected misses end here, as there is no position to look at. The assertion above has
  // already compared hit or miss.
  if (!hit) return;
  EXPECT_NEAR(hit->position.y, 0.0f, 0.25f) << c.what;
  EXPECT_LE(hit->distance, c.maxDistance) << c.what;
  // The reported distance is the straight 3D one from the query point, height included, not just
  // the offset on the ground.
  EXPECT_NEAR(hit->distance, distance(hit->position, c.point), 1e-4f) << c.what;
  // The floor ends at 10, so 9.6 asks for an inset of at least 0.4. The case that starts beside
  // the edge at x = 11 tests this hardest.
  EXPECT_LE(std::fabs(hit->position.x), 9.6f) << c.what << ": kept an agent radius from the edge";
  EXPECT_LE(std::fabs(hit->position.z), 9.6f) << c.what;
}

// The two points 5 above the floor differ only in reach, 2 against 6. In the last case the floor's
// own corner (10, 10) is 2 away on each axis, inside a box of 2.8, but 2.83 away in a straight
// line, so a search that only tests the box would wrongly hit. Tests are named by index because
// the texts hold spaces and commas, which test names can't.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestPoint,
    ::testing::Values(NearestCase{"just above the floor", {3, 0.5f, -2}, 1, true},
                      NearestCase{"a little below the floor", {-4, -0.4f, 4}, 1, true},
                      NearestCase{"beside the floor edge", {11, 0, 0}, 3, true},
                      NearestCase{"high above, short reach", {0, 5, 0}, 2, false},
                      NearestCase{"high above, long reach", {0, 5, 0}, 6, true},
                      NearestCase{"far away", {100, 0, 100}, 10, false},
                      NearestCase{"corner in the box but outside the sphere", {12, 0, 12}, 2.8f, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(NavMesh, PointsOverTheFloorSnapStraightDown) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floorGeometry()));
  auto hit = mesh.nearestPoint({2.5f, 0.6f, -3.5f}, 2);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->position.x, 2.5f, 0.05f);
  EXPECT_NEAR(hit->position.z, -3.5f, 0.05f);
}

TEST(NavMesh, PathOnOpenFloorIsStraight) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floorGeometry()));
  NavPath p = mesh.findPath({-6, 0, -6}, {6, 0, 6});
  ASSERT_EQ(p.status, NavPath::Status::Complete);
  // Just the start and the end: polygon borders crossed on open floor must not leave extra
  // corners.
  ASSERT_EQ(p.corners.size(), 2u);
  EXPECT_NEAR(p.corners.back().x, 6, 0.1f);
  EXPECT_NEAR(p.corners.back().z, 6, 0.1f);
}

// A floor with a wall along x = 0 from z = -10 to z = 4: the way from one side
// to the other goes round its end near z = 4..10.
TEST(NavMesh, PathGoesRoundAWall) {
  NavGeometry g = floorGeometry();
  g.addBox({0, 1.5f, -3}, {0.5f, 1.5f, 7});
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g)) << mesh.error();
  Vec3 from{-5, 0, -5}, to{5, 0, -5};
  NavPath p = mesh.findPath(from, to);
  ASSERT_EQ(p.status, NavPath::Status::Complete);
  EXPECT_GE(p.corners.size(), 3u);
  // Even a wall of no thickness needs about 10.3 from (-5, -5) to its end at (0, 4) and the same
  // back, 20.6 in all.
  EXPECT_GT(pathLength(p), 20.0f);  // straight would be 10
  bool passedEnd = false;
  for (Vec3 c : p.corners) {
    // The wall reaches x = 0.5 and z = 4, so the limits 0.9 and 4.4 ask every corner to keep 0.4
    // clear of it.
    EXPECT_FALSE(std::fabs(c.x) < 0.9f && c.z < 4.4f) << "corner inside the wall at " << c.x << "," << c.z;
    if (c.z > 4.4f) passedEnd = true;
  }
  EXPECT_TRUE(passedEnd);
  // Nothing walkable is left on the wall's top (narrower than an agent).
  auto top = mesh.nearestPoint({0, 3.2f, -3}, 0.5f);
  EXPECT_FALSE(top);
}

TEST(NavMesh, WallAcrossTheWholeFloorGivesAPartialPath) {
  NavGeometry g = floorGeometry();
  // Half length 10 matches the floor's, so the wall cuts it in two and leaves no gap at either
  // end.
  g.addBox({0, 1.5f, 0}, {0.5f, 1.5f, 10});
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g));
  NavPath p = mesh.findPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(p.status, NavPath::Status::Partial);
  EXPECT_LT(p.corners.back().x, 0.0f) << "the path stops on the near side";
}

TEST(NavMesh, PathFromOffTheMeshFindsNothing) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floorGeometry()));
  // Each end of a path needs mesh near it: first the start is far outside the floor, then the goal
  // hangs 50 above it.
  EXPECT_FALSE(mesh.findPath({100, 0, 100}, {0, 0, 0}).found());
  EXPECT_FALSE(mesh.findPath({0, 0, 0}, {0, 50, 0}).found());
}

struct SlopeCase {
  float degrees;
  bool walkable;
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.degrees << " degrees"; }

class Slope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(Slope, RampIsWalkableUpToTheMaxSlope) {
  const float rad = GetParam().degrees * kDeg2Rad;
  NavGeometry g;
  // A 10 x 10 plane rising along +z, upward-facing winding.
  const float dy = 5 * std::sin(rad), dz = 5 * std::cos(rad);
  // The plane stays 10 long at any angle, since dy and dz are the sine and cosine of a half length
  // of 5. The index order 0, 2, 1 gives a normal whose y is 20 * dz, positive below 90 degrees, so
  // only the slope can make the ramp unwalkable.
  g.addMesh({{-5, -dy, -dz}, {5, -dy, -dz}, {5, dy, dz}, {-5, dy, dz}}, {0, 2, 1, 0, 3, 2});
  NavMesh mesh;
  // This must succeed at 60 degrees too: a build that finds no walkable ground is not a failed
  // one.
  ASSERT_TRUE(mesh.build(g)) << mesh.error();
  // The middle of the ramp is at the origin whichever way it tilts.
  auto hit = mesh.nearestPoint({0, 0.3f, 0}, 1.0f);
  EXPECT_EQ(hit.has_value(), GetParam().walkable) << GetParam().degrees << " degrees";
}

INSTANTIATE_TEST_SUITE_P(Angles, Slope,
                         ::testing::Values(SlopeCase{0, true}, SlopeCase{20, true}, SlopeCase{40, true},
                                           SlopeCase{60, false}),
                         [](const auto& info) { return std::to_string(int(info.param.degrees)) + "deg"; });

TEST(NavMesh, TrianglesFacingDownAreNotGround) {
  NavGeometry g;
  // The order 0, 1, 2 is the reverse of the ramp's above and turns the normals to -y. The build
  // still succeeds, but the surface doesn't count as ground.
  g.addMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g));
  EXPECT_FALSE(mesh.nearestPoint({0, 0, 0}, 1));
}

TEST(NavMesh, LargeLevelSpansTilesAndPathsCrossThem) {
  NavMeshSettings s;
  s.tileSize = 32;  // 16 world units a tile
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floorGeometry(40), s)) << mesh.error();
  // 80 / 16 is 5 tiles along each axis, so 25 is the least that covers the floor.
  EXPECT_GE(mesh.tileCount(), 25);  // 80 x 80 in tiles of 16
  NavPath p = mesh.findPath({-35, 0, -35}, {35, 0, 35});
  ASSERT_EQ(p.status, NavPath::Status::Complete);
  // The straight line is about 99 long. A path that bent at tile borders would soon use up the 1
  // unit allowed.
  EXPECT_NEAR(pathLength(p), distance(Vec3{-35, 0, -35}, Vec3{35, 0, 35}), 1.0f);
}

// Each refused build must put its own reason in error(), and none may touch the mesh built first,
// which is asked again at the end.
TEST(NavMesh, BadInputFailsClearlyAndKeepsTheEarlierMesh) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floorGeometry()));

  NavGeometry empty;
  EXPECT_FALSE(mesh.build(empty));
  EXPECT_NE(mesh.error().find("no triangles"), std::string::npos) << mesh.error();

  NavGeometry nan;
  nan.addTriangle({0, 0, 0}, {NAN, 0, 1}, {1, 0, 0});
  EXPECT_FALSE(mesh.build(nan));
  EXPECT_NE(mesh.error().find("finite"), std::string::npos) << mesh.error();

  NavMeshSettings bad;
  bad.cellSize = 0;
  EXPECT_FALSE(mesh.build(floorGeometry(), bad));
  EXPECT_NE(mesh.error().find("cell size"), std::string::npos) << mesh.error();

  EXPECT_TRUE(mesh.ready());
  EXPECT_TRUE(mesh.nearestPoint({0, 0, 0}, 1)) << "the earlier mesh still answers";
}

TEST(NavGeometry, AddMeshRejectsBadIndicesWholly) {
  NavGeometry g;
  // Index 3 is past the three vertices given, and the next call's two indices don't make a whole
  // triangle.
  EXPECT_FALSE(g.addMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
  EXPECT_FALSE(g.addMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
  EXPECT_TRUE(g.empty());
  // A refused mesh must not leave its vertices behind either, or the indices of later meshes would
  // be offset by them.
  EXPECT_EQ(g.vertexCount(), 0u);
  EXPECT_TRUE(g.addMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1}, {10, 0, 0}, {}, {2, 1, 2}));
  ASSERT_EQ(g.triangleCount(), 1u);
  // Element 3 is the x of the second vertex: 1 * 2 + 10 = 12. Moving before scaling would give 22.
  EXPECT_FLOAT_EQ(g.vertexData()[3], 12.0f);  // (1,0,0) scaled by 2, moved by 10
}

TEST(NavMesh, EmptyMeshAnswersNothing) {
  NavMesh mesh;
  EXPECT_FALSE(mesh.ready());
  EXPECT_FALSE(mesh.nearestPoint({0, 0, 0}, 100));
  EXPECT_FALSE(mesh.findPath({0, 0, 0}, {1, 0, 1}).found());
}

}  // namespace
}  // namespace sl
