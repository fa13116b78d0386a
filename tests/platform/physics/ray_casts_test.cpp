/*
 * Checks two ways of casting rays, the free rayTest and NearbyRays, against Bullet's own world ray
 * test, which serves as the reference. RayWorld builds a seeded random scene on a given broad
 * phase, rayTable derives rays from that scene, and expectSameClosest compares the two answers
 * exactly. The tests cover a plain cast, casts from leaves gathered around a place, and a world
 * whose broad phase has no bounding-volume trees. Further checks on hit counts and shape kinds
 * keep the comparisons from passing on misses alone.
 */
#include "platform/physics/ray_casts.h"

#include <memory>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace sl::physics {
namespace {

// A world of every kind of shape a level has: boxes (turned, on the ground
// and falling, so the broad phase holds fixed and moving leaves), a triangle
// mesh, a convex hull, a compound, spheres, capsules, a plane and a trigger.
struct RayWorld {
  // Declaration order matters: the world keeps pointers to the dispatcher, broad phase, solver and
  // configuration, so it is declared after them and destroyed before them.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  std::unique_ptr<btBroadphaseInterface> broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  // Stays ahead of shapes because the triangle mesh shape refers to this data and has to be
  // destroyed first.
  btTriangleMesh mesh;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  explicit RayWorld(std::unique_ptr<btBroadphaseInterface> bp) : broadphase(std::move(bp)) {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
    // A fixed seed gives the same scene on every run of a build, so a ray number in a failure
    // message can be looked up again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    // Places a shape at x, y, z, turned by the angle about a random axis. Angle 0 leaves it square
    // to the axes but still draws three numbers for the axis.
    auto turned = [&](float x, float y, float z, float angle) {
      btTransform xf(btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), angle), btVector3(x, y, z));
      return xf;
    };
    // Constant -2 with an upward normal puts the plane at y = -2, below the centres of the other
    // shapes.
    shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), -2));
    add(shapes.back().get(), btTransform::getIdentity(), 0);
    for (int i = 0; i < 40; ++i) {
      // The added 0.3 and 0.2 keep a box from going flat when a draw comes out near zero.
      shapes.push_back(std::make_unique<btBoxShape>(
          btVector3(0.3f + 3 * std::abs(u(rng)), 0.2f + std::abs(u(rng)), 0.3f + 3 * std::abs(u(rng)))));
      // Every third box square to the axes, like most level geometry.
      add(shapes.back().get(), turned(u(rng) * 20, u(rng) * 2, u(rng) * 20, i % 3 == 0 ? 0 : u(rng) * 0.7f),
          i % 5 == 0 ? 1.0f : 0.0f);
    }
    for (int i = 0; i < 8; ++i) {
      // Each patch is 4 by 4 seen from above, with its corner a at y = 0 and the other three up to
      // 1 higher or lower. The heights are drawn separately, so the two triangles are usually not
      // in one plane.
      btVector3 a(u(rng) * 20, 0, u(rng) * 20), b = a + btVector3(4, u(rng), 0), c = a + btVector3(0, u(rng), 4),
                                               d = a + btVector3(4, u(rng), 4);
      mesh.addTriangle(a, b, c);
      mesh.addTriangle(b, d, c);
    }
    // The tree over the triangles is built in this constructor, so every triangle has to be in the
    // mesh by now.
    shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(&mesh, true));
    add(shapes.back().get(), btTransform::getIdentity(), 0);
    auto hull = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < 12; ++i) hull->addPoint(btVector3(u(rng), u(rng), u(rng)) * 2);
    shapes.push_back(std::move(hull));
    add(shapes.back().get(), turned(5, 1, -5, 0.4f), 0);
    auto compound = std::make_unique<btCompoundShape>();
    // The compound only points to its children, so they are owned by shapes like everything else.
    // They go in before the compound does, which makes the compound shapes.back() when it is added
    // to the world.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.5f, 2)));
    compound->addChildShape(turned(0, 0, 0, 0.3f), shapes.back().get());
    shapes.push_back(std::make_unique<btSphereShape>(1));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 2)), shapes.back().get());
    shapes.push_back(std::move(compound));
    add(shapes.back().get(), turned(-6, 0, 6, 0.5f), 0);
    for (int i = 0; i < 6; ++i) {
      shapes.push_back(std::make_unique<btSphereShape>(0.5f + std::abs(u(rng))));
      add(shapes.back().get(), turned(u(rng) * 20, u(rng) * 2, u(rng) * 20, 0), i % 2 ? 1.0f : 0.0f);
      shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.5f));
      add(shapes.back().get(), turned(u(rng) * 20, u(rng) * 2, u(rng) * 20, u(rng)), 0);
    }
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(2, 2, 2)));
    auto trigger = std::make_unique<btCollisionObject>();
    trigger->setCollisionShape(shapes.back().get());
    trigger->setWorldTransform(turned(3, 0, 3, 0.2f));
    // The flag turns off contact response only. Bullet's ray callbacks filter by group and mask,
    // so the trigger can still be hit here by both ray tests.
    trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world->addCollisionObject(trigger.get());
    objects.push_back(std::move(trigger));
    // Falling bodies get the moving set's widened leaf boxes.
    for (int i = 0; i < 5; ++i) world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
  }

  // The objects are declared after the world and so are freed before it; taking them out first
  // keeps the world's destructor from reaching freed memory.
  ~RayWorld() {
    for (auto& o : objects) world->removeCollisionObject(o.get());
  }

  // Mass 0 makes a static body in Bullet. Inertia is computed only for moving bodies, since the
  // plane and the triangle mesh are static and have no useful value to give.
  void add(btCollisionShape* shape, const btTransform& xf, float mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    // Without a motion state, the body takes its starting place from this field.
    ci.m_startWorldTransform = xf;
    auto body = std::make_unique<btRigidBody>(ci);
    world->addRigidBody(body.get());
    objects.push_back(std::move(body));
  }
};

