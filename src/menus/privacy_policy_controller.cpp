/*
 * Handles the answers on the privacy panel and its warning. Accepting or going back shows the main
 * menu and hides this object; declining only raises the warning, where the player accepts after
 * all or confirms and quits. The answer itself is not stored here.
 */
#include "menus/privacy_policy_controller.h"

#include "menus/screen_steps.h"

using menus::setShown;

void PrivacyPolicyController::AcceptPrivacyPolicy() {
  setShown(mainMenuPannel, true);
  object().setActive(false);
}

// This panel stays active beneath the warning, so hiding the warning returns to it.
void PrivacyPolicyController::DeclinedPrivacyPolicy() { setShown(warningPannel, true); }

// The warning is a separate object and has to be hidden as well.
void PrivacyPolicyController::AcceptPrivacyPolicyFromWarning() {
  setShown(warningPannel, false);
  setShown(mainMenuPannel, true);
  object().setActive(false);
}

void PrivacyPolicyController::DeclinedConfirmed() { menus::platform().quit(); }

void PrivacyPolicyController::BackFromPrivacyPolicyPannel() {
  setShown(mainMenuPannel, true);
  object().setActive(false);
}

void PrivacyPolicyController::describe(sl::TypeBuilder<PrivacyPolicyController>& t) {
  t.field("warningPannel", &PrivacyPolicyController::warningPannel)
      .field("mainMenuPannel", &PrivacyPolicyController::mainMenuPannel);
  t.op("AcceptPrivacyPolicy", &PrivacyPolicyController::AcceptPrivacyPolicy)
      .op("DeclinedPrivacyPolicy", &PrivacyPolicyController::DeclinedPrivacyPolicy)
      .op("AcceptPrivacyPolicyFromWarning", &PrivacyPolicyController::AcceptPrivacyPolicyFromWarning)
      .op("DeclinedConfirmed", &PrivacyPolicyController::DeclinedConfirmed)
      .op("BackFromPrivacyPolicyPannel", &PrivacyPolicyController::BackFromPrivacyPolicyPannel);
}
