/*
 * Runs the showroom around two numbers: vehiclenum, the vehicle on show, and UserCurrentVehicle,
 * the unlocked one that PlayButtonClick stores as the player's choice. Stepping and selecting set
 * vehiclenum and then call showState, which swaps the buy and play buttons. Purchase writes to the
 * preference store first and updates the shared unlock flags only after that succeeded. The flags
 * are filled from the store in onFirstFrame; until that has happened once in a run, only vehicle 0
 * counts as unlocked.
 */
#include "menus/vehicle_selection.h"

#include "menus/screen_steps.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "profile/coin_math.h"
#include "profile/grants.h"
#include "profile/player_prefs_handler.h"
#include "profile/profile_keys.h"

using menus::setShown;

namespace {
// Gives null for an index outside the list as well as for an empty reference, so callers need a
// single check.
sl::Object* at(const std::vector<sl::Ref<sl::Object>>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}
}  // namespace

bool VehicleSelection::isUnlocked(int i) { return i >= 0 && i < kMaxVehicles && unlockVehicleFlag[static_cast<std::size_t>(i)]; }

std::string VehicleSelection::purchaseKey(int i) {
  return sl::profile_keys::numbered(sl::profile_keys::VehiclePurchaseIndex, i);
}

void VehicleSelection::loadUnlockFlags() {
  if (vehicleCount() > kMaxVehicles)
    sl::Log::error("VehicleSelection: " + std::to_string(vehicleCount()) + " vehicles in the showroom; only the first " +
                   std::to_string(kMaxVehicles) + " can be unlocked");
  // Stops at the smaller of the two counts: with 40 vehicles only flags 0 to 31 are filled. Each
  // flag reached is overwritten, not only set, so the store decides again on every scene load.
  for (int i = 0; i < vehicleCount() && i < kMaxVehicles; ++i)
    unlockVehicleFlag[static_cast<std::size_t>(i)] =
        i == 0 || sl::Prefs::getInt(purchaseKey(i), sl::profile_keys::kVehiclePurchaseDefault) != 0;
}

void VehicleSelection::onFirstFrame() {
  loadUnlockFlags();
  setShown(DontEnoughCoins, false);
  menus::platform().setQualityLevel(kShowroomQuality);
}

void VehicleSelection::onFrame() {
  // onFirstFrame does not call showState, so this is what puts the buttons right for the free
  // vehicle when the showroom opens on it.
  if (vehiclenum == 0) {
    setShown(playButton, true);
    setShown(RequireCoinsButton, false);
  }
  const std::string coins = std::to_string(getCurrentCoins());
  // Written every frame, so the labels follow a balance that changes anywhere, not just through
  // Purchase.
  for (const auto& label : coinTexts)
    if (sl::ui::Text* t = label.get()) t->setText(coins);
}

void VehicleSelection::showState() {
  const int v = vehiclenum;
  // A vehicle without a price entry gets an empty text, which also clears the price of the one
  // shown before.
  if (sl::ui::Text* t = RequiresCoinsText.get())
    t->setText(v >= 0 && static_cast<std::size_t>(v) < vehiclesPrice.size()
                   ? std::to_string(vehiclesPrice[static_cast<std::size_t>(v)])
                   : std::string());
  if (isUnlocked(v)) {
    // Moved only for an unlocked vehicle; browsing past a locked one leaves the last usable choice
    // in place.
    UserCurrentVehicle = v;
    setShown(RequireCoinsButton, false);
    setShown(playButton, true);
  } else {
    setShown(RequireCoinsButton, true);
    setShown(playButton, false);
  }
}

void VehicleSelection::stepTo(int next) {
  if (sl::Object* spark = sparkParticle.get()) menus::platform().playParticles(*spark);
  // The old model has to be hidden while vehiclenum still holds its index. showState reads the new
  // number, so it comes after the assignment.
  if (sl::Object* o = at(VehicleArray, vehiclenum)) o->setActive(false);
  if (sl::Object* o = at(VehicleArray, next)) o->setActive(true);
  vehiclenum = next;
  showState();
  sl::Log::info("vehicnume" + std::to_string(vehiclenum));
}

void VehicleSelection::NextVehicle() {
  // There is no wrap-around: with 5 vehicles a step from 4 does nothing. An empty list compares 0
  // with -1 and also stops here.
  if (vehiclenum >= vehicleCount() - 1) return;
  stepTo(vehiclenum + 1);
}

void VehicleSelection::PreviousVehicle() {
  if (vehiclenum <= 0) return;
  stepTo(vehiclenum - 1);
}

void VehicleSelection::SelectVehicle(int vehicleNo) {
  // Only the showroom's vehicles can be chosen; the play scene has a vehicle
  // template for each of them and for nothing else.
  if (vehicleNo < 0 || vehicleNo >= vehicleCount()) {
    sl::Log::error("SelectVehicle: there is no vehicle " + std::to_string(vehicleNo) + "; the chosen vehicle stays " +
                   std::to_string(static_cast<int>(sl::PlayerPrefsHandler::PlayerSelected)));
    return;
  }
  sl::PlayerPrefsHandler::PlayerSelected = vehicleNo;
  vehiclenum = vehicleNo;
  // Goes over the whole list instead of hiding one old model, because a selection can jump from
  // any vehicle to any other.
  for (int i = 0; i < vehicleCount(); ++i)
    if (sl::Object* o = at(VehicleArray, i)) o->setActive(i == vehicleNo);
  showState();
}

