/*
 * Supplies the default engine port as one function-local static, built on first use and shared by
 * later calls.
 */
#include "play/platform_port.h"

#include "play/engine_platform.h"

#include "platform/physics/collider.h"

template <>
play::Platform& flow::Port<play::Platform>::enginePort() {
  static play::EnginePlatform port;
  return port;
}

namespace play {

sl::Object* Platform::colliderObject(sl::Collider& other) { return &other.object(); }

}  // namespace play
