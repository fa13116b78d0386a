#pragma once
// What the player sees of ads: banner strips at their position and size,
// and one full-screen ad at a time, drawn on a canvas of their own over the
// game. An interstitial's close button wakes after its close delay; a
// rewarded video plays for its length with a countdown, grants its reward
// only at the end, and asks before an early close whether to give the
// reward up. The call to action follows the click-through address. While a
// full-screen ad is in front the game is paused; it resumes when the ad
// closes. In headless runs a simulated player acts by the run's policy.
#include <map>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace sl {
class Object;
}

namespace sl::ads {

class AdsSystem;
class BannerView;
class FullScreenAd;

// The controls of an ad screen call their ad through this component
// ("Close", "ConfirmClose", "KeepWatching", "Open").
class AdView : public Component {
 public:
  std::function<void(const std::string& action)> act;
  static void describe(TypeBuilder<AdView>& t);
};

class AdScreens {
 public:
  explicit AdScreens(AdsSystem& system);
  ~AdScreens();
  AdScreens(const AdScreens&) = delete;
  AdScreens& operator=(const AdScreens&) = delete;

  // ---- full screen ---------------------------------------------------------
  // Puts a loaded ad in front and pauses the game; false when one is
  // already in front.
  bool showFullScreen(std::shared_ptr<FullScreenAd> ad);
  // Takes the ad away without its closing event (the ad was destroyed).
  void dismissFullScreen();
  bool fullScreenShowing() const { return session_ != nullptr; }
  // The player's actions, as the screen's buttons take them.
  void pressClose();     // closes, or on an unfinished video asks first
  void confirmClose();   // gives the reward up and closes
  void keepWatching();   // back to the video
  void clickThrough();   // follows the ad's address ("left application")

  struct State {
    bool showing = false;
    bool rewarded = false;
    float elapsed = 0;    // seconds the ad has played
    float length = 0;     // a video's length (0 for an interstitial)
    bool closable = false;
    bool warning = false;  // the early-close question is up
    bool ended = false;    // the video played to its end
  };
  State state() const;

  // ---- banners -------------------------------------------------------------
  void showBanner(BannerView& view);
  void refreshBanner(BannerView& view);
  void removeBanner(const BannerView* view);
  // The strip of a banner view, or nullptr.
  Object* bannerObject(const BannerView* view) const;

  // The canvas the ads are drawn on (made on first use; kept across loads).
  Object* layer();
  // Runs each frame with the frame's real time.
  void update(float realDelta);

 private:
  struct Session;
  void buildFullScreen(Session& s);
  void refreshFullScreen();
  void close(bool earned);
  void simulatePlayer();

  AdsSystem& system_;
  Ref<Object> layer_;
  std::unique_ptr<Session> session_;
  std::map<const BannerView*, Ref<Object>> banners_;
  int bannerSerial_ = 0;
};

}  // namespace sl::ads
