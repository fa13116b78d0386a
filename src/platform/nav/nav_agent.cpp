/*
 * Moves an object along a path found on a navigation mesh and turns it to face the way it is
 * heading. setDestination() asks the mesh for a path and hands its corners to the follower;
 * onFrame() then advances that follower and writes the result to the transform.
 */
#include "platform/nav/nav_agent.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_world.h"

namespace sl {

const NavMesh& NavAgent::mesh() const { return mesh_ ? *mesh_ : NavWorld::mesh(); }

bool NavAgent::setDestination(Vec3 target) {
  // The target is compared with the one the path was made for, so small moves add up: at a
  // repathDistance of 0.5, steps of 0.3 in one direction repath on the second.
  if (follower_.hasPath() && distance(target, destination_) <= repathDistance) return true;
  NavPath path = mesh().findPath(transform().position(), target);
  if (!path.found()) {
    follower_.clear();
    partial_ = false;
    return false;
  }
  destination_ = target;
  partial_ = path.status == NavPath::Status::Partial;
  follower_.setPath(std::move(path.corners));
  return true;
}

void NavAgent::resetPath() {
  follower_.clear();
  partial_ = false;
}

float NavAgent::remainingDistance() const {
  // Without a path this is 0 too, so 0 alone does not mean arrival.
  return follower_.hasPath() ? follower_.remainingDistance(transform().position()) : 0.0f;
}

bool NavAgent::arrived() const { return follower_.arrived(transform().position(), stoppingDistance); }

void NavAgent::onFrame() {
  if (paused || !follower_.hasPath()) return;
  Transform& t = transform();
  const float dt = gameTime().delta();
  Vec3 heading{};
  Vec3 pos = follower_.advance(t.position(), speed, stoppingDistance, dt, &heading);
  t.setPosition(pos);
  heading.y = 0;
  // A heading with no horizontal part gives no direction to face and cannot be normalized.
  if (turnSpeed > 0 && heading.sqrLength() > 1e-6f) {
    Quat want = Quat::lookRotation(heading.normalized());
    Quat now = t.rotation();
    float angle = angleBetween(now, want);
    float step = turnSpeed * dt;
    // Turns by at most `step`: with an angle of 30 left and a step of 3, the slerp fraction is
    // 0.1.
    t.setRotation(angle <= step || angle < 1e-3f ? want : slerp(now, want, step / angle));
  }
}

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
  t.field("speed", &NavAgent::speed)
      .field("stoppingDistance", &NavAgent::stoppingDistance)
      .field("turnSpeed", &NavAgent::turnSpeed)
      .field("repathDistance", &NavAgent::repathDistance)
      .field("paused", &NavAgent::paused)
      .op("Stop", &NavAgent::Stop)
      .op("Resume", &NavAgent::Resume)
      .op("ResetPath", &NavAgent::ResetPath);
}

void registerNavTypes() {
  TypeRegistry::global().add<NavAgent>("NavAgent");
  TypeRegistry::global().add<NavMeshBuilder>("NavMeshBuilder");
}

}  // namespace sl
