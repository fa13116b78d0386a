/*
 * Clicks a control without a real pointer: the checks run from missing object to disabled control,
 * and the first that fails gives the error text.
 */
#include "platform/ui/click.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace sl::ui {

ClickResult clickObject(Object* o, std::string_view path) {
  const std::string where(path.empty() && o ? o->path() : std::string(path));
  if (!o) return {false, "no object at " + where};
  if (!o->activeInHierarchy()) return {false, where + " is not active"};
  Selectable* control = o->getComponent<Selectable>();
  if (!control) return {false, "no button at " + where};
  if (!control->isInteractable()) return {false, where + " is not interactable"};
  const Vec2 centre = layoutRectOf(*o).center();
  // A refused press returns before release, so release only ever follows an accepted press. The
  // centre is in canvas units.
  if (!UiSystem::press(*control, centre, UiSystem::kConsolePointer)) return {false, where + " is not interactable"};
  UiSystem::release(*control, true, UiSystem::kConsolePointer);
  return {true, {}};
}

ClickResult clickPath(std::string_view path) {
  if (!Engine::hasCurrent()) return {false, "no engine"};
  return clickObject(Engine::current().find(path), path);
}

}  // namespace sl::ui
