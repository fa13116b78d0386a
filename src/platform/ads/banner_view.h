#pragma once
// A banner view: a strip of the given size at one of the seven positions.
// A loaded banner is displayed at once, without a further call; hide and
// show switch it off and on, destroy removes it for good. Its events are
// raised on the main loop.
#include <cstdint>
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

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> create(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  AdEvent<> onAdLoaded;
  AdEvent<const std::string&> onAdFailedToLoad;
  AdEvent<> onAdOpening;  // the player pressed the banner
  AdEvent<> onAdLeftApplication;

  const std::string& adUnitId() const { return unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  void loadAd(const AdRequest& request);
  bool isLoaded() const { return loaded_ && !destroyed_; }
  void hide();
  void show();
  bool hidden() const { return hidden_; }
  // Shown on screen: loaded, not hidden, not destroyed.
  bool displayed() const { return isLoaded() && !hidden_; }
  void destroy();
  bool destroyed() const { return destroyed_; }

  // The banner's screen reports a press of its call to action (main loop).
  void screenClicked();
  const std::shared_ptr<const LoadedCreative>& creative() const { return creative_; }
  const std::shared_ptr<Texture>& picture() const { return picture_; }

 private:
  BannerView(std::string adUnitId, AdSize size, AdPosition position)
      : unit_(std::move(adUnitId)), size_(size), position_(position) {}
  void applyAnswer(std::uint64_t serial, const LoadAnswer& a);

  std::string unit_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  std::uint64_t serial_ = 0;
  std::shared_ptr<const LoadedCreative> creative_;
  std::shared_ptr<Texture> picture_;
};

}  // namespace sl::ads
