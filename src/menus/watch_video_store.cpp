/*
 * Ties an offer's button, its video and its payout together by the offer's index.
 * WatchVideoBtnClicked hands the index to ShowRewardedAd, which leaves it in
 * Data_Container::currentRewardedAdId and asks the ads manager for a video. WatchVideoSuccess is a
 * separate entry point that books one watched video for the index it is given. Counts and coins
 * are read from storage when needed, so the object keeps no copy that could go stale.
 */
#include "menus/watch_video_store.h"

#include "ads/zarvo_ads_manager.h"
#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "profile/data_container.h"
#include "profile/grants.h"
#include "profile/player_prefs_handler.h"
#include "profile/profile_keys.h"

namespace {

void setText(const sl::Ref<sl::ui::Text>& label, const std::string& text) {
  if (sl::ui::Text* t = label.get()) t->setText(text);
}

// Returns a pointer into the vector, or null when k lies outside it; the pointer holds only as
// long as the vector is not changed.
template <class T>
const T* entry(const std::vector<T>& v, int k) {
  return k >= 0 && static_cast<std::size_t>(k) < v.size() ? &v[static_cast<std::size_t>(k)] : nullptr;
}

void show(const sl::Ref<sl::Object>& o, bool on) {
  if (sl::Object* x = o.get()) x->setActive(on);
}

std::string countKey(int offer) { return sl::profile_keys::numbered(sl::profile_keys::GetWatchVideo, offer); }

}  // namespace

int WatchVideoStore::watchedCount(int offer) {
  return sl::Prefs::getInt(countKey(offer), sl::profile_keys::kWatchVideoDefault);
}

void WatchVideoStore::showMoney() { setText(money, std::to_string(sl::PlayerPrefsHandler::Coins.get())); }

void WatchVideoStore::onFirstFrame() {
  // Each group of labels has its own loop and bound, so label and number lists of different
  // lengths fill as far as they match.
  for (std::size_t k = 0; k < watchedVideosCountText.size(); ++k)
    setText(watchedVideosCountText[k], std::to_string(watchedCount(static_cast<int>(k))));
  showMoney();
  for (std::size_t k = 0; k < TotalWatchVideoText.size() && k < numberOfvideo.size(); ++k)
    setText(TotalWatchVideoText[k], std::to_string(numberOfvideo[k]));
  for (std::size_t k = 0; k < watchVideoReward.size() && k < rewardTextWatchVideo.size(); ++k)
    setText(rewardTextWatchVideo[k], std::to_string(watchVideoReward[k]) + "k Coins");
}

// Refreshed every frame, because coins can also change outside this panel.
void WatchVideoStore::onFrame() { showMoney(); }

void WatchVideoStore::WatchVideoBtnClicked(int value) {
  if (sl::App::internetReachable()) ShowRewardedAd(value);
  else show(erroPanel, true);
}

void WatchVideoStore::ShowRewardedAd(int rewardedAdId) {
  // Checked again because this is an operation of its own and can be called without
  // WatchVideoBtnClicked. On this path an offline call ends silently, with no error panel.
  if (!sl::App::internetReachable()) return;
  // Set before the request, so the offer is already recorded when the video starts.
  sl::Data_Container::currentRewardedAdId = rewardedAdId;
  // Unlike the other call points this one does not wait for the ad layer:
  // the manager loads the slots it is missing.
  if (Zarvo_AdsManager* m = Zarvo_AdsManager::Instance()) m->ShowRewardedAd();
}

void WatchVideoStore::WatchVideoSuccess(int videoNo) {
  const int* needed = entry(numberOfvideo, videoNo);
  const int* reward = entry(watchVideoReward, videoNo);
  // An offer needs both numbers: without the requirement it cannot be judged, without the reward
  // it cannot be paid.
  if (!needed || !reward) {
    sl::Log::error("WatchVideoStore: no offer " + std::to_string(videoNo) + "; the video is not counted");
    return;
  }
  const std::string key = countKey(videoNo);
  // The count and a payout with its restart are stored together.
  const int rewardCoins = *reward, requirement = *needed;
  sl::grants::storeTogether("watch-video store offer " + std::to_string(videoNo), [&] {
    const int count = sl::Prefs::getInt(key, sl::profile_keys::kWatchVideoDefault) + 1;
    sl::Prefs::setInt(key, count);
    // With a requirement of 3 and a stored count of 2, this video makes 3, so the coins are added
    // and 0 is stored. Using >= also pays a count that is already above the requirement, for
    // instance after the number was lowered.
    if (count >= requirement) {
      if (sl::grants::amountIsValid(rewardCoins, "WatchVideoStore: watchVideoReward")) sl::grants::addCoins(rewardCoins);
      sl::Prefs::setInt(key, 0);
    }
    return true;
  });
  // The count is read back from the store, so the label shows what was kept: 0 after a payout, or
  // the old count if storing failed.
  if (const auto* label = entry(watchedVideosCountText, videoNo)) setText(*label, std::to_string(watchedCount(videoNo)));
  showMoney();
}

// Several buttons share this operation and are told apart by an exact match on the name; an
// unknown name does nothing.
void WatchVideoStore::BtnClick(const std::string& name) {
  if (name == "BtnWatchVideoPannel") {
    sl::gameTime().scale = 0;
    show(videoStore, true);
    show(mainPannel, false);
    showMoney();
  } else if (name == "btnCancel") {
    // Sets the scale to 1 whatever it was before the panel opened.
    sl::gameTime().scale = 1;
    show(videoStore, false);
    show(mainPannel, true);
  } else if (name == "btnErrorOk") {
    show(erroPanel, false);
  }
}

void WatchVideoStore::describe(sl::TypeBuilder<WatchVideoStore>& t) {
  using W = WatchVideoStore;
  t.field("numberOfvideo", &W::numberOfvideo)
      .field("watchVideoReward", &W::watchVideoReward)
      .field("watchedVideosCountText", &W::watchedVideosCountText)
      .field("TotalWatchVideoText", &W::TotalWatchVideoText)
      .field("rewardTextWatchVideo", &W::rewardTextWatchVideo)
      .field("money", &W::money)
      .field("videoStore", &W::videoStore)
      .field("mainPannel", &W::mainPannel)
      .field("erroPanel", &W::erroPanel)
      .op("WatchVideoBtnClicked", &W::WatchVideoBtnClicked)
      .op("ShowRewardedAd", &W::ShowRewardedAd)
      .op("WatchVideoSuccess", &W::WatchVideoSuccess)
      .op("BtnClick", &W::BtnClick);
}
