#pragma once
// Interstitial and rewarded ads: created for an ad unit, loaded with a
// request, shown over the whole screen. Their events are raised on the main
// loop, in the order they happened: loaded or failed to load (with the
// network's message); then, for a shown ad, opening, left application (the
// player followed the click-through), earned reward (rewarded ads watched to
// the end) and closed.
//
// Ads are shared objects: the caller holds one, and the layer keeps a
// shown ad alive until it is closed, so its closing events still arrive
// after the caller has let it go. Answers of a load for an ad that nobody
// holds any more are dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"

namespace sl {
class Texture;
}

namespace sl::ads {

struct LoadedCreative;
struct LoadAnswer;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdEvent<> onAdLoaded;
  AdEvent<const std::string&> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;
  AdEvent<> onAdLeftApplication;

  const std::string& adUnitId() const { return unit_; }
  AdFormat format() const { return format_; }

  // A new load replaces the answer of any earlier one.
  void loadAd(const AdRequest& request);
  // Loaded and not yet shown.
  bool isLoaded() const { return state_ == State::Loaded; }
  // Shows a loaded ad over the whole screen; the game is paused until it
  // closes. Does nothing (with a log line) when it is not loaded or another
  // full-screen ad is in front.
  void show();
  // Frees the ad: no event is raised after this, a shown ad closes, and it
  // never loads again. Safe to repeat.
  void destroy();
  bool destroyed() const { return state_ == State::Destroyed; }
  bool showing() const { return state_ == State::Showing; }

  // What the layer's screen reports (main loop). Each queues its event.
  void screenLeftApplication();
  void screenEarnedReward(const Reward& reward);
  void screenClosed();
  const std::shared_ptr<const LoadedCreative>& creative() const { return creative_; }
  const std::shared_ptr<Texture>& picture() const { return picture_; }

 protected:
  FullScreenAd(std::string adUnitId, AdFormat format) : unit_(std::move(adUnitId)), format_(format) {}
  virtual void raiseEarned(const Reward&) {}

 private:
  enum class State { None, Loading, Loaded, Showing, Shown, Destroyed };
  void applyAnswer(std::uint64_t serial, const LoadAnswer& a);
  // Queues `raise` for the main loop; it runs only if the ad still exists
  // and has not been destroyed by then.
  void queue(std::function<void(FullScreenAd&)> raise);

  std::string unit_;
  AdFormat format_;
  State state_ = State::None;
  std::uint64_t serial_ = 0;
  std::shared_ptr<const LoadedCreative> creative_;
  std::shared_ptr<Texture> picture_;
};

class InterstitialAd : public FullScreenAd {
 public:
  static std::shared_ptr<InterstitialAd> create(std::string adUnitId);

 private:
  explicit InterstitialAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), AdFormat::Interstitial) {}
};

class RewardedAd : public FullScreenAd {
 public:
  static std::shared_ptr<RewardedAd> create(std::string adUnitId);
  // The player watched to the end; raised before closed.
  AdEvent<const Reward&> onUserEarnedReward;

 private:
  explicit RewardedAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), AdFormat::Rewarded) {}
  void raiseEarned(const Reward& r) override { onUserEarnedReward.raise(r); }
};

}  // namespace sl::ads
