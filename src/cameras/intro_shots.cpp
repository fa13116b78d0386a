/*
 * Runs the opening shots from trigger contacts, with no timer or per-frame work. Each behaviour
 * sets its starting visibility before the first frame, then filters contacts by tag and passes the
 * matching ones to a contact method that does the switching.
 */
#include "cameras/intro_shots.h"

#include "platform/physics/collider.h"
#include "play/registries.h"

using play::setShown;

// ---- lookAtPlayer -------------------------------------------------------------

void lookAtPlayer::onFirstFrame() {
  // cam_1 is left as the scene has it; the first contact hides it.
  setShown(cam_2.get(), false);
  setShown(cam_3.get(), false);
}

void lookAtPlayer::onTriggerEnter(sl::Collider& other) {
  if (other.object().compareTag("CamAnim")) camAnimContact();
}

void lookAtPlayer::camAnimContact() {
  switch (count) {
    case 0:
      setShown(cam_1.get(), false);
      setShown(cam_2.get(), true);
      break;
    case 1:
      setShown(cam_2.get(), false);
      setShown(cam_3.get(), true);
      break;
    case 2:
      // Without the registry cam_3 is still hidden and the count still moves on.
      if (SceneObjectsContainer* so = SceneObjectsContainer::Instance()) setShown(so->VCC.get(), true);
      setShown(cam_3.get(), false);
      break;
    default:
      break;
  }
  // Counts past the last shot too: a fourth contact finds 3, lands in the default case and changes
  // nothing.
  ++count;
}

void lookAtPlayer::describe(sl::TypeBuilder<lookAtPlayer>& t) {
  t.field("cam_1", &lookAtPlayer::cam_1)
      .field("cam_2", &lookAtPlayer::cam_2)
      .field("cam_3", &lookAtPlayer::cam_3)
      .field("count", &lookAtPlayer::count);
}

// ---- LoookAtCar ---------------------------------------------------------------

void LoookAtCar::onFirstFrame() {
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) setShown(ui->drivingCanvas.get(), false);
}

void LoookAtCar::onTriggerEnter(sl::Collider& other) {
  if (other.object().compareTag("Boss")) bossContact();
}

void LoookAtCar::bossContact() {
  object().setActive(false);
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) setShown(ui->drivingCanvas.get(), true);
}

void LoookAtCar::describe(sl::TypeBuilder<LoookAtCar>&) {}
