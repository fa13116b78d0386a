#pragma once
// PanelSwitch: shows or hides one panel from a button, for the panels whose
// own screen behaviour has no closing operation (the privacy warning). A
// missing target makes the step not happen.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace sl {
class Object;
}

namespace menus {

class PanelSwitch : public sl::Behaviour {
 public:
  sl::Ref<sl::Object> target;

  void Show();
  void Hide();
  static void describe(sl::TypeBuilder<PanelSwitch>& t);
};

}  // namespace menus
