#include "platform/audio/sound_board.h"

#include <cmath>

#include <gtest/gtest.h>

namespace sl {
namespace {

class SoundBoardTest : public ::testing::Test {
 protected:
  SilentAudioDevice device;
  SoundLibrary library;
  std::vector<std::string> reports;
  SoundBoard board{device, library, [this](const std::string& l) { reports.push_back(l); }};
};

struct EffectCase {
  const char* name;
  float effects;  // effect volume of the board
  float volume;   // asked volume
  float heard;    // recorded volume
};

class SoundBoardEffects : public SoundBoardTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SoundBoardEffects, RecordsNameAndVolume) {
  const EffectCase& c = GetParam();
  ASSERT_TRUE(board.setVolumes(0.7f, c.effects));
  ASSERT_TRUE(board.playEffect(c.name, c.volume));
  ASSERT_EQ(device.plays().size(), 1u);
  const PlayRecord& r = device.plays()[0];
  EXPECT_EQ(r.name, c.name);
  EXPECT_FLOAT_EQ(r.volume, c.heard);
  EXPECT_EQ(r.channel, SoundChannel::Effect);
  EXPECT_FALSE(r.loop);
  EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundBoardEffects,
                         ::testing::Values(EffectCase{"Coins", 1, 1, 1}, EffectCase{"NOs", 0.5f, 1, 0.5f},
                                           EffectCase{"ButtonClick", 0.5f, 0.5f, 0.25f},
                                           EffectCase{"GameOver", 1, 3, 1}, EffectCase{"3", 0, 1, 0}));

TEST_F(SoundBoardTest, MusicLoopsAtMusicVolumeAndReplacesOtherMusic) {
  ASSERT_TRUE(board.setVolumes(0.7f, 1));
  ASSERT_TRUE(board.playMusic("Music"));
  ASSERT_TRUE(board.playMusic("Music"));  // already playing: not restarted
  ASSERT_EQ(device.plays().size(), 1u);
  EXPECT_EQ(device.plays()[0].channel, SoundChannel::Music);
  EXPECT_TRUE(device.plays()[0].loop);
  EXPECT_FLOAT_EQ(device.plays()[0].volume, 0.7f);

  ASSERT_TRUE(board.playMusic("GamePlay"));
  EXPECT_EQ(device.plays().size(), 2u);
  EXPECT_EQ(device.music(), "GamePlay");
  EXPECT_EQ(board.currentMusic(), "GamePlay");

  board.stopMusic();
  EXPECT_EQ(device.music(), "");
  EXPECT_EQ(board.currentMusic(), "");
  ASSERT_TRUE(board.playMusic("GamePlay")) << "after a stop the same music starts again";
  EXPECT_EQ(device.plays().size(), 3u);
}

TEST_F(SoundBoardTest, UnknownNamesPlayNothingAndSaySo) {
  EXPECT_FALSE(board.playEffect("Honk"));
  EXPECT_FALSE(board.playMusic("Opera"));
  EXPECT_TRUE(device.plays().empty());
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "Sound effect not found: Honk");
  EXPECT_EQ(reports[1], "Music not found: Opera");
}

TEST_F(SoundBoardTest, BadVolumesAreRefusedWhole) {
  ASSERT_TRUE(board.setVolumes(0.4f, 0.6f));
  EXPECT_FALSE(board.setVolumes(0.5f, 1.5f));
  EXPECT_FALSE(board.setVolumes(NAN, 0.5f));
  EXPECT_FLOAT_EQ(board.musicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(board.effectVolume(), 0.6f);
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(SoundBoardTest, LibraryKeepsClipsAndKnowsMusic) {
  auto a = library.find("Coins");
  EXPECT_EQ(a, library.find("Coins")) << "made once";
  EXPECT_TRUE(library.isMusic("GamePlay"));
  EXPECT_FALSE(library.isMusic("Coins"));
  auto own = std::make_shared<SoundClip>();
  own->name = "Horn";
  own->samples = {0.1f, 0.2f};
  library.add(own, false);
  EXPECT_TRUE(board.playEffect("Horn"));
  EXPECT_EQ(device.plays().back().name, "Horn");
}

TEST(AudioDeviceCurrent, IsSilentUntilOneIsInstalled) {
  AudioDevice::install(nullptr);
  EXPECT_STREQ(AudioDevice::current().kind(), "silent");
  auto d = std::make_unique<SilentAudioDevice>();
  SilentAudioDevice* raw = d.get();
  AudioDevice::install(std::move(d));
  EXPECT_EQ(&AudioDevice::current(), raw);
  AudioDevice::current().setMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(raw->masterVolume(), 0.25f);
  AudioDevice::install(nullptr);
}

}  // namespace
}  // namespace sl
