#pragma once
// The console's "click PATH": presses and releases the control of the
// object at PATH through the same steps a pointer click takes.
#include <string>
#include <string_view>

namespace sl {
class Object;
}

namespace sl::ui {

struct ClickResult {
  bool ok = false;
  std::string error;  // why nothing was clicked
};

ClickResult clickObject(Object* object, std::string_view pathForMessages = {});
ClickResult clickPath(std::string_view path);

}  // namespace sl::ui
