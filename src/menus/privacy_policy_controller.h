#pragma once
// PrivacyPolicyController: the privacy policy panel. Accepting returns to the
// main menu; declining shows a warning, from which the player may accept
// after all or confirm and end the application. Nothing is stored.
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

class PrivacyPolicyController : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> warningPannel;
  sl::Ref<sl::Object> mainMenuPannel;

  void AcceptPrivacyPolicy();
  void DeclinedPrivacyPolicy();
  void AcceptPrivacyPolicyFromWarning();
  void DeclinedConfirmed();
  void BackFromPrivacyPolicyPannel();

  static void describe(sl::TypeBuilder<PrivacyPolicyController>& t);
};
