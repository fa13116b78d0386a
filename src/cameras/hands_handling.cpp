#include "cameras/hands_handling.h"

void HandsHandling::onFirstFrame() { animator.reset(object().getComponent<sl::Animator>()); }

void HandsHandling::onIkPass() {
  sl::Animator* a = animator.get();
  if (!a || !a->isActiveAndEnabled()) return;
  const std::pair<sl::IkGoal, sl::Object*> goals[] = {
      {sl::IkGoal::LeftFoot, leftFootObj.get()},
      {sl::IkGoal::RightFoot, rightFootobj.get()},
      {sl::IkGoal::RightHand, rightHandPos.get()},
      {sl::IkGoal::LeftHand, lefthandPos.get()},
  };
  for (const auto& [goal, target] : goals) {
    if (!target) continue;
    a->setIkPositionWeight(goal, leftFootPositionWeight);
    a->setIkRotationWeight(goal, leftFootRotationWeight);
    a->setIkPosition(goal, target->transform().position());
    a->setIkRotation(goal, target->transform().rotation());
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
