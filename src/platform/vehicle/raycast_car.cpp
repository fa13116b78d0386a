/*
 * Runs a car on top of Bullet's raycast vehicle, with its own tyre friction in place of Bullet's.
 * drive() turns the driver's wishes into engine, brake and steering values per wheel, adds
 * anti-roll forces from the previous update's contacts, gathers what is near the chassis, and then
 * starts Bullet's vehicle update, which calls back into the ray caster and the friction pass. That
 * update leaves its contacts in the wheels, where the query methods and the next anti-roll pass
 * read them. Jumps to a new pose go through teleport(), which also clears velocities and wheel
 * state.
 */
#include "platform/vehicle/raycast_car.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/physics/ray_casts.h"

namespace sl::vehicle {

using physics::fromBt;
using physics::toBt;

namespace {

// Wheel rays see solid rigid bodies only: never triggers, never the chassis.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(const physics::NearbyRays& rays, const btRigidBody* chassis) : rays_(rays), chassis_(chassis) {}

  // Returns the body under the wheel, or null for no ground, in which case `result` is left
  // untouched.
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
    rays_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
    // Only the closest hit is looked at: if it is not a rigid body or has no contact response, the
    // wheel counts as airborne and nothing further along the ray is tried.
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }

 private:
  const physics::NearbyRays& rays_;
  const btRigidBody* chassis_;
};

// Tyre grip that does not depend on the step length, so a drive in slow
// motion (short steps) follows the same path as at full speed. Each step the
// tyre removes a share of its sideways slip that follows from a relaxation
// time, the engine and brakes act as forces, and the total is capped by the
// grip circle (suspension load × friction slip).
class GripVehicle : public btRaycastVehicle {
 public:
  GripVehicle(const btVehicleTuning& t, btRigidBody* chassis, btVehicleRaycaster* caster, float relaxation)
      : btRaycastVehicle(t, chassis, caster), relaxation_(relaxation) {}

  // Called by Bullet from inside updateVehicle(), after the rays and suspension, so contacts and
  // suspension forces are those of this step.
  void updateFriction(btScalar dt) override {
    btRigidBody* chassis = getRigidBody();
    // Exponential decay makes the share independent of how time is cut up: with relaxation 0.09 s,
    // one step of 0.02 s removes about 20% of the slip, and two steps of 0.01 s remove about 10.5%
    // each, leaving the same 80%.
    const float share = 1.0f - std::exp(-static_cast<float>(dt) / relaxation_);
    // All wheels read the same state; the impulses are applied afterwards, so
    // the order of the wheels does not pull the car to one side.
    pushes_.clear();
    for (int i = 0; i < getNumWheels(); ++i) {
      btWheelInfo& w = getWheelInfo(i);
      // 1 means full grip; wheels in the air keep this value.
      w.m_skidInfo = 1;
      auto* ground = static_cast<btRigidBody*>(w.m_raycastInfo.m_groundObject);
      if (!w.m_raycastInfo.m_isInContact || !ground) continue;
      const btVector3 n = w.m_raycastInfo.m_contactNormalWS;
      const btVector3 cp = w.m_raycastInfo.m_contactPointWS;
      const btMatrix3x3& basis = getWheelTransformWS(i).getBasis();
      btVector3 side = basis.getColumn(getRightAxis());
      // Lays the wheel's axle direction into the ground plane, so that grip acts along the surface
      // and not into it.
      side -= n * side.dot(n);
      // An axle standing almost along the ground normal has no sideways direction to normalize;
      // such a wheel gives no grip this step.
      if (side.length2() < 1e-8f) continue;
      side.normalize();
      btVector3 fwd = n.cross(side);
      // The cross product may point either way along the wheel; turning it to the chassis' forward
      // side makes positive engine force drive forwards.
      if (fwd.dot(chassis->getWorldTransform().getBasis().getColumn(getForwardAxis())) < 0) fwd = -fwd;

      const btVector3 rel = cp - chassis->getCenterOfMassPosition();
      btVector3 v = chassis->getVelocityInLocalPoint(rel);
      if (ground->getInvMass() > 0) v -= ground->getVelocityInLocalPoint(cp - ground->getCenterOfMassPosition());
      const float vSide = v.dot(side), vFwd = v.dot(fwd);

      // Mass felt at the contact point when pushed along `d`, with the chassis' rotation counted
      // in. Multiplying a velocity change by it gives the impulse that causes that change.
      auto effectiveMass = [&](const btVector3& d) {
        btVector3 c = rel.cross(d);
        float k = chassis->getInvMass() + (chassis->getInvInertiaTensorWorld() * c).cross(rel).dot(d);
        if (ground->getInvMass() > 0) {
          btVector3 rg = cp - ground->getCenterOfMassPosition();
          btVector3 cg = rg.cross(d);
          k += ground->getInvMass() + (ground->getInvInertiaTensorWorld() * cg).cross(rg).dot(d);
        }
        return k > 0 ? 1.0f / k : 0.0f;
      };
      float jSide = -share * vSide * effectiveMass(side);
      float jFwd = w.m_engineForce * dt;
      if (w.m_brake > 0) {
        // The impulse that would halt the rolling at this contact, limited to what the brake can
        // give: 3000 N over 0.02 s allows at most 60 N·s either way.
        float stop = -vFwd * effectiveMass(fwd);
        float cap = w.m_brake * dt;
        jFwd += std::clamp(stop, -cap, cap);
      }
      const float maxJ = w.m_wheelsSuspensionForce * dt * w.m_frictionSlip;
      const float j = std::sqrt(jSide * jSide + jFwd * jFwd);
      // Both parts shrink by the same factor, so hard throttle or braking leaves less side grip.
      // With jSide 30, jFwd 40 and maxJ 25 the length is 50, the factor 0.5, and 15 and 20 remain.
      if (j > maxJ && j > 0) {
        w.m_skidInfo = maxJ / j;
        jSide *= w.m_skidInfo;
        jFwd *= w.m_skidInfo;
      }
      // Side grip acts lower on the chassis (roll influence) so it does not
      // tip the car over as easily.
      btVector3 sideRel = rel;
      // Shrinks the offset along the chassis' up axis: with influence 0.1, a contact 0.5 m below
      // the centre of mass pushes as if 0.05 m below it, for a tenth of the tipping torque.
      const btVector3 up = chassis->getWorldTransform().getBasis().getColumn(getUpAxis());
      sideRel -= up * (sideRel.dot(up) * (1 - w.m_rollInfluence));
      pushes_.push_back({ground, cp, fwd * jFwd, rel, side * jSide, sideRel});
    }
    for (const Push& p : pushes_) {
      chassis->applyImpulse(p.fwdImpulse, p.rel);
      chassis->applyImpulse(p.sideImpulse, p.sideRel);
      if (p.ground->getInvMass() > 0)
        p.ground->applyImpulse(-(p.fwdImpulse + p.sideImpulse), p.cp - p.ground->getCenterOfMassPosition());
    }
  }

