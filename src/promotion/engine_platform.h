#pragma once
// The promotion port over the application services and the services' base
// address. The port in use unless another is installed.
#include "promotion/platform_port.h"

namespace promotion {

class EnginePlatform : public Platform {
 public:
  bool openAddress(const std::string& address) override;
  std::string applicationIdentifier() override;
  bool internetReachable() override;
  std::string servicesAddress(const std::string& path) override;
};

}  // namespace promotion