void VehicleSelection::Purchase() {
  const int v = vehiclenum;
  // Both limits count, since v indexes the price list and the fixed-size flag array further down.
  if (v < 0 || static_cast<std::size_t>(v) >= vehiclesPrice.size() || v >= kMaxVehicles) {
    sl::Log::error("Purchase: vehicle " + std::to_string(v) + " has no price; nothing bought");
    return;
  }
  // The buy button is hidden for an unlocked vehicle; a second purchase
  // would take the price again for nothing.
  if (isUnlocked(v)) {
    sl::Log::info("Purchase: vehicle " + std::to_string(v) + " is already unlocked; no coins taken");
    return;
  }
  const int coins = getCurrentCoins();
  const int price = vehiclesPrice[static_cast<std::size_t>(v)];
  // Tested before the comparison with the balance: a negative price would pass that comparison,
  // and subtracting it would add coins.
  if (!sl::grants::amountIsValid(price, "Purchase: price of vehicle " + std::to_string(v))) return;
  // A price equal to the balance is accepted: 500 coins buy a vehicle for 500 and leave 0.
  if (price > coins) {
    setShown(DontEnoughCoins, true);
    sl::Log::info("sorry better luck next time");
    return;
  }
  // The coins and the unlock are stored together, or neither is.
  const bool stored = sl::grants::storeTogether("vehicle purchase", [&] {
    // Success needs both writes. If the coin write fails, && skips the unlock write and the whole
    // function reports failure.
    return sl::Prefs::setInt(COINS_KEY, sl::coin_math::subtract(coins, price)) &&
           sl::Prefs::setInt(purchaseKey(v), 1);
  });
  // Nothing in memory or on screen has changed up to here, so after a failed store the vehicle
  // stays locked and its buy button stays visible.
  if (!stored) return;
  sl::Log::info("congratx");
  setShown(playButton, true);
  UserCurrentVehicle = v;
  setShown(RequireCoinsButton, false);
  unlockVehicleFlag[static_cast<std::size_t>(v)] = true;
  sl::Log::info(std::string("unlockvehicleflage") + (unlockVehicleFlag[static_cast<std::size_t>(v)] ? "True" : "False") +
                "from index" + std::to_string(v));
}

void VehicleSelection::closeEnoughCoins() { setShown(DontEnoughCoins, false); }

void VehicleSelection::PlayButtonClick() {
  menus::playClick();
  setShown(vehicleSelection, false);
  setShown(modeSelectionPannel, true);
  // Takes UserCurrentVehicle and not vehiclenum, because the vehicle on show may be locked: after
  // stepping from unlocked vehicle 1 to locked vehicle 2, vehicle 1 is stored.
  sl::PlayerPrefsHandler::PlayerSelected = UserCurrentVehicle;
}

void VehicleSelection::BackFromVehicleSelection() {
  menus::playClick();
  setShown(vehicleSelection, false);
  setShown(previousPanel, true);
}

void VehicleSelection::StoreInVehicle() { setShown(StoreVehicle, true); }

// Reads the store on each call and keeps no copy, so Purchase and the labels work from the current
// balance.
int VehicleSelection::getCurrentCoins() const { return sl::Prefs::getInt(COINS_KEY, sl::profile_keys::kCoinsDefault); }
void VehicleSelection::setCurrentCoins(int coins) { sl::Prefs::setInt(COINS_KEY, coins); }
void VehicleSelection::incrementCoins(int increment) {
  // Bound to buttons with an amount from the scene: a negative one is no reward.
  if (!sl::grants::amountIsValid(increment, "incrementCoins: amount")) return;
  // The balance is read inside the stored step, right before the sum is written, so the addition
  // starts from the value being replaced.
  sl::grants::storeTogether("incrementCoins", [&] {
    return sl::Prefs::setInt(COINS_KEY, sl::coin_math::add(getCurrentCoins(), increment));
  });
}

void VehicleSelection::describe(sl::TypeBuilder<VehicleSelection>& t) {
  t.field("VehicleArray", &VehicleSelection::VehicleArray)
      .field("vehiclenum", &VehicleSelection::vehiclenum)
      .field("RequireCoinsButton", &VehicleSelection::RequireCoinsButton)
      .field("RequiresCoinsText", &VehicleSelection::RequiresCoinsText)
      .field("UserCurrentVehicle", &VehicleSelection::UserCurrentVehicle)
      .field("playButton", &VehicleSelection::playButton)
      .field("vehiclesPrice", &VehicleSelection::vehiclesPrice)
      .field("DontEnoughCoins", &VehicleSelection::DontEnoughCoins)
      .field("vehicleSelection", &VehicleSelection::vehicleSelection)
      .field("modeSelectionPannel", &VehicleSelection::modeSelectionPannel)
      .field("previousPanel", &VehicleSelection::previousPanel)
      .field("coinTexts", &VehicleSelection::coinTexts)
      .field("COINS_KEY", &VehicleSelection::COINS_KEY)
      .field("StoreVehicle", &VehicleSelection::StoreVehicle)
      .field("sparkParticle", &VehicleSelection::sparkParticle);
  t.op("NextVehicle", &VehicleSelection::NextVehicle)
      .op("PreviousVehicle", &VehicleSelection::PreviousVehicle)
      .op("SelectVehicle", &VehicleSelection::SelectVehicle)
      .op("Purchase", &VehicleSelection::Purchase)
      .op("closeEnoughCoins", &VehicleSelection::closeEnoughCoins)
      .op("PlayButtonClick", &VehicleSelection::PlayButtonClick)
      .op("BackFromVehicleSelection", &VehicleSelection::BackFromVehicleSelection)
      .op("StoreInVehicle", &VehicleSelection::StoreInVehicle)
      .op("setCurrentCoins", &VehicleSelection::setCurrentCoins)
      .op("incrementCoins", &VehicleSelection::incrementCoins);
}
