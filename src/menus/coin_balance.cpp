/*
 * Casts the stored coins to int and writes them to the label, skipping the write when the text
 * already matches.
 */
#include "menus/coin_balance.h"

#include <string>

#include "profile/player_prefs_handler.h"

void CoinBalance::refresh() {
  sl::ui::Text* t = coinsText.get();
  if (!t) return;
  std::string shown = std::to_string(static_cast<int>(sl::PlayerPrefsHandler::Coins));
  if (t->text != shown) t->setText(std::move(shown));
}

void CoinBalance::describe(sl::TypeBuilder<CoinBalance>& t) { t.field("coinsText", &CoinBalance::coinsText); }
