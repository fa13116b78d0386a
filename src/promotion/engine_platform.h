#pragma once
// The promotion port over the application services: the system's address
// opener, the app settings, the clock, reachability and the services' base
// address. The port in use unless another is
// installed.
#include "promotion/platform_port.h"

namespace promotion {

class EnginePlatform : public Platform {
 public:
  bool openAddress(const std::string& address) override;
  std::string applicationIdentifier() override;
  std::string storeDetailsPage() override;
  sl::TimePoint utcNow() override;
  bool internetReachable() override;
  std::string servicesAddress(const std::string& path) override;
};

}  // namespace promotion
