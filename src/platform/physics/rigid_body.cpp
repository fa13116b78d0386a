/*
 * Turns calls on the component into changes to its simulated body, which the physics system
 * attaches and detaches as the component is enabled and disabled. Calls that push or place the
 * body first go through bullet(), which may build it, and then wake it, because Bullet does not
 * move a sleeping body. Velocities and forces are ignored while isKinematic is set; such a body is
 * steered by a target pose that is only recorded here. Plain getters never build the body and fall
 * back to zero or to the transform.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace sl {

using physics::fromBt;
using physics::toBt;

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (system_) system_->bodyOff(*this, false);
}

// The flag is shared by all bodies, so a scene of 50 without a physics system logs one line,
// naming the first.
void RigidBody::onEnable() {
  if (PhysicsSystem* s = PhysicsSystem::current()) s->bodyOn(*this);
  else if (static bool told = false; !told) {
    told = true;
    Log::error("RigidBody " + object().name() + ": no physics system in this engine");
  }
}

void RigidBody::onDisable() {
  if (system_) system_->bodyOff(*this, true);
}

btRigidBody* RigidBody::bullet() {
  // The sync may still leave body_ null, so callers test the result before using it.
  if (!body_ && system_) system_->sync();
  return body_;
}

Vec3 RigidBody::velocity() const { return body_ ? fromBt(body_->getLinearVelocity()) : Vec3{}; }
Vec3 RigidBody::angularVelocity() const { return body_ ? fromBt(body_->getAngularVelocity()) : Vec3{}; }

void RigidBody::setVelocity(Vec3 v) {
  if (!bullet() || isKinematic) return;
  // The factor scales each world axis: with (1, 0, 1), a velocity of (3, 4, 5) becomes (3, 0, 5).
  body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
  body_->activate(true);
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (!bullet() || isKinematic) return;
  body_->setAngularVelocity(toBt(w) * body_->getAngularFactor());
  body_->activate(true);
}

void RigidBody::addForce(Vec3 f, ForceMode mode) {
  if (!bullet() || isKinematic) return;
  btVector3 v = toBt(f);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(v); break;
    case ForceMode::Acceleration: body_->applyCentralForce(v * mass); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + v * body_->getLinearFactor());
      break;
  }
  body_->activate(true);
}

void RigidBody::addRelativeForce(Vec3 f, ForceMode mode) {
  if (!bullet()) return;
  addForce(fromBt(body_->getWorldTransform().getBasis() * toBt(f)), mode);
}

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
  if (!bullet() || isKinematic) return;
  btVector3 v = toBt(t);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(v); break;
    case ForceMode::Acceleration: {
      btVector3 inertia = body_->getInvInertiaDiagLocal();
      btVector3 local = v * body_->getWorldTransform().getBasis();
      // Bullet will multiply the torque by the inverse inertia, so dividing by it here cancels
      // that: with 0.5, an acceleration of 3 becomes a torque of 6, which yields 3 again. An axis
      // with inverse 0 cannot turn and gets 0 instead of a division by zero. The inertia is
      // diagonal only in the body's own axes, hence the turn into them and back.
      for (int i = 0; i < 3; ++i) local[i] = inertia[i] > 0 ? local[i] / inertia[i] : 0;
      body_->applyTorque(body_->getWorldTransform().getBasis() * local);
      break;
    }
    case ForceMode::Impulse: body_->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + v * body_->getAngularFactor());
      break;
  }
  body_->activate(true);
}

void RigidBody::addRelativeTorque(Vec3 t, ForceMode mode) {
  if (!bullet()) return;
  addTorque(fromBt(body_->getWorldTransform().getBasis() * toBt(t)), mode);
}

void RigidBody::addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode) {
  if (!bullet() || isKinematic) return;
  btVector3 rel = toBt(worldPoint) - body_->getWorldTransform().getOrigin();
  btVector3 v = toBt(f);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    body_->applyForce(mode == ForceMode::Acceleration ? v * mass : v, rel);
  } else {
    body_->applyImpulse(mode == ForceMode::VelocityChange ? v * mass : v, rel);
  }
  body_->activate(true);
}

void RigidBody::teleport(Vec3 position, Quat rotation) {
  transform().setPositionAndRotation(position, rotation);
  if (!bullet()) return;
  btTransform xf(toBt(rotation), toBt(position));
  body_->setWorldTransform(xf);
  // Bullet derives a kinematic body's velocity from the change since this earlier pose, so it is
  // left alone for one.
  if (!isKinematic) body_->setInterpolationWorldTransform(xf);
  body_->activate(true);
  system_->world().bullet().updateSingleAabb(body_);
  // Setting the transform above may have raised this flag through transformMoved; the body is
  // already in place, so it is cleared. A pending target is dropped too, or it would outlive the
  // teleport.
  movedByGame_ = false;
  hasTarget_ = false;
}

void RigidBody::movePosition(Vec3 p) {
  if (!isKinematic) {
    teleport(p, rotation());
    return;
  }
  // The target starts from the current pose only once, so movePosition followed by moveRotation
  // before a step keeps both changes.
  if (!hasTarget_) target_ = {position(), rotation()};
  target_.position = p;
  hasTarget_ = true;
}

void RigidBody::moveRotation(Quat q) {
  if (!isKinematic) {
    teleport(position(), q);
    return;
  }
  if (!hasTarget_) target_ = {position(), rotation()};
  target_.rotation = q.normalized();
  hasTarget_ = true;
}

Vec3 RigidBody::position() const {
  return body_ && !hasTarget_ ? fromBt(body_->getWorldTransform().getOrigin()) : transform().position();
}
Quat RigidBody::rotation() const {
  return body_ && !hasTarget_ ? fromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}

bool RigidBody::isSleeping() const { return body_ && !body_->isActive(); }
void RigidBody::wakeUp() {
  if (body_) body_->activate(true);
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag)
      .field("useGravity", &RigidBody::useGravity)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("constraints", &RigidBody::constraints)
      .field("friction", &RigidBody::friction)
      .field("bounciness", &RigidBody::bounciness)
      .op("WakeUp", &RigidBody::wakeUp)
      .op("SetKinematic", &RigidBody::setKinematic);
}

}  // namespace sl
