#pragma once
// What the house ad network is set to (content/settings/ads.json, "network"
// and "units") and its catalogue of creatives (content/ads/catalogue.json):
// the studio's own titles, each with a title, a body, a call to action, a
// picture under content/ and a click-through address.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"

namespace sl::ads {

// How a run treats ads: the network fills or never answers, and in headless
// runs how the simulated player treats a full-screen ad.
enum class AdPolicy {
  Watch,       // full-screen ads are watched to the end, then closed
  CloseEarly,  // full-screen ads are closed as soon as they can be
  NoFill,      // every load fails
  NeverInit,   // initialisation never completes
};
// "watch", "close-early", "no-fill", "never-init"; false for anything else.
bool parsePolicy(const std::string& text, AdPolicy& out);
const char* policyName(AdPolicy p);

struct HouseSettings {
  double initLatency = 0.5;   // seconds from initialise to its completion
  double loadLatency = 0.4;   // seconds from a load to its answer
  double fillRate = 1.0;      // share of loads that fill, 0 to 1
  std::string failureMessage = "No fill";
  std::uint64_t seed = 1;     // creatives and fill draws follow it
  float interstitialCloseDelay = 3;  // seconds before an interstitial can be closed
  float rewardedLength = 6;          // seconds a rewarded video plays
  Reward reward{1, "coins"};         // what a rewarded unit states it pays
  // Ad unit ids this network serves, with their format; a load for any
  // other id, or for the wrong format, fails.
  std::map<std::string, AdFormat> units;
  // Custom native template ids this network serves.
  std::vector<std::string> customTemplates;
};

struct Creative {
  std::string id;
  std::string title;
  std::string body;
  std::string callToAction;
  std::string picture;  // path under the content folder
  std::string address;  // click-through
};

struct Catalogue {
  std::vector<Creative> creatives;
};

// Reads <contentRoot>/settings/ads.json. Missing or broken: a log line and
// the defaults (a missing file is not an error; a broken one is).
HouseSettings loadHouseSettings(const std::filesystem::path& contentRoot);
// Reads <contentRoot>/ads/catalogue.json; entries without a title or a
// picture are skipped with a log line.
Catalogue loadCatalogue(const std::filesystem::path& contentRoot);

}  // namespace sl::ads
