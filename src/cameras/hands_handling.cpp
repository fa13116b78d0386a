/*
 * Passes the rider's limb targets on to the animator through the platform port. The animator is
 * looked up once before the first frame, and each inverse-kinematics pass then reads the targets'
 * current world poses, so moving pegs or grips are followed.
 */
#include "cameras/hands_handling.h"

#include "cameras/platform_port.h"

void HandsHandling::onFirstFrame() { animator.reset(object().getComponent<sl::Animator>()); }

void HandsHandling::onIkPass() {
  sl::Animator* a = animator.get();
  // With no animator on the object, or one switched off, the whole pass is skipped.
  if (!a || !a->isActiveAndEnabled()) return;
  const std::pair<cameras::Limb, sl::Object*> goals[] = {
      {cameras::Limb::LeftFoot, leftFootObj.get()},
      {cameras::Limb::RightFoot, rightFootobj.get()},
      {cameras::Limb::RightHand, rightHandPos.get()},
      {cameras::Limb::LeftHand, lefthandPos.get()},
  };
  for (const auto& [limb, target] : goals) {
    // An unset target skips just its own limb; the others still get their goals.
    if (!target) continue;
    cameras::platform().setLimbGoal(*a, limb, target->transform().position(), target->transform().rotation(),
                                    leftFootPositionWeight, leftFootRotationWeight);
  }
}

void HandsHandling::describe(sl::TypeBuilder<HandsHandling>& t) {
  t.field("leftFootPositionWeight", &HandsHandling::leftFootPositionWeight)
      .field("leftFootRotationWeight", &HandsHandling::leftFootRotationWeight)
      .field("leftFootObj", &HandsHandling::leftFootObj)
      .field("rightFootobj", &HandsHandling::rightFootobj)
      .field("lefthandPos", &HandsHandling::lefthandPos)
      .field("rightHandPos", &HandsHandling::rightHandPos)
      .field("animator", &HandsHandling::animator);
}
