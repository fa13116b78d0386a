/*
 * Checks the player-wide data object: that its coin balance is the one the preferences handler
 * shows, that a single copy lives on through scene loads, and that its operations and class-wide
 * values can be reached by name. The fixture feeds the engine two small scenes from memory, and
 * Menu is the one that creates the object. A separate test reads the GameSettings record from the
 * content folder on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "profile/data_container.h"
#include "profile/player_prefs_handler.h"
#include "profile/register.h"

using sl::Data_Container;
using sl::PlayerPrefsHandler;

namespace {

class DataContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Prefs::useInMemory();
    sl::registerProfileTypes();
    // Class-wide values outlive the engine of one test, so they are reset before the next scene
    // load.
    Data_Container::currentRewardedAdId = 0;
    Data_Container::instance.clear();
    sl::Log::clear();
    engine.content().put("scenes/index", {{"scenes", {"Menu", "Play"}}});
    // Every load of Menu brings a new Keeper, while Play brings none; the survival test needs both
    // situations.
    engine.content().put("scenes/Menu",
                         sl::Json::parse(R"({"objects": [{"name": "Keeper", "components": [{"type": "Data_Container"}]}]})"));
    engine.content().put("scenes/Play", sl::Json::parse(R"({"objects": [{"name": "Level"}]})"));
  }
  sl::Engine engine;
};

}  // namespace

TEST_F(DataContainerTest, BothCoinAccessorsShareOneBalance) {
  PlayerPrefsHandler::Coins = 500;
  Data_Container::Coins -= 120;  // a purchase through the other accessor
  EXPECT_EQ(PlayerPrefsHandler::Coins, 380);
  EXPECT_EQ(Data_Container::Coins, 380);
  Data_Container::CoinsAddition(1000);
  EXPECT_EQ(PlayerPrefsHandler::Coins, 1380);
  EXPECT_TRUE(sl::Log::contains("1000 Coins Added"));
}

// loadSceneNow() has the scene ready on return, while loadScene() is followed by frames before its
// result is checked.
TEST_F(DataContainerTest, SurvivesSceneLoadsOnce) {
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  Data_Container* first = Data_Container::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->object().scene(), engine.persistentScene());  // kept before any frame
  engine.loadScene("Play");
  engine.runFrames(2);
  EXPECT_EQ(engine.sceneName(), "Play");
  EXPECT_EQ(Data_Container::Instance(), first);
  // Back to the menu: its new copy gives way to the kept one.
  engine.loadScene("Menu");
  engine.runFrames(2);
  // Comparing the pointer alone would miss a second copy left in the scene, so the number of
  // components is checked too.
  EXPECT_EQ(engine.findAll<Data_Container>(true).size(), 1u);
  EXPECT_EQ(Data_Container::Instance(), first);
}

TEST_F(DataContainerTest, OperationsAndClassWideValuesByName) {
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  Data_Container* dc = Data_Container::Instance();
  ASSERT_NE(dc, nullptr);
  ASSERT_TRUE(sl::TypeRegistry::global().call(*dc, "CoinsAddition", sl::Arg(25)));
  EXPECT_EQ(PlayerPrefsHandler::Coins, 25);
  EXPECT_TRUE(sl::Log::contains("25 Coins Added"));
  // Text cannot stand in for a number: the call reports failure and the balance stays at 25.
  EXPECT_FALSE(sl::TypeRegistry::global().call(*dc, "CoinsAddition", sl::Arg(std::string("lots"))));
  EXPECT_EQ(PlayerPrefsHandler::Coins, 25);
  Data_Container::currentRewardedAdId = 3;
  // The field is found through the type but read with an object at hand, although its value is
  // class-wide; write() gives that value as JSON.
  const auto* f = dc->typeInfo()->field("currentRewardedAdId");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->write(dc), sl::Json(3));
  // Coins is reached as a field as well, and shows the 25 added through the call by name.
  EXPECT_EQ(dc->typeInfo()->field("Coins")->write(dc), sl::Json(25));
}

TEST(GameSettingsAsset, TheRecordTheSoundPlayerReads) {
  std::ifstream in(std::string(STUNTLINE_CONTENT_DIR) + "/data/GameSettings.json");
  ASSERT_TRUE(in);
  // The last argument turns exceptions off, so a damaged file gives a value that fails the object
  // check below instead of ending the test with a throw.
  sl::Json j = sl::Json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["type"], "GameSettings");
  EXPECT_EQ(j["MusicVolume"], 0.7);
  EXPECT_EQ(j["SFXVolume"], 1);
  EXPECT_EQ(j["timeScale"], 1);
  EXPECT_EQ(j["frameRate"], 60);
  EXPECT_EQ(j["showFrameCounter"], false);
}
