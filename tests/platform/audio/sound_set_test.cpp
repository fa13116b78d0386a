#include "platform/audio/sound_set.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/sound_library.h"
#include "platform/audio/sound_player.h"
#include "platform/core/engine.h"
#include "sound_fixtures.h"

namespace sl {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(OggDecoder, DecodesAToneToItsLengthAndLevel) {
  const Bytes file = test::oggTone(0.5f, 0.6f);
  std::string error;
  auto clip = decodeOggVorbis(file, "Tone", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name, "Tone");
  EXPECT_EQ(clip->sampleRate, 44100);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->frames(), 22050) << "the stream's exact length, no padding";
  EXPECT_FALSE(clip->streamed());
  const test::Level l = test::levelOf(clip->samples.data(), clip->samples.size());
  EXPECT_NEAR(l.peak, 0.6f, 0.05f);
  EXPECT_NEAR(l.rms, 0.6 / std::sqrt(2.0), 0.03);
}

TEST(OggDecoder, OpensMusicForStreamingWithoutDecodingIt) {
  auto file = std::make_shared<const Bytes>(test::oggTone(2.0f, 0.4f, 220, 22050));
  std::string error;
  auto clip = openOggVorbisStream(file, "Theme", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_TRUE(clip->streamed());
  EXPECT_TRUE(clip->samples.empty());
  EXPECT_EQ(clip->encoded, file) << "the file is kept, not copied";
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_EQ(clip->frames(), 44100);
  EXPECT_FLOAT_EQ(clip->seconds(), 2.0f);
}

// What a broken file looks like, made from a good one.
struct BrokenCase {
  const char* what;
  Bytes (*make)(Bytes good);
  const char* says;  // part of the error
};

const BrokenCase kBroken[] = {
    {"empty", [](Bytes) { return Bytes{}; }, "Ogg Vorbis"},
    {"text", [](Bytes) { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; }, "Ogg Vorbis"},
    {"cut in half", [](Bytes b) { b.resize(b.size() / 2); return b; }, "cut short"},
    {"last bytes missing", [](Bytes b) { b.resize(b.size() - 3); return b; }, "cut short"},
    {"damaged in the middle",
     [](Bytes b) {
       for (std::size_t i = b.size() / 2; i < b.size() / 2 + 16; ++i) b[i] ^= 0x5a;
       return b;
     },
     "damaged"},
    {"headers only",
     [](Bytes b) {
       b.resize(4500);
       return b;
     },
     ""},
};

class BrokenFiles : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFiles, AreRefusedWithAReasonAsEffectAndAsMusic) {
  const BrokenCase& c = GetParam();
  const Bytes bad = c.make(test::oggTone(4.0f, 0.5f));
  std::string error;
  EXPECT_FALSE(decodeOggVorbis(bad, "X", error)) << c.what;
  EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  error.clear();
  EXPECT_FALSE(openOggVorbisStream(std::make_shared<const Bytes>(bad), "X", error)) << c.what;
  EXPECT_FALSE(error.empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenFiles, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DecodeSoundFiles, GivesEachFileItsOwnResultWhateverTheThreads) {
  auto good = std::make_shared<const Bytes>(test::oggTone(0.3f, 0.5f));
  auto bad = std::make_shared<const Bytes>(Bytes{1, 2, 3});
  const std::vector<SoundFileData> files = {
      {"A", false, good}, {"B", false, bad}, {"C", true, good}, {"D", false, good}, {"E", true, bad}};
  for (unsigned threads : {1u, 3u, 16u}) {
    auto r = decodeSoundFiles(files, threads);
    ASSERT_EQ(r.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      const bool ok = files[i].bytes == good;
      EXPECT_EQ(r[i].clip != nullptr, ok) << i << " on " << threads;
      EXPECT_EQ(r[i].error.empty(), ok) << i << " on " << threads;
      if (ok) {
        EXPECT_EQ(r[i].clip->name, files[i].name);
      }
    }
    EXPECT_TRUE(r[2].clip->streamed());
    EXPECT_FALSE(r[0].clip->streamed());
  }
}

Json sound(const std::string& name, const std::string& file, bool music = false) {
  Json e = {{"name", name}, {"file", file}};
  if (music) e["music"] = true;
  return e;
}

// A content folder of its own: a scene "Room" whose sound player names the
// sound set "sounds/set", with the files the case writes.
class SoundSetLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAudioTypes();
    SoundPlayer::instance.clear();
    SoundLibrary::shared().clear();
    auto d = std::make_unique<SilentAudioDevice>();
    device = d.get();
    AudioDevice::install(std::move(d));
    engine.content().setRoot(dir.path);
    writeJson("scenes/Room.json", {{"objects", Json::array({Json{
                                                   {"name", "Sound"},
                                                   {"components", Json::array({Json{{"type", "SoundPlayer"},
                                                                                    {"sounds", Json::array({Json{{"asset", "sounds/set"}}})}}})}}})}});
    test::writeBytes(dir.path / "sounds/Chime.ogg", test::oggTone(0.2f, 0.5f, 880));
    test::writeBytes(dir.path / "sounds/Theme.ogg", test::oggTone(1.0f, 0.3f, 220));
  }
  void TearDown() override {
    AudioDevice::install(nullptr);
    SoundLibrary::shared().clear();
  }
  void writeJson(const std::string& file, const Json& j) {
    std::filesystem::create_directories((dir.path / file).parent_path());
    std::ofstream(dir.path / file) << j.dump(1);
  }
  void writeSet(const Json& sounds) { writeJson("sounds/set.json", {{"type", "SoundSet"}, {"sounds", sounds}}); }
  // The error lines written since `from`, in one string.
  static std::string errorsSince(std::size_t from) {
    std::string all;
    for (const LogLine& l : Log::since(from))
      if (l.level == LogLevel::Error) all += l.text + "\n";
    return all;
  }

  test::TempDir dir;
  Engine engine;
  SilentAudioDevice* device = nullptr;
};