 private:
  struct Push {
    btRigidBody* ground;
    btVector3 cp, fwdImpulse, rel, sideImpulse, sideRel;
  };
  // Kept as a member to reuse its storage; the entries are only meaningful within one friction
  // pass.
  std::vector<Push> pushes_;
  float relaxation_;
};

}  // namespace

CarTuning CarTuning::fourWheels(float halfTrack, float height, float halfBase, float radius) {
  CarTuning t;
  // Gives the wheel order front left, front right, rear left, rear right, which is also the index
  // order in RaycastCar.
  for (float z : {halfBase, -halfBase})
    for (float x : {-halfTrack, halfTrack}) {
      bool front = z > 0;
      t.wheels.push_back({{x, height, z}, radius, front, !front, !front});
    }
  return t;
}

RaycastCar::RaycastCar(physics::PhysicsWorld& world, btRigidBody* chassis, const CarTuning& tuning)
    : RaycastCar(world.bullet(), chassis, tuning) {}

RaycastCar::RaycastCar(btDynamicsWorld& world, btRigidBody* chassis, const CarTuning& tuning)
    : world_(world), chassis_(chassis), tuning_(tuning) {
  // The ray caster refers to `nearby_` and the vehicle to the ray caster, so they are built in
  // this order; the member order destroys them in reverse.
  nearby_ = std::make_unique<physics::NearbyRays>(world);
  raycaster_ = std::make_unique<WheelRaycaster>(*nearby_, chassis);
  btRaycastVehicle::btVehicleTuning bt;
  bt.m_suspensionStiffness = tuning.suspensionStiffness;
  bt.m_suspensionCompression = tuning.compressionDamping;
  bt.m_suspensionDamping = tuning.relaxationDamping;
  // Bullet takes the travel in centimetres.
  bt.m_maxSuspensionTravelCm = tuning.suspensionTravel * 100;
  bt.m_frictionSlip = tuning.frictionSlip;
  bt.m_maxSuspensionForce = tuning.maxSuspensionForce;
  vehicle_ = std::make_unique<GripVehicle>(bt, chassis, raycaster_.get(), tuning.gripRelaxation);
  // Engine axes: x right, y up, z forward.
  vehicle_->setCoordinateSystem(0, 1, 2);
  // Bullet would otherwise put a parked chassis to sleep, and forces or impulses alone do not wake
  // a sleeping body.
  chassis->setActivationState(DISABLE_DEACTIVATION);
  for (const WheelSpec& w : tuning.wheels) {
    btWheelInfo& info = vehicle_->addWheel(toBt(w.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           tuning.suspensionRestLength, w.radius, bt, w.steers);
    info.m_rollInfluence = tuning.rollInfluence;
    // A wheel's ray runs from its connection point (this far from the
    // chassis centre, turned however the chassis is) along the suspension.
    reach_ = std::max(reach_, w.connection.length() + tuning.suspensionRestLength + w.radius);
  }
  // Half a metre of margin. A connection 1 m from the centre with rest length 0.6 and radius 0.4
  // gives a reach of 2.5 m.
  reach_ += 0.5f;
  resetSuspension();
}

RaycastCar::~RaycastCar() = default;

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

int RaycastCar::wheelCount() const { return vehicle_->getNumWheels(); }

// Fills the contact in stages and returns early with the rest at defaults: the brake is reported
// even in the air, and the slip values need a usable sideways direction.
WheelContact RaycastCar::wheelContact(int i) const {
  WheelContact c;
  if (i < 0 || i >= vehicle_->getNumWheels()) return c;
  const btWheelInfo& w = vehicle_->getWheelInfo(i);
  c.brake = w.m_brake;
  if (!w.m_raycastInfo.m_isInContact) return c;
  c.inContact = true;
  const btVector3 n = w.m_raycastInfo.m_contactNormalWS;
  const btVector3 cp = w.m_raycastInfo.m_contactPointWS;
  c.point = fromBt(cp);
  c.normal = fromBt(n);
  c.grip = std::clamp(static_cast<float>(w.m_skidInfo), 0.0f, 1.0f);
  // Metres the spring is shorter than at rest; a spring longer than that counts as 0.
  c.compression = std::max(0.0f, tuning_.suspensionRestLength - static_cast<float>(w.m_raycastInfo.m_suspensionLength));
  // Same wheel directions as in the friction pass, but with the chassis velocity at the time of
  // the call.
  btVector3 side = vehicle_->getWheelTransformWS(i).getBasis().getColumn(vehicle_->getRightAxis());
  side -= n * side.dot(n);
  if (side.length2() < 1e-8f) return c;
  side.normalize();
  btVector3 fwd = n.cross(side);
  if (fwd.dot(chassis_->getWorldTransform().getBasis().getColumn(vehicle_->getForwardAxis())) < 0) fwd = -fwd;
  btVector3 v = chassis_->getVelocityInLocalPoint(cp - chassis_->getCenterOfMassPosition());
  if (const auto* ground = static_cast<const btRigidBody*>(w.m_raycastInfo.m_groundObject);
      ground && ground->getInvMass() > 0)
    v -= ground->getVelocityInLocalPoint(cp - ground->getCenterOfMassPosition());
  c.side = fromBt(side);
  c.sideSlip = v.dot(side);
  c.rollSpeed = v.dot(fwd);
  return c;
}

// The height of the unit up axis is the cosine of the tilt: the default 0.3 means tilted by more
// than about 72.5 degrees.
bool RaycastCar::upsideDown(float upLimit) const {
  return chassis_->getWorldTransform().getBasis().getColumn(1).y() < upLimit;
}

void RaycastCar::drive(const DriveInput& in, float dt) {
  float throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  float steer = std::clamp(in.steer, -1.0f, 1.0f);
  float brake = std::clamp(in.brake, 0.0f, 1.0f);
  float fwd = forwardSpeedMs();
  float kmh = std::fabs(fwd) * 3.6f;

  // Throttle -1 at 5 m/s forwards becomes full brake without engine. At 1 m/s or less it becomes
  // reverse force, which ends at 0.3 of maxSpeed, 39 km/h by default.
  float engine = 0;
  if (throttle > 0) {
    // The speed limit does not hold the engine back while the car rolls backwards, so throttle can
    // still slow it.
    engine = kmh < tuning_.maxSpeed || fwd < 0 ? throttle * tuning_.engineForce : 0;
  } else if (throttle < 0) {
    // Backwards: brake while still rolling forward, then reverse.
    if (fwd > 1.0f) brake = std::max(brake, -throttle);
    else engine = kmh < tuning_.maxSpeed * 0.3f ? throttle * tuning_.reverseForce : 0;
  }

  // Blends the steering limit by speed: with the defaults, 60 km/h gives t = 0.5 and 19 degrees. A
  // highSpeed of 0 or less keeps maxSteerAngle at all speeds.
  float t = tuning_.highSpeed > 0 ? std::clamp(kmh / tuning_.highSpeed, 0.0f, 1.0f) : 0.0f;
  float maxAngle = (tuning_.maxSteerAngle + (tuning_.highSpeedSteerAngle - tuning_.maxSteerAngle) * t) * kDeg2Rad;
  // With this axle a positive Bullet steering value turns towards +x, the
  // driver's right.
  steerAngle_ = steer * maxAngle;

  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    // Wheel i in Bullet matches entry i here because the constructor adds them in that order;
    // wheels added later through bullet() would have no entry.
    const WheelSpec& w = tuning_.wheels[static_cast<std::size_t>(i)];
    vehicle_->applyEngineForce(w.drives ? engine : 0, i);
    float b = brake * tuning_.brakeForce;
    if (throttle == 0 && b == 0) b = tuning_.rollingBrake;
    // The stronger brake wins, without adding up: a full pedal of 3000 and the handbrake's 6000
    // give 6000.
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
      // The outer loop takes left wheels only, so a pair is handled once; wheels on the centre
      // line are in no pair.
      if (wi.connection.x >= 0) continue;
      for (int j = 0; j < n; ++j) {
        const WheelSpec& wj = tuning_.wheels[static_cast<std::size_t>(j)];
        if (wj.connection.x <= 0 || std::fabs(wj.connection.z - wi.connection.z) > 0.05f) continue;
        const btWheelInfo& a = vehicle_->getWheelInfo(i);
        const btWheelInfo& b = vehicle_->getWheelInfo(j);
        // Lengths come from the last update, as this step's rays are not cast yet. An airborne
        // wheel counts as uncompressed.
        float ca = a.m_raycastInfo.m_isInContact ? tuning_.suspensionRestLength - a.m_raycastInfo.m_suspensionLength : 0;
        float cb = b.m_raycastInfo.m_isInContact ? tuning_.suspensionRestLength - b.m_raycastInfo.m_suspensionLength : 0;
        // Compressions of 0.20 m left and 0.05 m right at 8000 N/m give 1200 N, up on the left and
        // down on the right. A wheel off the ground gets no force.
        float f = (ca - cb) * tuning_.antiRoll;
        btVector3 up = chassis_->getWorldTransform().getBasis().getColumn(1);
        btVector3 origin = chassis_->getWorldTransform().getOrigin();
        // applyForce wants the offset from the centre of mass in world directions, hence the
        // subtraction.
        btVector3 pa = chassis_->getWorldTransform() * a.m_chassisConnectionPointCS - origin;
        btVector3 pb = chassis_->getWorldTransform() * b.m_chassisConnectionPointCS - origin;
        if (a.m_raycastInfo.m_isInContact) chassis_->applyForce(up * f, pa);
        if (b.m_raycastInfo.m_isInContact) chassis_->applyForce(up * -f, pb);
        break;
      }
    }
  }
  // The wheel rays test what is gathered here, so this box has to cover them all and be filled
  // before updateVehicle(). It is emptied afterwards, as bodies may move or go before the next
  // step.
  const btVector3 centre = chassis_->getCenterOfMassPosition(), reach(reach_, reach_, reach_);
  nearby_->gather(centre - reach, centre + reach);
  vehicle_->updateVehicle(dt);
  nearby_->clear();
}

