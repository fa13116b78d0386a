#pragma once
// What the promotion behaviours ask of the platform, in one port: opening
// an address with the system, this game's identifier and store page, the UTC
// time, internet reachability and the address of a path under the studio's
// services (downloads themselves go through the web layer, which tests
// point at local servers). The port in use is EnginePlatform (engine_platform.h)
// over the application services unless another is installed, the way every
// game subsystem reaches the engine (flow/port.h). The notification
// scheduler is a component on the manager's object and is used directly.
// The base class does nothing and knows nothing.
#include <string>

#include "flow/port.h"
#include "platform/notify/notification.h"

namespace promotion {

class Platform : public flow::Port<Platform> {
 public:
  // Opens an http, https or store-app (market) address; false when refused.
  virtual bool openAddress(const std::string& address) { return false; }
  // This game's application identifier ("" unknown).
  virtual std::string applicationIdentifier() { return ""; }
  // The store's web details page, to which an identifier is appended.
  virtual std::string storeDetailsPage() { return ""; }
  virtual sl::TimePoint utcNow() { return {}; }
  virtual bool internetReachable() { return false; }
  // A scene's path under the studio's services as a full address.
  virtual std::string servicesAddress(const std::string& path) { return ""; }
};

inline Platform& platform() { return Platform::get(); }

}  // namespace promotion

// The engine's port (engine_platform.cpp).
template <>
promotion::Platform& flow::Port<promotion::Platform>::enginePort();
