#include "platform/physics/ray_casts.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace sl::physics {

namespace {

// The ray's end as a convex shape: a sphere of radius 0 whose support point
// in any direction is its centre.
class PointShape : public btSphereShape {
 public:
  PointShape() : btSphereShape(0) { setMargin(0); }
  btVector3 localGetSupportingVertex(const btVector3&) const override { return {0, 0, 0}; }
  btVector3 localGetSupportingVertexWithoutMargin(const btVector3&) const override { return {0, 0, 0}; }
};

const PointShape& pointShape() {
  static const PointShape point;
  return point;
}

// One ray as the broad phase sees it and as each object's test takes it: the
// same fields, worked out as Bullet's own ray walk works them out.
struct Ray {
  Ray(const btVector3& from, const btVector3& to) : from(from), to(to) {
    fromXf.setIdentity();
    fromXf.setOrigin(from);
    toXf.setIdentity();
    toXf.setOrigin(to);
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      signs[i] = inverse[i] < 0;
    }
    lambdaMax = dir.dot(to - from);
  }
  btVector3 from, to;
  btTransform fromXf, toXf;
  btVector3 inverse;
  unsigned int signs[3];
  btScalar lambdaMax;
};

// A convex object: the cast Bullet's rayTestSingleInternal makes, from the
// point shape.
void castConvex(const Ray& ray, const btCollisionObject* o, const btConvexShape* shape,
                btCollisionWorld::RayResultCallback& cb) {
  const btTransform& xf = o->getWorldTransform();
  btConvexCast::CastResult result;
  result.m_fraction = cb.m_closestHitFraction;
  btVoronoiSimplexSolver simplex;
  bool hit;
  if (cb.m_flags & btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest) {
    btGjkConvexCast cast(&pointShape(), shape, &simplex);
    hit = cast.calcTimeOfImpact(ray.fromXf, ray.toXf, xf, xf, result);
  } else {
    btSubsimplexConvexCast cast(&pointShape(), shape, &simplex);
    hit = cast.calcTimeOfImpact(ray.fromXf, ray.toXf, xf, xf, result);
  }
  if (!hit || !(result.m_normal.length2() > btScalar(0.0001)) || !(result.m_fraction < cb.m_closestHitFraction))
    return;
  result.m_normal = ray.fromXf.getBasis() * result.m_normal;
  result.m_normal.normalize();
  btCollisionWorld::LocalRayResult local(o, nullptr, result.m_normal, result.m_fraction);
  cb.addSingleResult(local, true);
}

// What the broad phase's callback does with one leaf it reaches.
void tryObject(const Ray& ray, const btBroadphaseProxy* proxy, btCollisionWorld::RayResultCallback& cb) {
  if (cb.m_closestHitFraction == btScalar(0)) return;
  auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
  if (!cb.needsCollision(o->getBroadphaseHandle())) return;
  const btCollisionShape* shape = o->getCollisionShape();
  if (shape->isConvex())
    castConvex(ray, o, static_cast<const btConvexShape*>(shape), cb);
  else
    btCollisionWorld::rayTestSingle(ray.fromXf, ray.toXf, o, shape, o->getWorldTransform(), cb);
}

struct WalkCallback : btBroadphaseRayCallback {
  WalkCallback(const Ray& ray, btCollisionWorld::RayResultCallback& cb) : ray(ray), cb(cb) {
    m_rayDirectionInverse = ray.inverse;
    for (int i = 0; i < 3; ++i) m_signs[i] = ray.signs[i];
    m_lambda_max = ray.lambdaMax;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    tryObject(ray, proxy, cb);
    return cb.m_closestHitFraction != btScalar(0);
  }
  const Ray& ray;
  btCollisionWorld::RayResultCallback& cb;
};

void walk(const btCollisionWorld& world, const Ray& ray, btCollisionWorld::RayResultCallback& cb) {
  WalkCallback walker(ray, cb);
  const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(ray.from, ray.to, walker);
}

btDbvtBroadphase* treeOf(const btCollisionWorld& world) {
  return dynamic_cast<btDbvtBroadphase*>(const_cast<btCollisionWorld&>(world).getBroadphase());
}

struct Collect : btDbvt::ICollide {
  explicit Collect(std::vector<const btDbvtNode*>& out) : out(out) {}
  void Process(const btDbvtNode* leaf) override { out.push_back(leaf); }
  std::vector<const btDbvtNode*>& out;
};

bool inside(const btVector3& p, const btVector3& min, const btVector3& max) {
  return p.x() >= min.x() && p.y() >= min.y() && p.z() >= min.z() && p.x() <= max.x() && p.y() <= max.y() &&
         p.z() <= max.z();
}

// A ray must stay this far inside the gathered box: every leaf the broad
// phase's walk could reach (its box meets the ray, give or take rounding)
// then meets the gathered box.
constexpr btScalar kInset = 0.01f;

}  // namespace

void rayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
  if (!treeOf(world)) {
    world.rayTest(from, to, callback);
    return;
  }
  walk(world, Ray(from, to), callback);
}

NearbyRays::NearbyRays(const btCollisionWorld& world) : world_(world), tree_(treeOf(world)) {}

void NearbyRays::gather(const btVector3& min, const btVector3& max) {
  leaves_.clear();
  gathered_ = false;
  if (!tree_) return;
  // In the order the broad phase's own walk meets them: the moving set, then
  // the fixed set, each depth first from the second child.
  Collect collect(leaves_);
  const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
  for (const btDbvt& set : tree_->m_sets) set.collideTV(set.m_root, box, collect);
  min_ = min + btVector3(kInset, kInset, kInset);
  max_ = max - btVector3(kInset, kInset, kInset);
  gathered_ = true;
}

void NearbyRays::rayTest(const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& callback) const {
  if (!tree_) {
    world_.rayTest(from, to, callback);
    return;
  }
  const Ray ray(from, to);
  if (!gathered_ || !inside(from, min_, max_) || !inside(to, min_, max_)) {
    walk(world_, ray, callback);
    return;
  }
  for (const btDbvtNode* leaf : leaves_) {
    btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
    btScalar tmin = 1, lambdaMin = 0;
    if (!btRayAabb2(ray.from, ray.inverse, ray.signs, bounds, tmin, lambdaMin, ray.lambdaMax)) continue;
    tryObject(ray, static_cast<const btDbvtProxy*>(leaf->data), callback);
  }
}

}  // namespace sl::physics
