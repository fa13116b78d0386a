/*
 * Adds the UI component types to the global type registry under fixed names; it must run before
 * these types are looked up there.
 */
#include "platform/ui/ui_types.h"

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace sl::ui {

void registerUiTypes() {
  auto& r = TypeRegistry::global();
  r.add<Canvas>("Canvas");
  r.add<UiRect>("UiRect");
  r.add<Text>("Text");
  r.add<Image>("Image");
  r.add<RawImage>("RawImage");
  r.add<Button>("Button");
  r.add<Slider>("Slider");
  r.add<BackAction>("BackAction");
}

}  // namespace sl::ui
