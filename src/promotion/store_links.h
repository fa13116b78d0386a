#pragma once
// This game's pages in the app store, for the store buttons and the rating
// panel: the store's web details page, and the store app's own address.
#include <string>

namespace promotion {

// The web details page (path /store/apps/details, query id = this game's
// identifier), from the app settings; "" when the settings name no page.
std::string storeDetailsPage();
// "market://details?id=" followed by this game's identifier.
std::string marketDetailsAddress();
// Opens an address through the system's opener; false (logged) when refused.
bool openStoreAddress(const std::string& address);

}  // namespace promotion
