/*
 * Sets one referenced object active or inactive through two named operations, so a button can do
 * it without extra code.
 */
#include "menus/panel_switch.h"

#include "platform/core/object.h"

namespace menus {

void PanelSwitch::Show() {
  if (sl::Object* p = target.get()) p->setActive(true);
}

void PanelSwitch::Hide() {
  if (sl::Object* p = target.get()) p->setActive(false);
}

void PanelSwitch::describe(sl::TypeBuilder<PanelSwitch>& t) {
  t.field("target", &PanelSwitch::target).op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
}

}  // namespace menus