// Puts the springs at rest length and recomputes the wheel poses from the chassis. Bullet clears
// the contact flags in doing so, so no wheel is on the ground until the next drive().
void RaycastCar::resetSuspension() {
  vehicle_->resetSuspension();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);
}

void RaycastCar::teleport(const physics::Pose& pose) {
  btTransform xf = toBt(pose);
  chassis_->setWorldTransform(xf);
  // Bullet hands out poses from the interpolation state, so it has to jump along with the body.
  chassis_->setInterpolationWorldTransform(xf);
  chassis_->setLinearVelocity({0, 0, 0});
  chassis_->setAngularVelocity({0, 0, 0});
  chassis_->setInterpolationLinearVelocity({0, 0, 0});
  chassis_->setInterpolationAngularVelocity({0, 0, 0});
  chassis_->clearForces();
  chassis_->activate(true);
  // Refreshes the chassis' bounds in the broad phase at once, without waiting for the next step.
  world_.updateSingleAabb(chassis_);
  // Has to follow the new pose, from which the wheel transforms are computed.
  resetSuspension();
}

void RaycastCar::putBackOnWheels(float lift) {
  const btTransform& xf = chassis_->getWorldTransform();
  btVector3 fwd = xf.getBasis().getColumn(2);
  fwd.setY(0);
  // With the nose straight up or down the flattened forward axis vanishes; the direction opposite
  // the roof then serves as heading.
  if (fwd.length2() < 1e-6f) fwd = xf.getBasis().getColumn(1) * -1, fwd.setY(0);
  if (fwd.length2() < 1e-6f) fwd = btVector3(0, 0, 1);
  fwd.normalize();
  // Yaw is measured from +z towards +x, so a car facing +x gets 90 degrees.
  float yaw = std::atan2(fwd.x(), fwd.z());
  physics::Pose p{fromBt(xf.getOrigin()) + Vec3{0, lift, 0}, physics::fromBt(btQuaternion(btVector3(0, 1, 0), yaw))};
  teleport(p);
}

}  // namespace sl::vehicle
