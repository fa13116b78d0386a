#include "play/platform_port.h"

#include "play/engine_platform.h"

#include "platform/physics/collider.h"

namespace play {
namespace {
Platform& enginePort() {
  static EnginePlatform port;
  return port;
}
Platform* installed = nullptr;
}  // namespace

Platform& Platform::get() { return installed ? *installed : enginePort(); }
void Platform::install(Platform* port) { installed = port; }

sl::Object* Platform::colliderObject(sl::Collider& other) { return &other.object(); }

}  // namespace play
