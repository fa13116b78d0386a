#include "platform/vehicle/raycast_car.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace sl::vehicle {

using physics::fromBt;
using physics::toBt;

namespace {

// Wheel rays see solid rigid bodies only: never triggers, never the chassis.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld& world, const btRigidBody* chassis) : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& f, const btVector3& t, const btCollisionObject* skip)
          : ClosestRayResultCallback(f, t), skip_(skip) {
        m_collisionFilterGroup = physics::group::kDynamic;
        m_collisionFilterMask = physics::group::kSolid;
      }
      bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != skip_ && ClosestRayResultCallback::needsCollision(p);
      }
      const btCollisionObject* skip_;
    } cb(from, to, chassis_);
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }

 private:
  btDynamicsWorld& world_;
  const btRigidBody* chassis_;
};

}  // namespace

CarTuning CarTuning::fourWheels(float halfTrack, float height, float halfBase, float radius) {
  CarTuning t;
  for (float z : {halfBase, -halfBase})
    for (float x : {-halfTrack, halfTrack}) {
      bool front = z > 0;
      t.wheels.push_back({{x, height, z}, radius, front, !front, !front});
    }
  return t;
}

RaycastCar::RaycastCar(physics::PhysicsWorld& world, btRigidBody* chassis, const CarTuning& tuning)
    : world_(world), chassis_(chassis), tuning_(tuning) {
  raycaster_ = std::make_unique<WheelRaycaster>(world.bullet(), chassis);
  btRaycastVehicle::btVehicleTuning bt;
  bt.m_suspensionStiffness = tuning.suspensionStiffness;
  bt.m_suspensionCompression = tuning.compressionDamping;
  bt.m_suspensionDamping = tuning.relaxationDamping;
  bt.m_maxSuspensionTravelCm = tuning.suspensionTravel * 100;
  bt.m_frictionSlip = tuning.frictionSlip;
  bt.m_maxSuspensionForce = tuning.maxSuspensionForce;
  vehicle_ = std::make_unique<btRaycastVehicle>(bt, chassis, raycaster_.get());
  // Engine axes: x right, y up, z forward.
  vehicle_->setCoordinateSystem(0, 1, 2);
  chassis->setActivationState(DISABLE_DEACTIVATION);
  for (const WheelSpec& w : tuning.wheels) {
    btWheelInfo& info = vehicle_->addWheel(toBt(w.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           tuning.suspensionRestLength, w.radius, bt, w.steers);
    info.m_rollInfluence = tuning.rollInfluence;
  }
  world.bullet().addAction(vehicle_.get());
  resetSuspension();
}

RaycastCar::~RaycastCar() { world_.bullet().removeAction(vehicle_.get()); }

float RaycastCar::speedMs() const { return chassis_->getLinearVelocity().length(); }

float RaycastCar::forwardSpeedMs() const {
  btVector3 fwd = chassis_->getWorldTransform().getBasis().getColumn(2);
  return chassis_->getLinearVelocity().dot(fwd);
}

int RaycastCar::wheelsOnGround() const {
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}

bool RaycastCar::upsideDown(float upLimit) const {
  return chassis_->getWorldTransform().getBasis().getColumn(1).y() < upLimit;
}

void RaycastCar::apply(const DriveInput& in) {
  float throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  float steer = std::clamp(in.steer, -1.0f, 1.0f);
  float brake = std::clamp(in.brake, 0.0f, 1.0f);
  float fwd = forwardSpeedMs();
  float kmh = std::fabs(fwd) * 3.6f;

  float engine = 0;
  if (throttle > 0) {
    engine = kmh < tuning_.maxSpeed || fwd < 0 ? throttle * tuning_.engineForce : 0;
  } else if (throttle < 0) {
    // Backwards: brake while still rolling forward, then reverse.
    if (fwd > 1.0f) brake = std::max(brake, -throttle);
    else engine = kmh < tuning_.maxSpeed * 0.3f ? throttle * tuning_.reverseForce : 0;
  }

  float t = tuning_.highSpeed > 0 ? std::clamp(kmh / tuning_.highSpeed, 0.0f, 1.0f) : 0.0f;
  float maxAngle = (tuning_.maxSteerAngle + (tuning_.highSpeedSteerAngle - tuning_.maxSteerAngle) * t) * kDeg2Rad;
  // With this axle a positive Bullet steering value turns towards +x, the
  // driver's right.
  steerAngle_ = steer * maxAngle;

  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const WheelSpec& w = tuning_.wheels[static_cast<std::size_t>(i)];
    vehicle_->applyEngineForce(w.drives ? engine : 0, i);
    float b = brake * tuning_.brakeForce;
    if (throttle == 0 && b == 0) b = tuning_.rollingBrake;
    if (in.handbrake && w.handbrake) b = std::max(b, tuning_.handbrakeForce);
    vehicle_->setBrake(b, i);
    if (w.steers) vehicle_->setSteeringValue(steerAngle_, i);
  }

  // Anti-roll: each pair of wheels on one axle (same z, opposite x) pushes
  // the more compressed side up and the other down by the difference.
  if (tuning_.antiRoll > 0) {
    int n = vehicle_->getNumWheels();
    for (int i = 0; i < n; ++i) {
      const WheelSpec& wi = tuning_.wheels[static_cast<std::size_t>(i)];
      if (wi.connection.x >= 0) continue;
      for (int j = 0; j < n; ++j) {
        const WheelSpec& wj = tuning_.wheels[static_cast<std::size_t>(j)];
        if (wj.connection.x <= 0 || std::fabs(wj.connection.z - wi.connection.z) > 0.05f) continue;
        const btWheelInfo& a = vehicle_->getWheelInfo(i);
        const btWheelInfo& b = vehicle_->getWheelInfo(j);
        float ca = a.m_raycastInfo.m_isInContact ? tuning_.suspensionRestLength - a.m_raycastInfo.m_suspensionLength : 0;
        float cb = b.m_raycastInfo.m_isInContact ? tuning_.suspensionRestLength - b.m_raycastInfo.m_suspensionLength : 0;
        float f = (ca - cb) * tuning_.antiRoll;
        btVector3 up = chassis_->getWorldTransform().getBasis().getColumn(1);
        btVector3 origin = chassis_->getWorldTransform().getOrigin();
        btVector3 pa = chassis_->getWorldTransform() * a.m_chassisConnectionPointCS - origin;
        btVector3 pb = chassis_->getWorldTransform() * b.m_chassisConnectionPointCS - origin;
        if (a.m_raycastInfo.m_isInContact) chassis_->applyForce(up * f, pa);
        if (b.m_raycastInfo.m_isInContact) chassis_->applyForce(up * -f, pb);
        break;
      }
    }
  }
}

