/*
 * Builds this game's store addresses from what the platform port reports and passes addresses to
 * the system's opener.
 */
#include "promotion/store_links.h"

#include "platform/core/log.h"
#include "promotion/platform_port.h"

namespace promotion {

std::string storeDetailsPage() {
  const std::string page = platform().storeDetailsPage();
  const std::string id = platform().applicationIdentifier();
  // A page without an identifier would point at no game, so either part missing gives an empty
  // address, which openStoreAddress refuses.
  if (page.empty() || id.empty()) return "";
  return page + id;
}

std::string marketDetailsAddress() { return "market://details?id=" + platform().applicationIdentifier(); }

bool openStoreAddress(const std::string& address) {
  if (address.empty()) {
    sl::Log::error("store link: no address is set");
    return false;
  }
  return platform().openAddress(address);
}

}  // namespace promotion
