/*
 * Tests the sound player and the audio source against a silent device that records what it is
 * asked to play, so name, volume and channel can be read back through plays(). Players are built
 * from templates put into the engine's content, the way loaded data would arrive: a settings
 * record gives the volumes, the shared library gives the clip, and the device gets the call. The
 * installed device, the library and the claimed player instance are global, so the fixture resets
 * them for each test, and these tests cannot run side by side in one process.
 */
#include "platform/audio/sound_player.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "sound_fixtures.h"
#if SL_AUDIO_WITH_PREFS
#include "platform/prefs/pref_store.h"
#endif

namespace sl {
namespace {

class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAudioTypes();
    // The claimed instance is static and outlives the engine of the test before, so it is cleared
    // before a new player tries to claim it.
    SoundPlayer::instance.clear();
    auto d = std::make_unique<SilentAudioDevice>();
    // The raw pointer is taken before the move, since d is null afterwards. Ownership goes to
    // install; device only serves to look at what was played.
    device = d.get();
    AudioDevice::install(std::move(d));
    SoundLibrary::shared().clear();
    // The last argument tells music from effects: these three are effects, Theme and Drive below
    // are music.
    for (const char* n : {"Chime", "Click", "Beep"}) SoundLibrary::shared().add(test::toneClip(n), false);
    for (const char* n : {"Theme", "Drive"}) SoundLibrary::shared().add(test::toneClip(n), true);
#if SL_AUDIO_WITH_PREFS
    // Stored volumes win over the record, so the store is kept in memory, away from anything saved
    // on the machine.
    Prefs::useInMemory();
#endif
    // 0.4 and 0.6 differ from the defaults 0.7 and 1.0 that the bad settings cases expect, so a
    // player that ignored this record would be noticed.
    engine.content().put("test/GameSettings", Json::parse(R"({"type": "GameSettings",
        "MusicVolume": 0.4, "SFXVolume": 0.6, "timeScale": 1, "frameRate": 60, "showFrameCounter": false})"));
  }
  // Runs while the engine member still exists: its objects are destroyed after this, with no
  // device installed. device must not be used from here on.
  void TearDown() override {
    AudioDevice::install(nullptr);
    SoundLibrary::shared().clear();
  }

  // A sound player built from data, reading the given settings record.
  SoundPlayer* makePlayer(const std::string& settings, const std::string& name = "Sound") {
    // The template is stored under "t/" plus the name, so two players in one test need different
    // names.
    engine.content().put("t/" + name, Json{{"name", name},
                                           {"components", Json::array({Json{{"type", "SoundPlayer"},
                                                                             {"settingsAsset", settings}}})}});
    Object* o = engine.instantiate(TemplateRef("t/" + name));
    return o->getComponent<SoundPlayer>();
  }

  Engine engine;
  SilentAudioDevice* device = nullptr;
};

