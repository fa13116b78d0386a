/*
 * Checks the layer that turns sound names into playback. The board looks a name up in the library,
 * scales the asked volume by its own effect or music volume, and hands the clip to the device;
 * problems go to a report callback. The silent device makes no sound but remembers plays and
 * voices, so tests compare what reached it. The journal, which is shared by devices, and the
 * installation of the current device are tested on their own at the end.
 */
#include "platform/audio/sound_board.h"

#include <cmath>

#include <gtest/gtest.h>

#include "sound_fixtures.h"

namespace sl {
namespace {

// The board comes last among the members because it works on the device and library above it, and
// its callback writes to the reports; all three must exist before it and outlive it.
class SoundBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second argument of add tells music from effects, and unknown names are reported
    // differently for the two.
    for (const char* n : {"Chime", "Whoosh", "Click", "Thud", "Beep"}) library.add(test::toneClip(n), false);
    library.add(test::toneClip("Theme"), true);
    library.add(test::toneClip("Drive"), true);
  }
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

// The heard volume is the asked one, clamped to 1, times the board's effect volume. The music
// volume of 0.7 matches none of the expected values, so using the wrong one would show.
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

// Thud asks for 3 and is heard at 1, while Click gives 0.5 times 0.5 = 0.25. Beep comes out at 0
// and still counts as a play: silence is recorded, not skipped.
INSTANTIATE_TEST_SUITE_P(Cases, SoundBoardEffects,
                         ::testing::Values(EffectCase{"Chime", 1, 1, 1}, EffectCase{"Whoosh", 0.5f, 1, 0.5f},
                                           EffectCase{"Click", 0.5f, 0.5f, 0.25f},
                                           EffectCase{"Thud", 1, 3, 1}, EffectCase{"Beep", 0, 1, 0}));

TEST_F(SoundBoardTest, MusicLoopsAtMusicVolumeAndReplacesOtherMusic) {
  ASSERT_TRUE(board.setVolumes(0.7f, 1));
  ASSERT_TRUE(board.playMusic("Theme"));
  // Asking again for the running music succeeds without a new play, so a caller may repeat the
  // request without making the tune jump back to its start.
  ASSERT_TRUE(board.playMusic("Theme"));  // already playing: not restarted
  ASSERT_EQ(device.plays().size(), 1u);
  EXPECT_EQ(device.plays()[0].channel, SoundChannel::Music);
  EXPECT_TRUE(device.plays()[0].loop);
  EXPECT_FLOAT_EQ(device.plays()[0].volume, 0.7f);

  ASSERT_TRUE(board.playMusic("Drive"));
  EXPECT_EQ(device.plays().size(), 2u);
  EXPECT_EQ(device.music(), "Drive");
  EXPECT_EQ(board.currentMusic(), "Drive");

  board.stopMusic();
  EXPECT_EQ(device.music(), "");
  EXPECT_EQ(board.currentMusic(), "");
  // Stopping also clears the remembered name; otherwise the check for music already playing would
  // swallow this request.
  ASSERT_TRUE(board.playMusic("Drive")) << "after a stop the same music starts again";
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
  // The music volume 0.5 is valid, yet it must not be applied when its partner is refused, so 0.4
  // stays.
  EXPECT_FALSE(board.setVolumes(0.5f, 1.5f));
  // NaN compares false with every number, so a check asking only whether a value is below 0 or
  // above 1 would let it through.
  EXPECT_FALSE(board.setVolumes(NAN, 0.5f));
  EXPECT_FLOAT_EQ(board.musicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(board.effectVolume(), 0.6f);
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(SoundBoardTest, LibraryHoldsWhatWasAddedAndKnowsMusic) {
  EXPECT_TRUE(library.isMusic("Drive"));
  EXPECT_FALSE(library.isMusic("Chime"));
  EXPECT_FALSE(library.has("Horn"));
  EXPECT_EQ(library.find("Horn"), nullptr) << "nothing is made up for a name it does not hold";
  auto own = test::toneClip("Horn");
  library.add(own, false);
  // Compares pointers: the library gives back the very clip that was added.
  EXPECT_EQ(library.find("Horn"), own);
  EXPECT_TRUE(board.playEffect("Horn"));
  EXPECT_EQ(device.plays().back().name, "Horn");
  // Adding under a known name replaces the clip and its kind, so the former effect now counts as
  // music.
  library.add(test::toneClip("Horn"), true);
  EXPECT_TRUE(library.isMusic("Horn")) << "a later add replaces";
}

TEST_F(SoundBoardTest, HeldVoicesFollowTheirRateAndGainUnderTheEffectVolume) {
  ASSERT_TRUE(board.setVolumes(0.7f, 0.5f));
  // The journal also holds starts from earlier tests, so the position is noted first and only
  // later records are read.
  const std::size_t before = SoundJournal::total();
  const int id = board.startVoice("Whoosh");
  ASSERT_GT(id, 0);
  const auto* v = device.voice(id);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->name, "Whoosh");
  EXPECT_EQ(v->gain, 0.0f) << "a voice starts silent";
  const auto started = SoundJournal::since(before);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(started[0].loop);
  board.setVoice(id, 1.8f, 0.6f);
  EXPECT_FLOAT_EQ(device.voice(id)->rate, 1.8f);
  EXPECT_FLOAT_EQ(device.voice(id)->gain, 0.3f) << "0.6 of the effect volume 0.5";
  // A changed effect volume is heard at the next setting.
  ASSERT_TRUE(board.setVolumes(0.7f, 1.0f));
  // The device holds the finished product of gain and effect volume, so a new effect volume
  // reaches a running voice only when it is set again: first 0.6 times 0.5 = 0.3, now 0.6 times 1
  // = 0.6.
  board.setVoice(id, 1.8f, 0.6f);
  EXPECT_FLOAT_EQ(device.voice(id)->gain, 0.6f);
  // The rate is limited to 8 and the gain to 1.
  board.setVoice(id, 100.0f, 7.0f);
  EXPECT_FLOAT_EQ(device.voice(id)->rate, 8.0f) << "clamped";
  EXPECT_FLOAT_EQ(device.voice(id)->gain, 1.0f);
  board.setVoice(id, NAN, NAN);
  EXPECT_FLOAT_EQ(device.voice(id)->rate, 8.0f) << "not a number keeps the rate";
  // For the gain, NaN means silence, unlike the rate, where the last good value stays.
  EXPECT_FLOAT_EQ(device.voice(id)->gain, 0.0f);
  const int second = board.startVoice("Click");
  EXPECT_NE(second, id);
  board.stopVoice(id);
  EXPECT_EQ(device.voice(id), nullptr);
  EXPECT_EQ(device.voiceCount(), 1);
  board.stopAll();
  EXPECT_EQ(device.voiceCount(), 0) << "stopping everything stops the voices";
  // 0 stands for no voice, which is why a started voice must have an id above 0. Callers can pass
  // it on to setVoice without checking.
  EXPECT_EQ(board.startVoice("Nope"), 0);
  EXPECT_EQ(reports.back(), "Sound effect not found: Nope");
  board.setVoice(0, 1, 1);  // no voice: nothing happens
  board.stopVoice(12345);
}

TEST(SoundJournal, KeepsEveryStartOnAnyDeviceForReadersByPosition) {
  SilentAudioDevice device;
  // A mark is a position in the whole history of starts, not an index into what is still kept.
  const std::size_t mark = SoundJournal::total();
  device.play(test::toneClip("Chime"), 0.5f, SoundChannel::Effect, false);
  device.play(test::toneClip("Theme"), 7.0f, SoundChannel::Music, true);
  auto since = SoundJournal::since(mark);
  ASSERT_EQ(since.size(), 2u);
  EXPECT_EQ(since[0].name, "Chime");
  EXPECT_FLOAT_EQ(since[0].volume, 0.5f);
  EXPECT_EQ(since[1].channel, SoundChannel::Music);
  EXPECT_FLOAT_EQ(since[1].volume, 1.0f) << "clamped as the device hears it";
  EXPECT_TRUE(SoundJournal::since(SoundJournal::total()).empty());
  // Past the limit the oldest records go; positions stay valid.
  for (int i = 0; i < 5000; ++i) device.play(test::toneClip("Click"), 1, SoundChannel::Effect, false);
  auto kept = SoundJournal::since(mark);
  // 5002 starts followed the mark. Fewer come back, although the mark now lies before the oldest
  // record kept, and the newest is still last.
  EXPECT_LT(kept.size(), 5002u);
  EXPECT_FALSE(kept.empty());
  EXPECT_EQ(kept.back().name, "Click");
}

TEST(AudioDeviceCurrent, IsSilentUntilOneIsInstalled) {
  AudioDevice::install(nullptr);
  EXPECT_STREQ(AudioDevice::current().kind(), "silent");
  auto d = std::make_unique<SilentAudioDevice>();
  // Installing moves ownership to AudioDevice, so this plain pointer is valid only until the next
  // install.
  SilentAudioDevice* raw = d.get();
  AudioDevice::install(std::move(d));
  EXPECT_EQ(&AudioDevice::current(), raw);
  AudioDevice::current().setMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(raw->masterVolume(), 0.25f);
  // Puts the silent default back so that later tests do not inherit this device.
  AudioDevice::install(nullptr);
}

}  // namespace
}  // namespace sl
