/*
 * Enters this module's behaviours in the global type registry, each under a string equal to its
 * class name. The headers above supply the full class definitions that the add calls need as
 * template arguments.
 */
#include "cameras/animation_starters.h"
#include "cameras/camera_class.h"
#include "cameras/camera_rotate_with_finger.h"
#include "cameras/cameras_types.h"
#include "cameras/drag_object.h"
#include "cameras/follow_cameras.h"
#include "cameras/hands_handling.h"
#include "cameras/intro_shots.h"
#include "cameras/prop_motion.h"
#include "cameras/scene_utilities.h"
#include "cameras/screen_fades.h"
#include "cameras/ui_helpers.h"

namespace cameras {

void registerCamerasTypes() {
  // Held by reference, so the entries go into the shared registry and not into a copy.
  auto& r = sl::TypeRegistry::global();
  // The string and the template argument are separate: the compiler does not notice when they
  // differ, so a renamed class needs both looked at.
  r.add<CameraClass>("CameraClass");
  r.add<CameraFollow>("CameraFollow");
  r.add<CameraFollowObject>("CameraFollowObject");
  r.add<CameraRotateWithFinger>("CameraRotateWithFinger");
  r.add<lookAtPlayer>("lookAtPlayer");
  r.add<LoookAtCar>("LoookAtCar");
  r.add<FadeCamera>("FadeCamera");
  r.add<CameraFade>("CameraFade");
  r.add<Rotator>("Rotator");
  r.add<ObjectRotator>("ObjectRotator");
  r.add<OffSetOfObject>("OffSetOfObject");
  r.add<AirPlane>("AirPlane");
  r.add<PropsAnimationHandler>("PropsAnimationHandler");
  r.add<HandsHandling>("HandsHandling");
  r.add<WaitAndAnimate>("WaitAndAnimate");
  r.add<DisableAfterTime>("DisableAfterTime");
  r.add<HeightAndWidthMatcher>("HeightAndWidthMatcher");
  r.add<ImageUpdateHandler>("ImageUpdateHandler");
  r.add<Nl_DragObject>("Nl_DragObject");
  r.add<PlayerPositionGizmos>("PlayerPositionGizmos");
  // This type and TestScript declare no describe() of their own, having no fields or operations to
  // list.
  r.add<KeepAcrossLoadsInstance>("KeepAcrossLoadsInstance");
  r.add<TestScript>("TestScript");
  r.add<GamePlayTestController>("GamePlayTestController");
}

}  // namespace cameras
