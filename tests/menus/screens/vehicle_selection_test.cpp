/*
 * These tests drive the vehicle showroom mostly through its own buttons and check what the player
 * sees against the coins, the stored purchases and the unlock flags. Coins, when a test needs
 * them, are set before openShowroom(), and the screen object is fetched with showroom() only after
 * that. The displayed vehicle (vehiclenum), the last unlocked one shown (UserCurrentVehicle) and
 * the stored choice (PlayerSelected) are three separate values, and several tests exist to keep
 * them apart. Unlocks live both in a static array and in the preference store, so the two are
 * checked together.
 */
#include "menu_fixture.h"
#include "support/disk_full.h"

namespace menus::test {
namespace {

using sl::PlayerPrefsHandler;

const std::string kShowroom = "Canvas/VehicleSelection";
std::string at(const std::string& child) { return kShowroom + "/" + child; }

TEST_F(MenuTest, FirstRunShowsVehicleZeroThenStepsToAPricedLockedVehicle) {
  openShowroom();
  VehicleSelection* vs = showroom();
  ASSERT_NE(vs, nullptr);
  EXPECT_EQ(sl::QualityLevels::global().current(), VehicleSelection::kShowroomQuality);
  EXPECT_FALSE(shown(at("NotEnoughCoins")));
  EXPECT_TRUE(shown(at("Play")));
  EXPECT_FALSE(shown(at("Buy")));
  EXPECT_TRUE(shown(at("Models/Vehicle0")));

  // Counted only now because reaching the showroom adds a click of its own.
  const int clicksBefore = clicks();
  click(at("Next"));
  EXPECT_EQ(vs->vehiclenum, 1);
  EXPECT_EQ(text(at("Price")), "500");
  EXPECT_TRUE(shown(at("Buy")));
  EXPECT_FALSE(shown(at("Play")));
  EXPECT_FALSE(shown(at("Models/Vehicle0")));
  EXPECT_TRUE(shown(at("Models/Vehicle1")));
  EXPECT_TRUE(sl::Log::contains("vehicnume1"));
  EXPECT_EQ(component<SparkProbe>(at("Spark"))->plays, 1);
  EXPECT_EQ(clicks(), clicksBefore) << "stepping plays no click";
  // Vehicle 1 is displayed but locked, so the current choice must stay on the unlocked vehicle 0.
  EXPECT_EQ(vs->UserCurrentVehicle, 0);
}

TEST_F(MenuTest, SteppingPastEitherEndChangesNothingAndPlaysNoEffect) {
  openShowroom();
  VehicleSelection* vs = showroom();
  click(at("Previous"));
  EXPECT_EQ(vs->vehiclenum, 0);
  for (int i = 0; i < 3; ++i) click(at("Next"));
  ASSERT_EQ(vs->vehiclenum, 3);
  // Both counts are taken at the last vehicle, after three successful steps, so any difference
  // below can only come from the refused fourth press.
  const int sparks = component<SparkProbe>(at("Spark"))->plays;
  const std::size_t lines = sl::Log::total();
  click(at("Next"));
  EXPECT_EQ(vs->vehiclenum, 3);
  EXPECT_TRUE(shown(at("Models/Vehicle3")));
  EXPECT_EQ(component<SparkProbe>(at("Spark"))->plays, sparks);
  EXPECT_EQ(sl::Log::total(), lines);
}

TEST_F(MenuTest, BuyingWithExactlyThePriceLeavesZeroAndUnlocksForGood) {
  // The price of vehicle 1 is 500, so this is the boundary: 500 - 500 leaves 0 and the purchase
  // must still go through.
  PlayerPrefsHandler::Coins = 500;
  openShowroom();
  VehicleSelection* vs = showroom();
  click(at("Next"));
  click(at("Buy"));
  EXPECT_EQ(PlayerPrefsHandler::Coins, 0);
  EXPECT_EQ(sl::Prefs::getInt("VehiclePurchaseIndex1", 0), 1);
  EXPECT_TRUE(VehicleSelection::unlockVehicleFlag[1]);
  EXPECT_EQ(vs->UserCurrentVehicle, 1);
  EXPECT_TRUE(shown(at("Play")));
  EXPECT_FALSE(shown(at("Buy")));
  EXPECT_TRUE(sl::Log::contains("congratx"));
  EXPECT_TRUE(sl::Log::contains("unlockvehicleflageTruefrom index1"));
  EXPECT_EQ(PlayerPrefsHandler::PlayerSelected, 0) << "buying does not choose";
  // A further purchase of the same vehicle takes nothing.
  PlayerPrefsHandler::Coins = 800;
  // Called directly because the Buy button is hidden by now. A second charge would leave 300
  // instead of 800.
  vs->Purchase();
  EXPECT_EQ(PlayerPrefsHandler::Coins, 800);
}

TEST_F(MenuTest, TooFewCoinsShowsTheMessageAndChangesNothing) {
  // One coin short of the price of 500.
  PlayerPrefsHandler::Coins = 499;
  openShowroom();
  VehicleSelection* vs = showroom();
  click(at("Next"));
  click(at("Buy"));
  EXPECT_TRUE(shown(at("NotEnoughCoins")));
  EXPECT_TRUE(sl::Log::contains("sorry better luck next time"));
  EXPECT_EQ(PlayerPrefsHandler::Coins, 499);
  EXPECT_FALSE(VehicleSelection::unlockVehicleFlag[1]);
  // Asks whether the key exists at all, since reading it with a default of 0 could not tell a
  // missing key from a stored 0.
  EXPECT_FALSE(sl::Prefs::has("VehiclePurchaseIndex1"));
  EXPECT_EQ(vs->UserCurrentVehicle, 0);
  EXPECT_TRUE(shown(at("Buy")));
  click(at("NotEnoughCoins/Ok"));
  EXPECT_FALSE(shown(at("NotEnoughCoins")));
}

TEST_F(MenuTest, APurchaseThatCannotBeStoredTakesNoCoinsAndUnlocksNothing) {
  PlayerPrefsHandler::Coins = 800;
  openShowroom();
  VehicleSelection* vs = showroom();
  click(at("Next"));
  {
    // Writes fail only while this object lives, so the closing brace is what lets the second press
    // on Buy succeed.
    sl::test::DiskFull full;
    ASSERT_TRUE(full.ok());
    click(at("Buy"));
  }
  // The purchase has to be stored before coins are taken or the flag is set; in the other order a
  // failed write would cost the player 500 coins for a vehicle that is gone in the next run.
  EXPECT_EQ(PlayerPrefsHandler::Coins, 800);
  EXPECT_FALSE(sl::Prefs::has("VehiclePurchaseIndex1"));
  EXPECT_FALSE(VehicleSelection::unlockVehicleFlag[1]);
  EXPECT_TRUE(shown(at("Buy")));
  EXPECT_FALSE(sl::Log::contains("congratx"));
  // Once the disk takes writes again, the same button buys it.
  click(at("Buy"));
  EXPECT_EQ(PlayerPrefsHandler::Coins, 300);
  EXPECT_EQ(sl::Prefs::getInt("VehiclePurchaseIndex1", 0), 1);
  EXPECT_EQ(vs->UserCurrentVehicle, 1);
}

TEST_F(MenuTest, ANegativePriceOrIncrementIsRefused) {
  PlayerPrefsHandler::Coins = 100;
  openShowroom();
  VehicleSelection* vs = showroom();
  // A plain comparison would let this through, as 100 is more than -500, and subtracting the price
  // would then raise the coins to 600.
  vs->vehiclesPrice[1] = -500;
  click(at("Next"));
  click(at("Buy"));
  EXPECT_EQ(PlayerPrefsHandler::Coins, 100);
  EXPECT_FALSE(VehicleSelection::unlockVehicleFlag[1]);
  EXPECT_TRUE(sl::Log::contains("Purchase: price of vehicle 1 -500 is negative; refused"));
  vs->incrementCoins(-50);
  EXPECT_EQ(PlayerPrefsHandler::Coins, 100);
  // 100 + 2147483647 does not fit in a 32-bit int, so the sum must stop at the largest value
  // instead of wrapping to a negative one.
  vs->incrementCoins(2147483647);
  EXPECT_EQ(PlayerPrefsHandler::Coins, 2147483647);
}

TEST_F(MenuTest, SteppingToALockedVehicleKeepsTheLastUnlockedOneAsTheChoice) {
  PlayerPrefsHandler::Coins = 1000;
  openShowroom();
  VehicleSelection* vs = showroom();
  click(at("Next"));
  click(at("Next"));
  click(at("Buy"));  // vehicle 2
  ASSERT_EQ(PlayerPrefsHandler::Coins, 0);
  click(at("Next"));  // vehicle 3, locked
  // Vehicle 3 is on display, but the choice stays at 2, the last unlocked vehicle stepped to.
  EXPECT_EQ(vs->UserCurrentVehicle, 2);
  EXPECT_FALSE(shown(at("Play")));
  EXPECT_TRUE(shown(at("Buy")));
  EXPECT_EQ(text(at("Price")), "1500");
}

TEST_F(MenuTest, BuyingTwoThenSteppingBackToZeroAndPlayingStoresZero) {
  PlayerPrefsHandler::Coins = 1000;
  openShowroom();
  click(at("Next"));
  click(at("Next"));
  click(at("Buy"));
  click(at("Previous"));
  click(at("Previous"));
  // Read after the purchase and the steps, so the difference of one belongs to Play alone.
  const int clicksBefore = clicks();
  click(at("Play"));
  // Stepping back onto the unlocked vehicle 0 makes it the choice again, so Play must not store
  // the vehicle 2 just bought.
  EXPECT_EQ(PlayerPrefsHandler::PlayerSelected, 0);
  EXPECT_EQ(clicks(), clicksBefore + 1);
  EXPECT_FALSE(shown(kShowroom));
  EXPECT_TRUE(shown("Canvas/ModeSelection"));
}

TEST_F(MenuTest, UnlocksSurviveAMenuReloadAndANewRun) {
  PlayerPrefsHandler::Coins = 1000;
  openShowroom();
  click(at("Next"));
  click(at("Next"));
  click(at("Buy"));
  engine.loadScene("MainMenu");
  frame();
  // Starts from the main menu and ends with the showroom on vehicle 2, so the scene has to be
  // loaded afresh before each call. The ASSERT inside leaves only the lambda, not the test.
  auto check = [&](const char* when) {
    click("Canvas/MainMenu/Play");
    frame();
    VehicleSelection* vs = showroom();
    ASSERT_NE(vs, nullptr) << when;
    EXPECT_EQ(vs->vehiclenum, 0) << when;
    EXPECT_TRUE(shown(at("Play"))) << "vehicle 0 is offered with the play button, " << when;
    click(at("Next"));
    EXPECT_FALSE(shown(at("Play"))) << "vehicle 1 was not bought, " << when;
    click(at("Next"));
    EXPECT_TRUE(shown(at("Play"))) << "vehicle 2 stays bought, " << when;
    EXPECT_EQ(vs->UserCurrentVehicle, 2) << when;
  };
  check("after a reload");
  // A new run: the flags in memory start over and come from the store.
  VehicleSelection::unlockVehicleFlag.fill(false);
  // Vehicle 0 is never bought, so its flag is set by hand; the flag of vehicle 2 can now only come
  // back from the stored purchase.
  VehicleSelection::unlockVehicleFlag[0] = true;
  engine.loadScene("MainMenu");
  frame();
  check("in a new run");
}

TEST_F(MenuTest, CoinLabelsFollowAChangeMadeElsewhereWithinAFrame) {
  PlayerPrefsHandler::Coins = 120;
  openShowroom();
  EXPECT_EQ(text(at("CoinsA")), "120");
  sl::Data_Container::CoinsAddition(1000);
  // The labels are refreshed by the frame step, so without this frame they could still read 120.
  frame();
  EXPECT_EQ(text(at("CoinsA")), "1120");
  EXPECT_EQ(text(at("CoinsB")), "1120");
}

TEST_F(MenuTest, SelectVehicleStoresAtOnceEvenWhenLocked) {
  openShowroom();
  VehicleSelection* vs = showroom();
  vs->SelectVehicle(3);
  EXPECT_EQ(PlayerPrefsHandler::PlayerSelected, 3);
  EXPECT_EQ(vs->vehiclenum, 3);
  // Checks all four models, so one left visible beside vehicle 3 would be caught.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(at("Models/Vehicle" + std::to_string(i))), i == 3) << i;
  EXPECT_TRUE(shown(at("Buy")));
  EXPECT_EQ(vs->UserCurrentVehicle, 0);
  // A vehicle the showroom does not have is refused.
  vs->SelectVehicle(4);
  // Valid numbers run from 0 to 3, so 4 and -1 are the nearest wrong ones on either side.
  vs->SelectVehicle(-1);
  EXPECT_EQ(PlayerPrefsHandler::PlayerSelected, 3);
  EXPECT_EQ(vs->vehiclenum, 3);
}

TEST_F(MenuTest, BackFromTheShowroomReturnsToThePreviousPanel) {
  openShowroom();
  click(at("Back"));
  EXPECT_FALSE(shown(kShowroom));
  EXPECT_TRUE(shown("Canvas/MainMenu"));
  // One click comes from the way into the showroom and one from Back.
  EXPECT_EQ(clicks(), 2);
}

}  // namespace
}  // namespace menus::test