TEST_F(SoundSetLoad, TheSceneLoadReadsEverySoundAndThePlayerPlaysThemByName) {
  writeSet(Json::array({sound("Chime", "sounds/Chime.ogg"), sound("Theme", "sounds/Theme.ogg", true)}));
  ASSERT_TRUE(engine.loadSceneNow("Room")) << errorsSince(0);
  auto chime = SoundLibrary::shared().find("Chime");
  ASSERT_TRUE(chime);
  EXPECT_FALSE(chime->streamed()) << "effects are decoded with the load";
  EXPECT_EQ(chime->frames(), 8820);
  EXPECT_TRUE(SoundLibrary::shared().isMusic("Theme"));
  EXPECT_TRUE(SoundLibrary::shared().find("Theme")->streamed());

  SoundPlayer* p = SoundPlayer::Instance();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->sounds.size(), 1u);
  ASSERT_NE(p->sounds[0].ptr, nullptr);
  EXPECT_EQ(p->sounds[0].ptr->find("Theme")->file, "sounds/Theme.ogg");
  EXPECT_TRUE(p->playEffect("Chime", 0.5f));
  EXPECT_TRUE(p->playMusic("Theme"));
  ASSERT_EQ(device->plays().size(), 2u);
  EXPECT_EQ(device->plays()[0].name, "Chime");
  EXPECT_FLOAT_EQ(device->plays()[0].volume, 0.5f);
  EXPECT_EQ(device->plays()[1].name, "Theme");
  EXPECT_EQ(device->plays()[1].channel, SoundChannel::Music);
  EXPECT_TRUE(device->plays()[1].loop);
}

struct BadSetCase {
  const char* what;
  Json sounds;
  const char* named;  // what the error line must name
};

class BadSoundSets : public SoundSetLoad, public ::testing::WithParamInterface<BadSetCase> {};

TEST_P(BadSoundSets, FailTheSceneLoadNamingTheFileAndLeaveTheLibraryAsItWas) {
  const BadSetCase& c = GetParam();
  test::writeBytes(dir.path / "sounds/Broken.ogg", Bytes{'n', 'o', 't', ' ', 'o', 'g', 'g'});
  auto cut = test::readBytes(dir.path / "sounds/Theme.ogg");
  cut.resize(cut.size() * 2 / 3);
  test::writeBytes(dir.path / "sounds/Cut.ogg", cut);
  auto earlier = test::toneClip("Chime");
  SoundLibrary::shared().add(earlier, false);
  writeSet(c.sounds);

  const std::size_t from = Log::total();
  EXPECT_FALSE(engine.loadSceneNow("Room")) << c.what;
  const std::string errors = errorsSince(from);
  EXPECT_NE(errors.find("sounds/set.json"), std::string::npos) << c.what << ": " << errors;
  EXPECT_NE(errors.find(c.named), std::string::npos) << c.what << ": " << errors;
  EXPECT_EQ(SoundLibrary::shared().find("Chime"), earlier) << c.what << ": the good sounds of a broken set do not join";
  EXPECT_FALSE(SoundLibrary::shared().has("Theme")) << c.what;
  EXPECT_EQ(engine.find("Sound"), nullptr) << c.what << ": nothing of the scene is built";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSoundSets,
    ::testing::Values(
        BadSetCase{"missing file", Json::array({sound("Theme", "sounds/Theme.ogg", true), sound("Gone", "sounds/Gone.ogg")}),
                   "sounds/Gone.ogg"},
        BadSetCase{"not Ogg Vorbis", Json::array({sound("Theme", "sounds/Theme.ogg", true), sound("B", "sounds/Broken.ogg")}),
                   "sound file 'sounds/Broken.ogg': not an Ogg Vorbis file"},
        BadSetCase{"music cut short", Json::array({sound("Theme", "sounds/Cut.ogg", true)}), "sounds/Cut.ogg"},
        BadSetCase{"outside the content folder",
                   Json::array({sound("Theme", "sounds/Theme.ogg", true), sound("Up", "../sounds/Chime.ogg")}),
                   "../sounds/Chime.ogg': not a path inside the content folder"},
        BadSetCase{"two of a name", Json::array({sound("Theme", "sounds/Theme.ogg", true), sound("Theme", "sounds/Chime.ogg")}),
                   "two sounds are named 'Theme'"},
        BadSetCase{"no file", Json::array({Json{{"name", "Theme"}}}), "needs a name and a file"},
        BadSetCase{"unknown key", Json::array({Json{{"name", "Theme"}, {"file", "sounds/Theme.ogg"}, {"loop", true}}}),
                   "no key 'loop'"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SoundSetLoad, ASetIsReadOncePerContentAndSharedByEveryScene) {
  writeSet(Json::array({sound("Chime", "sounds/Chime.ogg")}));
  ASSERT_TRUE(engine.loadSceneNow("Room"));
  auto first = SoundLibrary::shared().find("Chime");
  // The file goes; a second load of a scene naming the same set reads nothing.
  std::filesystem::remove(dir.path / "sounds/Chime.ogg");
  ASSERT_TRUE(engine.loadSceneNow("Room"));
  EXPECT_EQ(SoundLibrary::shared().find("Chime"), first);
}

}  // namespace
}  // namespace sl
