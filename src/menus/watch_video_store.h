#pragma once
// WatchVideoStore: a store panel whose offers pay coins for watching
// rewarded videos. Offer k asks for numberOfvideo[k] videos; each video
// granted for it counts one, and at the number asked for the offer pays
// watchVideoReward[k] coins and starts again from 0. The counts live in the
// preference store. Opening the panel stops the game's clock, closing it
// starts it again. A video is asked for only while the internet is
// reachable; otherwise the error panel shows.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class WatchVideoStore : public sl::Behaviour {
 public:
  std::vector<int> numberOfvideo;
  std::vector<int> watchVideoReward;
  std::vector<sl::Ref<sl::ui::Text>> watchedVideosCountText;
  std::vector<sl::Ref<sl::ui::Text>> TotalWatchVideoText;
  std::vector<sl::Ref<sl::ui::Text>> rewardTextWatchVideo;
  sl::Ref<sl::ui::Text> money;
  sl::Ref<sl::Object> videoStore;
  sl::Ref<sl::Object> mainPannel;
  sl::Ref<sl::Object> erroPanel;

  void WatchVideoBtnClicked(int value);
  void ShowRewardedAd(int rewardedAdId);
  void WatchVideoSuccess(int videoNo);
  void BtnClick(const std::string& name);

  // The stored watched count of offer k.
  static int watchedCount(int offer);

  void onFirstFrame() override;
  void onFrame() override;
  static void describe(sl::TypeBuilder<WatchVideoStore>& t);

 private:
  void showMoney();
};
