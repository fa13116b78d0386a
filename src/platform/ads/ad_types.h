#pragma once
// The plain values of the advertising layer: ad sizes and positions, the
// request configuration, ad requests and their builder, rewards and the
// initialisation status.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sl::ads {

// The formats an ad unit serves.
enum class AdFormat { Banner, Interstitial, Rewarded, Native };
const char* formatName(AdFormat f);

// A banner's size in density-independent pixels; the smart banner spans
// the screen's width at a height that suits the screen.
struct AdSize {
  int width = 0;
  int height = 0;
  bool fullWidth = false;

  static AdSize banner() { return {320, 50, false}; }
  static AdSize mediumRectangle() { return {300, 250, false}; }
  static AdSize iabBanner() { return {468, 60, false}; }
  static AdSize leaderboard() { return {728, 90, false}; }
  static AdSize smartBanner() { return {0, 0, true}; }
  bool operator==(const AdSize&) const = default;
};

// Where a banner sits on the screen. The numbering is the layer's own.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// Whether requests should be treated as directed at children.
enum class ChildDirected { Unspecified, False, True };

// Settings that apply to every request of the run.
struct RequestConfiguration {
  ChildDirected childDirected = ChildDirected::Unspecified;
  std::vector<std::string> testDeviceIds;
};

// One ad request: what the caller adds to it.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  ChildDirected childDirected = ChildDirected::Unspecified;
  std::vector<std::pair<std::string, std::string>> extras;
};

// Builds a request step by step.
class AdRequestBuilder {
 public:
  AdRequestBuilder& addTestDevice(std::string id) { r_.testDevices.push_back(std::move(id)); return *this; }
  AdRequestBuilder& addKeyword(std::string k) { r_.keywords.push_back(std::move(k)); return *this; }
  AdRequestBuilder& tagForChildDirectedTreatment(bool on) {
    r_.childDirected = on ? ChildDirected::True : ChildDirected::False;
    return *this;
  }
  AdRequestBuilder& addExtra(std::string key, std::string value) {
    r_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  AdRequest build() const { return r_; }

 private:
  AdRequest r_;
};

// What a rewarded ad pays, as the network states it.
struct Reward {
  double amount = 0;
  std::string type;
};

// The state of initialisation, per network adapter.
struct InitStatus {
  std::map<std::string, bool> adapters;  // adapter name -> ready
};

}  // namespace sl::ads
