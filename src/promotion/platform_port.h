#pragma once
// What the promotion behaviours ask of the platform, in one port: opening an
// address with the system, this game's identifier, internet reachability and
// the address of a path under the studio's services. The port in use is
// EnginePlatform (engine_platform.h) over the application services unless
// another is installed, the way every game subsystem reaches the engine
// (flow/port.h). The base class does nothing and knows nothing. Downloads
// themselves go through the web layer, which tests point at local servers.
#include <string>

#include "flow/port.h"

namespace promotion {

class Platform : public flow::Port<Platform> {
 public:
  // Opens an http, https or store-app (market) address; false when refused.
  virtual bool openAddress(const std::string& address) { return false; }
  // This game's application identifier ("" unknown).
  virtual std::string applicationIdentifier() { return ""; }
  virtual bool internetReachable() { return false; }
  // A scene's path under the studio's services as a full address.
  virtual std::string servicesAddress(const std::string& path) { return ""; }
};

inline Platform& platform() { return Platform::get(); }

}  // namespace promotion

// The engine's port (engine_platform.cpp).
template <>
promotion::Platform& flow::Port<promotion::Platform>::enginePort();
