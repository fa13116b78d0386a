/*
 * Keeps the object behind its target by easing yaw and height from frame to frame; the distance is
 * not eased, and the view is aimed last, from the new position.
 */
#include "platform/vehicle/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace sl {

namespace {
// Shortest signed difference b - a of two angles in degrees.
float deltaAngle(float a, float b) {
  // From 350 to 10 degrees fmod gives -340, which the second test lifts to 20: the short way
  // round.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
}  // namespace

void FollowCamera::onAfterFrame() {
  if (!target && !targetTag.empty()) target.reset(Engine::current().findWithTag(targetTag));
  Object* t = target.get();
  if (!t) return;
  const Transform& tt = t->transform();
  Vec3 fwd = tt.forward();
  float wantedYaw = std::atan2(fwd.x, fwd.z) * kRad2Deg;
  float wantedHeight = tt.position().y + followHeight;
  if (snap_) {
    yaw_ = wantedYaw;
    height_ = wantedHeight;
    snap_ = false;
  } else {
    // The clamp stops a long frame from overshooting: damping 3 over 0.5 s gives 1.5, held at 1,
    // which lands on the wanted place.
    float k = std::clamp(Engine::current().time().frameDelta * damping, 0.0f, 1.0f);
    yaw_ += deltaAngle(yaw_, wantedYaw) * k;
    height_ += (wantedHeight - height_) * k;
  }
  Vec3 back = Quat::euler(0, yaw_, 0) * Vec3::forward() * -followDistance;
  Vec3 pos = tt.position() + back;
  pos.y = height_;
  transform().setPosition(pos);
  transform().lookAt(tt.position() + Vec3{0, lookHeight, 0});
}

void FollowCamera::describe(TypeBuilder<FollowCamera>& t) {
  t.field("target", &FollowCamera::target)
      .field("targetTag", &FollowCamera::targetTag)
      .field("followHeight", &FollowCamera::followHeight)
      .field("followDistance", &FollowCamera::followDistance)
      .field("damping", &FollowCamera::damping)
      .field("lookHeight", &FollowCamera::lookHeight);
}

}  // namespace sl