TEST_F(SoundPlayerTest, StartsWithTheVolumesOfItsSettingsRecord) {
  SoundPlayer* p = makePlayer("test/GameSettings");
  ASSERT_EQ(SoundPlayer::Instance(), p);
  EXPECT_FLOAT_EQ(p->musicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(p->sfxVolume(), 0.6f);
  ASSERT_TRUE(p->playEffect("Chime"));
  ASSERT_TRUE(p->playMusic("Drive"));
  ASSERT_EQ(device->plays().size(), 2u);
  EXPECT_EQ(device->plays()[0].name, "Chime");
  EXPECT_FLOAT_EQ(device->plays()[0].volume, 0.6f);
  EXPECT_EQ(device->plays()[1].name, "Drive");
  EXPECT_EQ(device->plays()[1].channel, SoundChannel::Music);
  EXPECT_FLOAT_EQ(device->plays()[1].volume, 0.4f);
}

struct BadSettingsCase {
  const char* what;
  const char* json;  // nullptr: no such asset
  const char* logged;
};

class SoundPlayerBadSettings : public SoundPlayerTest, public ::testing::WithParamInterface<BadSettingsCase> {};

TEST_P(SoundPlayerBadSettings, FallsBackToTheRecordDefaultsAndSaysSo) {
  const BadSettingsCase& c = GetParam();
  // A null json puts nothing, so the player asks for a record that does not exist.
  if (c.json) engine.content().put("test/Bad", Json::parse(c.json));
  // Only lines logged after this point count, so an older error with the same text cannot satisfy
  // the case.
  const std::size_t from = Log::total();
  SoundPlayer* p = makePlayer("test/Bad");
  EXPECT_FLOAT_EQ(p->musicVolume(), 0.7f) << c.what;
  EXPECT_FLOAT_EQ(p->sfxVolume(), 1.0f) << c.what;
  bool found = false;
  for (const LogLine& l : Log::since(from)) found |= l.level == LogLevel::Error && l.text.find(c.logged) != std::string::npos;
  EXPECT_TRUE(found) << c.what;
  EXPECT_TRUE(p->playEffect("Click")) << "still plays";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPlayerBadSettings,
    ::testing::Values(BadSettingsCase{"missing record", nullptr, "Sound settings not loaded"},
                      BadSettingsCase{"volume out of range", R"({"type": "GameSettings", "MusicVolume": 3})",
                                      "must lie between 0 and 1"},
                      BadSettingsCase{"not a number", R"({"type": "GameSettings", "SFXVolume": "loud"})",
                                      "Sound settings not loaded"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SoundPlayerTest, DuplicateRemovesItselfAndLeavesTheMusicPlaying) {
  SoundPlayer* first = makePlayer("test/GameSettings", "First");
  first->playMusic("Theme");
  makePlayer("test/GameSettings", "Second");
  // The duplicate's object is looked up only after a frame has run, which gives its removal time
  // to happen.
  engine.frame(1.0 / 60);
  EXPECT_EQ(engine.find("Second"), nullptr);
  EXPECT_EQ(SoundPlayer::Instance(), first);
  EXPECT_EQ(device->music(), "Theme");

  engine.destroy(&first->object());
  engine.frame(1.0 / 60);
  EXPECT_EQ(device->music(), "") << "the claimed player's music goes with it";
}

TEST_F(SoundPlayerTest, OperationsByNameForBoundCalls) {
  SoundPlayer* p = makePlayer("test/GameSettings");
  auto& reg = TypeRegistry::global();
  EXPECT_TRUE(reg.call(*p, "PlayEffect", std::string("Click")));
  EXPECT_TRUE(reg.call(*p, "PlayMusic", std::string("Theme")));
  EXPECT_TRUE(reg.call(*p, "SetMasterVolume", 0.25f));
  ASSERT_EQ(device->plays().size(), 2u);
  EXPECT_EQ(device->plays()[0].name, "Click");
  EXPECT_FLOAT_EQ(SoundPlayer::masterVolume(), 0.25f);
  EXPECT_TRUE(reg.call(*p, "StopMusic"));
  EXPECT_EQ(device->music(), "");

  const std::size_t from = Log::total();
  // The call still returns true, because the operation exists and was run. The unknown sound shows
  // only in the log and in a play count that stays at 2.
  EXPECT_TRUE(reg.call(*p, "PlayEffect", std::string("Honk")));
  EXPECT_EQ(device->plays().size(), 2u);
  ASSERT_FALSE(Log::since(from).empty());
  EXPECT_EQ(Log::since(from).back().text, "Sound effect not found: Honk");
}

TEST_F(SoundPlayerTest, AudioSourcePlaysItsClipOnceAtItsVolume) {
  engine.content().put("t/panel", Json::parse(R"({"name": "Panel",
      "components": [{"type": "AudioSource", "clip": "Click", "volume": 0.5}]})"));
  AudioSource* s = engine.instantiate(TemplateRef("t/panel"))->getComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(device->plays().empty()) << "nothing plays on its own";
  EXPECT_TRUE(s->play());
  EXPECT_TRUE(s->playOnce("Beep", 1));
  EXPECT_TRUE(TypeRegistry::global().call(*s, "PlayOnce", std::string("Chime")));
  ASSERT_EQ(device->plays().size(), 3u);
  EXPECT_EQ(device->plays()[0].name, "Click");
  EXPECT_FLOAT_EQ(device->plays()[0].volume, 0.5f);
  EXPECT_EQ(device->plays()[1].name, "Beep");
  EXPECT_EQ(device->plays()[2].name, "Chime");
  EXPECT_FALSE(s->playOnce("Nothing"));
  EXPECT_TRUE(Log::contains("Audio clip not found: Nothing"));
}

#if SL_AUDIO_WITH_PREFS
TEST_F(SoundPlayerTest, StoredVolumesWinOverTheRecord) {
  // Stored before the player is made, because it takes its volumes as it starts. Only the music
  // volume is stored, so each volume is seen to choose its source separately.
  Prefs::setFloat("MusicVolume", 0.2f);
  SoundPlayer* p = makePlayer("test/GameSettings");
  EXPECT_FLOAT_EQ(p->musicVolume(), 0.2f);
  EXPECT_FLOAT_EQ(p->sfxVolume(), 0.6f) << "no stored effect volume: the record's";
}
#endif

}  // namespace
}  // namespace sl