// The same closest hit to the last bit: object, fraction, point and normal.
void expectSameClosest(const btCollisionWorld::ClosestRayResultCallback& want,
                       const btCollisionWorld::ClosestRayResultCallback& got, int ray) {
  // A fatal failure here returns from this helper only; the calling test goes on to its next ray.
  ASSERT_EQ(want.hasHit(), got.hasHit()) << "ray " << ray;
  // On a miss the callbacks leave point and normal unset, so there is nothing to compare.
  if (!want.hasHit()) return;
  EXPECT_EQ(want.m_collisionObject, got.m_collisionObject) << "ray " << ray;
  EXPECT_EQ(want.m_closestHitFraction, got.m_closestHitFraction) << "ray " << ray;
  // Only x, y and z; the fourth component of a btVector3 is padding here.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(want.m_hitPointWorld[i], got.m_hitPointWorld[i]) << "ray " << ray;
    EXPECT_EQ(want.m_hitNormalWorld[i], got.m_hitNormalWorld[i]) << "ray " << ray;
  }
}

struct Rays {
  std::vector<std::pair<btVector3, btVector3>> list;
};

// Long rays every way across the world, short wheel-like rays down, and the
// cases worth naming: straight down the middle of a box, starting inside
// one, along a face, missing everything, pointing at the sky.
Rays rayTable(const RayWorld& w) {
  Rays r;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < 3000; ++i) {
    btVector3 from(u(rng) * 25, 1 + 4 * std::abs(u(rng)), u(rng) * 25);
    // Every third ray is long and goes any way; the others drop 1.2 to 2.2 and drift at most 0.3
    // sideways on each axis.
    btVector3 to = i % 3 == 0 ? btVector3(u(rng) * 25, u(rng) * 4, u(rng) * 25)
                              : from + btVector3(u(rng) * 0.3f, -1.2f - std::abs(u(rng)), u(rng) * 0.3f);
    r.list.push_back({from, to});
  }
  // Aiming at each object's origin gives every shape in the scene, the trigger included, rays of
  // its own.
  for (const auto& o : w.objects) {
    const btVector3 c = o->getWorldTransform().getOrigin();
    r.list.push_back({c + btVector3(0, 10, 0), c - btVector3(0, 10, 0)});
    r.list.push_back({c, c + btVector3(0.3f, -8, 0.1f)});  // from inside
    // Only x changes along this ray, so two components of its direction are exactly zero, a case
    // that inverse-direction box tests have to cope with.
    r.list.push_back({c + btVector3(0, 0.001f, 0), c + btVector3(30, 0.001f, 0)});
  }
  r.list.push_back({{100, 50, 100}, {120, 50, 100}});  // nothing there
  r.list.push_back({{0, 3, 0}, {0, 300, 0}});          // up into the sky
  r.list.push_back({{0, 3, 0}, {0, -3, 0}});           // along axes only
  return r;
}

