#include "promotion/store_links.h"

#include "platform/app/app.h"
#include "platform/core/log.h"

namespace promotion {

std::string storeDetailsPage() {
  const std::string& page = sl::App::settings().storeDetailsPage;
  if (page.empty() || sl::App::identifier().empty()) return "";
  return page + sl::App::identifier();
}

std::string marketDetailsAddress() { return "market://details?id=" + sl::App::identifier(); }

bool openStoreAddress(const std::string& address) {
  if (address.empty()) {
    sl::Log::error("store link: no address is set");
    return false;
  }
  return sl::App::openAddress(address);
}

}  // namespace promotion
