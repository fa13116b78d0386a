/*
 * Connects the promotion code to the real application and web services, each method passing its
 * call straight on.
 */
#include "promotion/engine_platform.h"

#include "platform/app/app.h"
#include "platform/web/services.h"

// Supplies the port's engine-side implementation. The static object is built on first use and
// lasts until the program ends, so the returned reference stays valid.
template <>
promotion::Platform& flow::Port<promotion::Platform>::enginePort() {
  static promotion::EnginePlatform port;
  return port;
}

namespace promotion {

bool EnginePlatform::openAddress(const std::string& address) { return sl::App::openAddress(address); }
std::string EnginePlatform::applicationIdentifier() { return sl::App::identifier(); }
std::string EnginePlatform::storeDetailsPage() { return sl::App::settings().storeDetailsPage; }
sl::TimePoint EnginePlatform::utcNow() { return sl::App::utcNow(); }
bool EnginePlatform::internetReachable() { return sl::App::internetReachable(); }
std::string EnginePlatform::servicesAddress(const std::string& path) { return sl::Services::address(path); }

}  // namespace promotion