TEST(RayCasts, EveryRayFindsWhatTheWorldsRayTestFinds) {
  RayWorld w(std::make_unique<btDbvtBroadphase>());
  const Rays rays = rayTable(w);
  std::set<int> shapesHit;
  for (std::size_t i = 0; i < rays.list.size(); ++i) {
    const auto& [from, to] = rays.list[i];
    btCollisionWorld::ClosestRayResultCallback want(from, to), got(from, to);
    w.world->rayTest(from, to, want);
    rayTest(*w.world, from, to, got);
    expectSameClosest(want, got, static_cast<int>(i));
    // The object's own shape is asked, so a hit on a child of the compound counts as the compound.
    if (want.hasHit()) shapesHit.insert(want.m_collisionObject->getCollisionShape()->getShapeType());
    // Every hit along the ray, in the order they come.
    btCollisionWorld::AllHitsRayResultCallback allWant(from, to), allGot(from, to);
    w.world->rayTest(from, to, allWant);
    rayTest(*w.world, from, to, allGot);
    // Fatal, because the loop below indexes both lists by the length of the first.
    ASSERT_EQ(allWant.m_collisionObjects.size(), allGot.m_collisionObjects.size()) << "ray " << i;
    for (int k = 0; k < allWant.m_collisionObjects.size(); ++k) {
      EXPECT_EQ(allWant.m_collisionObjects[k], allGot.m_collisionObjects[k]);
      EXPECT_EQ(allWant.m_hitFractions[k], allGot.m_hitFractions[k]);
    }
  }
  // The table is worth something only if every kind of shape was hit.
  EXPECT_EQ(shapesHit, (std::set<int>{BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                      CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                                      STATIC_PLANE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE}));
}

TEST(RayCasts, RaysFromGatheredLeavesFindTheSameAndRaysOutsideTheBoxStillDo) {
  RayWorld w(std::make_unique<btDbvtBroadphase>());
  NearbyRays nearby(*w.world);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-1, 1);
  int hits = 0;
  for (int round = 0; round < 300; ++round) {
    // A car-sized place; four rays down from its corners, and one now and
    // then that leaves the box.
    const btVector3 centre(u(rng) * 20, 1.5f + u(rng), u(rng) * 20);
    const btVector3 half(2.5f, 2, 2.5f);
    // Gathered anew each round, so leaves kept from the previous place would show up as wrong hits
    // or misses.
    nearby.gather(centre - half, centre + half);
    for (int k = 0; k < 5; ++k) {
      btVector3 from = centre + btVector3(u(rng) * 1.5f, 0.5f, u(rng) * 1.5f);
      // Stays inside the gathered box: sideways at most 1.5 + 0.2 = 1.7 of 2.5, and down to 0.5 -
      // 1.4 = -0.9 of -2.
      btVector3 to = from + btVector3(u(rng) * 0.2f, -1.4f, u(rng) * 0.2f);
      // Ends at 0.5 - 6 = -5.5 from the centre, far below the box's lower side at -2, so the
      // gathered leaves alone may not be enough.
      if (k == 4) to = from + btVector3(0, -6, 0);
      btCollisionWorld::ClosestRayResultCallback want(from, to), got(from, to);
      w.world->rayTest(from, to, want);
      nearby.rayTest(from, to, got);
      expectSameClosest(want, got, round * 5 + k);
      hits += want.hasHit();
    }
  }
  // The 300 rays that leave the box start at y 1 to 3 and drop 6, past the plane at -2, so they
  // could supply 300 hits by themselves. More than that needs hits from the short rays too.
  EXPECT_GT(hits, 300);
  // Cleared, it walks the broad phase again.
  nearby.clear();
  EXPECT_FALSE(nearby.gathered());
  btCollisionWorld::ClosestRayResultCallback want({0, 10, 0}, {0, -10, 0}), got({0, 10, 0}, {0, -10, 0});
  w.world->rayTest({0, 10, 0}, {0, -10, 0}, want);
  nearby.rayTest({0, 10, 0}, {0, -10, 0}, got);
  expectSameClosest(want, got, -1);
}

TEST(RayCasts, AWorldWithAnotherBroadPhaseGetsItsOwnRayTest) {
  // btSimpleBroadphase keeps a flat list of proxies instead of trees, so there are no leaves to
  // walk or gather, and both ray tests must still agree with Bullet.
  RayWorld w(std::make_unique<btSimpleBroadphase>());
  NearbyRays nearby(*w.world);
  nearby.gather({-30, -5, -30}, {30, 5, 30});
  const Rays rays = rayTable(w);
  // A step of 7 thins the table but shares no factor with its pattern of 3, so long and short rays
  // both stay in the sample.
  for (std::size_t i = 0; i < rays.list.size(); i += 7) {
    const auto& [from, to] = rays.list[i];
    btCollisionWorld::ClosestRayResultCallback want(from, to), got(from, to), near(from, to);
    w.world->rayTest(from, to, want);
    rayTest(*w.world, from, to, got);
    nearby.rayTest(from, to, near);
    expectSameClosest(want, got, static_cast<int>(i));
    expectSameClosest(want, near, static_cast<int>(i));
  }
}

}  // namespace
}  // namespace sl::physics
