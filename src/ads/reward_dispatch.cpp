// The reward dispatch: turns a granted rewarded video into the game reward
// its reward id selects.
#include "ads/reward_dispatch.h"

#include <charconv>
#include <sstream>

#include "menus/watch_video_store.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/game_controller.h"
#include "play/level_win_handler.h"
#include "play/registries.h"
#include "profile/data_container.h"

namespace rewards {

// Stream defaults keep six significant digits and no trailing zeros, so 1000000 becomes "1e+06";
// the text suits log lines, not parsing back.
std::string amountText(double amount) {
  std::ostringstream s;
  s << amount;
  return s.str();
}

void grantCoins(int coins) { sl::Data_Container::CoinsAddition(coins); }

// Trims blanks, then leaves the range check to from_chars. " +250 " gives 250, while "1,000" stops
// at the comma and fails. out is written on success only.
bool parseWholeNumber(const std::string& text, int& out) {
  std::size_t b = text.find_first_not_of(" \t");
  std::size_t e = text.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  std::string_view s(text.data() + b, e - b + 1);
  // from_chars takes a minus sign but rejects a plus, so the plus is cut off first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

}  // namespace rewards

// Reads the id when the reward arrives, not when the video starts, so currentRewardedAdId must
// still name the offer the player picked. An id outside the list pays nothing.
void sl::Data_Container::RewardedAdWatched() {
  sl::Log::info("Reward Received");
  switch (currentRewardedAdId) {
    case rewards::StoreOffer:
      if (WatchVideoStore* store = sl::engine().findFirst<WatchVideoStore>()) store->WatchVideoSuccess(0);
      break;
    case rewards::ThousandCoins:
      rewards::grantCoins(1000);
      break;
    case rewards::LevelSkip:
      // Only while a level is playing.
      if (GameController* game = GameController::Instance()) game->LevelSkip();
      break;
    case rewards::Revive:
      if (GameController* game = GameController::Instance()) {
        game->RespawnPlayerPosition();
        game->heartImage = 3;
        game->timeLeft = 5.0f;
      }
      // The level goes on after a revive, winnable again.
      if (GameStateHandler* g = GameStateHandler::Instance()) g->isGameFailed = false;
      break;
    case rewards::LevelRewardAgain:
      if (LevelWinHandler* win = sl::engine().findFirst<LevelWinHandler>()) {
        const sl::ui::Text* total = win->totalRewardText.get();
        int coins = 0;
        // The amount is taken from the text on display: "500" adds 500 coins, while a labelled
        // text such as "Coins 500" adds none and is logged.
        if (total && rewards::parseWholeNumber(total->text, coins)) rewards::grantCoins(coins);
        else sl::Log::error("the level reward \"" + (total ? total->text : std::string()) + "\" is not a whole number; no coins added");
      }
      break;
    default:
      break;
  }
}
