#pragma once
#include <string>

// What the reward dispatch grants by reward id (Data_Container::
// RewardedAdWatched pays the row of Data_Container::currentRewardedAdId).
namespace rewards {

enum RewardId { StoreOffer = 0, ThousandCoins = 1, LevelSkip = 2, Revive = 3, LevelRewardAgain = 4 };

// Coins the rewards pay: the coin addition, stored as one grant and held at
// the 32-bit limits.
void grantCoins(int coins);

// Parses a whole number in plain decimal digits (an optional sign, blanks
// around it); false for anything else or a number outside 32 bits.
bool parseWholeNumber(const std::string& text, int& out);

// A reward amount in its default text form ("1", "2.5"), for the log lines.
std::string amountText(double amount);

}  // namespace rewards