void RaycastCar::resetSuspension() {
  vehicle_->resetSuspension();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);
}

void RaycastCar::teleport(const physics::Pose& pose) {
  btTransform xf = toBt(pose);
  chassis_->setWorldTransform(xf);
  chassis_->setInterpolationWorldTransform(xf);
  chassis_->setLinearVelocity({0, 0, 0});
  chassis_->setAngularVelocity({0, 0, 0});
  chassis_->setInterpolationLinearVelocity({0, 0, 0});
  chassis_->setInterpolationAngularVelocity({0, 0, 0});
  chassis_->clearForces();
  chassis_->activate(true);
  world_.bullet().updateSingleAabb(chassis_);
  resetSuspension();
}

void RaycastCar::putBackOnWheels(float lift) {
  const btTransform& xf = chassis_->getWorldTransform();
  btVector3 fwd = xf.getBasis().getColumn(2);
  fwd.setY(0);
  if (fwd.length2() < 1e-6f) fwd = xf.getBasis().getColumn(1) * -1, fwd.setY(0);
  if (fwd.length2() < 1e-6f) fwd = btVector3(0, 0, 1);
  fwd.normalize();
  float yaw = std::atan2(fwd.x(), fwd.z());
  physics::Pose p{fromBt(xf.getOrigin()) + Vec3{0, lift, 0}, physics::fromBt(btQuaternion(btVector3(0, 1, 0), yaw))};
  teleport(p);
}

}  // namespace sl::vehicle
