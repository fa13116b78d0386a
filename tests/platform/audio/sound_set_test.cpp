/*
 * Tests the way from Ogg Vorbis bytes to sounds a scene can play. The first tests call the decoder
 * directly: a whole decode, a stream that keeps the encoded file, and an effect whose decode is
 * deferred until pcm() is first called. The later ones write a scene, a sound set and sound files
 * into a temporary content folder, load the scene, and look at the shared library and the device.
 * A counter of files read shows when decoding happens, and it is cumulative, so tests compare it
 * with a value taken beforehand. The device, library and player instance are global and are reset
 * for each scene test.
 */
#include "platform/audio/sound_set.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_audio_device.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/sound_library.h"
#include "platform/audio/sound_player.h"
#include "platform/core/engine.h"
#include "sound_fixtures.h"

namespace sl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Encoding loses detail, so length is compared exactly but level only within a margin. 0.5 s at
// 44100 Hz is 22050 frames, and a sine of peak 0.6 has an RMS of 0.6 / sqrt(2), about 0.424; the 5
// ms fades lower that only slightly.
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
  // At 22050 Hz, 2 s are 44100 frames. The rate differs from the fixtures' default of 44100, so a
  // clip that assumed the default would report the wrong rate and length.
  auto file = std::make_shared<const Bytes>(test::oggTone(2.0f, 0.4f, 220, 22050));
  std::string error;
  auto clip = openOggVorbisStream(file, "Theme", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_TRUE(clip->streamed());
  EXPECT_TRUE(clip->samples.empty());
  // Compares the shared pointers, not the bytes: the clip must hold the very same buffer, which
  // then lives as long as the clip does.
  EXPECT_EQ(clip->encoded, file) << "the file is kept, not copied";
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_EQ(clip->frames(), 44100);
  EXPECT_FLOAT_EQ(clip->seconds(), 2.0f);
}

// What a broken file looks like, made from a good one.
struct BrokenCase {
  const char* what;
  // Takes the bytes by value, so each case spoils its own copy. A plain function pointer is enough
  // because the lambdas capture nothing.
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
       // XOR with a nonzero value changes each of these 16 bytes whatever it held, while the
       // length stays the same, so the file is damaged without being cut short.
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

// Each broken file goes through all three ways of opening. Error is cleared in between, so a
// message left by one cannot pass for the next. The streaming way only has to give some reason,
// while the other two must give the expected one.
TEST_P(BrokenFiles, AreRefusedWithAReasonAsEffectAndAsMusic) {
  const BrokenCase& c = GetParam();
  const Bytes bad = c.make(test::oggTone(4.0f, 0.5f));
  std::string error;
  EXPECT_FALSE(decodeOggVorbis(bad, "X", error)) << c.what;
  EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  error.clear();
  EXPECT_FALSE(openOggVorbisStream(std::make_shared<const Bytes>(bad), "X", error)) << c.what;
  EXPECT_FALSE(error.empty()) << c.what;
  error.clear();
  EXPECT_FALSE(openOggVorbisEffect(std::make_shared<const Bytes>(bad), "X", "x.ogg", error)) << c.what << " (deferred)";
  EXPECT_NE(error.find(c.says), std::string::npos) << c.what << " (deferred): " << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenFiles, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// One bad file must not spoil its neighbours, and results must come back in the order of the
// input. Five files on 1, 3 and 16 threads cover no parallel work, threads that take several
// files, and more threads than files. A, C and D share one buffer, so it may be read by several
// threads at once.
TEST(DecodeSoundFiles, GivesEachFileItsOwnResultWhateverTheThreads) {
  auto good = std::make_shared<const Bytes>(test::oggTone(0.3f, 0.5f));
  auto bad = std::make_shared<const Bytes>(Bytes{1, 2, 3});
  const std::vector<SoundFileData> files = {
      {"A", false, good, "a.ogg"}, {"B", false, bad, "b.ogg"}, {"C", true, good, "c.ogg"},
      {"D", false, good, "d.ogg"}, {"E", true, bad, "e.ogg"}};
  for (unsigned threads : {1u, 3u, 16u}) {
    auto r = decodeSoundFiles(files, threads);
    ASSERT_EQ(r.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      // Pointer comparison is enough here, as every entry holds either the good buffer or the bad
      // one.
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

// An effect loaded while no device uses samples: its headers are read, its
// audio waits for the first call that asks for it.
TEST(DeferredEffect, KnowsItsLayoutAndLengthAndDecodesOnceToWhatALoadDecodes) {
  const std::vector<SoundFileData> files = {
      {"Mono", false, std::make_shared<const Bytes>(test::oggTone(0.7f, 0.5f)), "sounds/Mono.ogg"},
      {"Low", false, std::make_shared<const Bytes>(test::oggTone(0.3f, 0.4f, 220, 22050)), "sounds/Low.ogg"}};
  // The eager decode supplies the expected values. It runs before the counter is read, so its own
  // file reads are not counted below.
  const auto eager = decodeSoundFiles(files, 2);
  const std::uint64_t before = oggVorbisFilesRead();
  // The third argument asks for deferral: effects come back with their headers read and no
  // samples.
  const auto deferred = decodeSoundFiles(files, 2, true);
  EXPECT_EQ(oggVorbisFilesRead(), before + files.size()) << "each file is read once for its headers";
  for (std::size_t i = 0; i < files.size(); ++i) {
    ASSERT_TRUE(eager[i].clip) << eager[i].error;
    ASSERT_TRUE(deferred[i].clip) << deferred[i].error;
    const SoundClip& e = *eager[i].clip;
    const SoundClip& d = *deferred[i].clip;
    EXPECT_FALSE(e.pendingDecode());
    EXPECT_TRUE(d.pendingDecode()) << d.name;
    EXPECT_FALSE(d.streamed()) << "an effect all the same";
    EXPECT_TRUE(d.samples.empty());
    EXPECT_EQ(d.name, e.name);
    EXPECT_EQ(d.sampleRate, e.sampleRate);
    EXPECT_EQ(d.channels, e.channels);
    EXPECT_EQ(d.frames(), e.frames()) << d.name;
    EXPECT_FLOAT_EQ(d.seconds(), e.seconds()) << d.name;
    EXPECT_FALSE(d.empty());
  }
  EXPECT_EQ(deferred[1].clip->sampleRate, 22050);
  // Still two above the start: asking for rate, channels, frames and seconds in the loop must not
  // have set off a decode.
  EXPECT_EQ(oggVorbisFilesRead(), before + files.size()) << "the layout and length decode nothing";

  // Threads asking at once: one decode, and every one sees its samples.
  const SoundClip& clip = *deferred[0].clip;
  // Sized before the threads start, because each one keeps a reference to its own slot; growing
  // the vector later would leave those references dangling. With a slot each, the threads need no
  // lock among themselves.
  std::vector<const std::vector<float>*> seen(4);
  std::vector<std::thread> askers;
  for (auto& s : seen) askers.emplace_back([&clip, &s] { s = &clip.pcm(); });
  // The slots may be read only after every thread has been joined.
  for (auto& t : askers) t.join();
  // Two header reads plus one decode make three, although four threads asked.
  EXPECT_EQ(oggVorbisFilesRead(), before + files.size() + 1) << "decoded once";
  // Equal addresses, not just equal samples: all callers share the one buffer the clip owns.
  for (const auto* s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_FALSE(clip.pendingDecode());
  EXPECT_EQ(*seen[0], eager[0].clip->samples) << "the very samples a decode at load gives";
  EXPECT_EQ(deferred[1].clip->pcm(), eager[1].clip->samples);
}

// The file with one of its audio pages left out: every page passes its
// checksum and the last one still ends the stream, so only a decode finds
// the gap.
Bytes withoutAnAudioPage(const Bytes& b) {
  std::vector<std::size_t> starts;
  // Walks the Ogg pages. A page has a 27-byte header whose last byte counts the segments, then one
  // length byte per segment, then the data. With two segments of 255 and 10 bytes, the page is 27
  // + 2 + 265 = 294 bytes, and the next starts right after it.
  for (std::size_t o = 0; o + 27 <= b.size();) {
    starts.push_back(o);
    std::size_t length = 27 + b[o + 26];
    for (std::size_t i = 0; i < b[o + 26]; ++i) length += b[o + 27 + i];
    o += length;
  }
  // A fatal ASSERT cannot be used here, since it needs a function that returns void.
  EXPECT_GE(starts.size(), 4u) << "a header page, a setup page and audio pages to leave one out of";
  // The end of the file is added as a last entry, so starts[k + 1] is valid and marks where the
  // left-out page ends.
  starts.push_back(b.size());
  // The middle entry is neither of the first two pages nor the last. With 4 pages there are 5
  // entries, so k is 2 and the third page is dropped.
  const std::size_t k = starts.size() / 2;
  Bytes out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(starts[k]));
  out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]), b.end());
  return out;
}

TEST(DeferredEffect, DamagedPastItsHeadersIsReportedAtItsDecodeAndSoundsAsSilence) {
  auto bad = std::make_shared<const Bytes>(withoutAnAudioPage(test::oggTone(4.0f, 0.5f)));
  std::string error;
  // The same bytes must fail here and open below; that contrast proves the damage lies where only
  // a decode reaches it.
  EXPECT_FALSE(decodeOggVorbis(*bad, "Hole", error)) << "a load that decodes refuses it";
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;

  error.clear();
  auto clip = openOggVorbisEffect(bad, "Hole", "sounds/Hole.ogg", error);
  ASSERT_TRUE(clip) << "its headers and length are whole: " << error;
  EXPECT_EQ(clip->frames(), 4 * 44100);
  const std::size_t from = Log::total();
  // The first pcm() call is where the decode is tried. Its failure cannot be returned to the
  // caller, so it shows as an empty buffer and a log line.
  EXPECT_TRUE(clip->pcm().empty()) << "no samples: silence";
  EXPECT_FALSE(clip->pendingDecode());
  const auto lines = Log::since(from);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("sound file 'sounds/Hole.ogg' (Hole): "), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("silence"), std::string::npos) << lines[0].text;
  // A second call must not try again or log again; the total below would rise if it did.
  EXPECT_TRUE(clip->pcm().empty());
  EXPECT_EQ(Log::total(), from + 1) << "said once";
  EXPECT_EQ(clip->frames(), 4 * 44100) << "its length stays what its headers state";
}

Json sound(const std::string& name, const std::string& file, bool music = false) {
  Json e = {{"name", name}, {"file", file}};
  // The key is left out for effects, so those entries also test that a missing "music" means an
  // effect.
  if (music) e["music"] = true;
  return e;
}

// A content folder of its own: a scene "Room" whose sound player names the
// sound set "sounds/set", with the files the case writes.
class SoundSetLoad : public ::testing::Test {
 protected:
  // Writes the scene and two good sound files but not the set itself: each test calls writeSet
  // before it loads the scene, since the scene names "sounds/set".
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
    // 0.2 s at 44100 Hz gives the 8820 frames the tests expect for Chime.
    test::writeBytes(dir.path / "sounds/Chime.ogg", test::oggTone(0.2f, 0.5f, 880));
    test::writeBytes(dir.path / "sounds/Theme.ogg", test::oggTone(1.0f, 0.3f, 220));
  }
  void TearDown() override {
    AudioDevice::install(nullptr);
    SoundLibrary::shared().clear();
  }
  void writeJson(const std::string& file, const Json& j) {
    std::filesystem::create_directories((dir.path / file).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a scene load reads it.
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

  // Declared before the engine and so destroyed after it: the folder outlasts everything that may
  // read from it.
  test::TempDir dir;
  Engine engine;
  SilentAudioDevice* device = nullptr;
};

TEST_F(SoundSetLoad, TheSceneLoadReadsEverySoundAndThePlayerPlaysThemByName) {
  writeSet(Json::array({sound("Chime", "sounds/Chime.ogg"), sound("Theme", "sounds/Theme.ogg", true)}));
  ASSERT_TRUE(engine.loadSceneNow("Room")) << errorsSince(0);
  auto chime = SoundLibrary::shared().find("Chime");
  ASSERT_TRUE(chime);
  EXPECT_FALSE(chime->streamed());
  // Follows the whole path: the set's entries reach the shared library under their names, Theme as
  // a stream because it is marked as music and Chime as an effect, and the player then finds them
  // by name alone.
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

TEST_F(SoundSetLoad, DecodesNothingForASilentDeviceAndARecordingDeviceInstalledLaterGetsTheSamples) {
  test::writeBytes(dir.path / "sounds/Hole.ogg", withoutAnAudioPage(test::oggTone(4.0f, 0.5f)));
  writeSet(Json::array({sound("Chime", "sounds/Chime.ogg"), sound("Theme", "sounds/Theme.ogg", true),
                        sound("Hole", "sounds/Hole.ogg")}));
  // Taken just before the load. Three sounds are in the set, so exactly three reads are expected:
  // headers only, for the stream and the deferred effects alike.
  const std::uint64_t read = oggVorbisFilesRead();
  ASSERT_TRUE(engine.loadSceneNow("Room")) << errorsSince(0);
  EXPECT_EQ(oggVorbisFilesRead(), read + 3) << "each file's headers read once";
  auto chime = SoundLibrary::shared().find("Chime");
  ASSERT_TRUE(chime);
  EXPECT_TRUE(chime->pendingDecode()) << "nobody hears it";
  EXPECT_EQ(chime->frames(), 8820);
  ASSERT_TRUE(SoundPlayer::Instance());
  EXPECT_TRUE(SoundPlayer::Instance()->playEffect("Chime"));
  // The silent device can give a voice from the length in the headers, so it needs no samples.
  EXPECT_GT(SoundPlayer::Instance()->startVoice("Chime"), 0) << "a voice of the right length, as ever";
  EXPECT_TRUE(chime->pendingDecode()) << "playing on the silent device decodes nothing";

  std::string error;
  // The reference samples come from decoding the same file directly, apart from the library's
  // clip.
  auto atLoad = decodeOggVorbis(test::readBytes(dir.path / "sounds/Chime.ogg"), "Chime", error);
  ASSERT_TRUE(atLoad) << error;
  {
    MixerAudioDevice::Options o;
    // Stepped, so the test moves the mixer's time itself with advanceTo and does not depend on the
    // real clock.
    o.stepped = true;
    o.capture = dir.path / "mix.wav";
    auto mixer = std::make_unique<MixerAudioDevice>(o);
    ASSERT_TRUE(mixer->open()) << mixer->error();
    // The reference stays good when the unique_ptr is moved, as the object itself does not move.
    // It must not be used after the device is uninstalled at the end of this block.
    MixerAudioDevice& m = *mixer;
    AudioDevice::install(std::move(mixer));
    m.play(chime, 1, SoundChannel::Effect, false);
    EXPECT_FALSE(chime->pendingDecode()) << "decoded for the device that needs it";
    EXPECT_EQ(chime->pcm(), atLoad->samples);
    // The file damaged past its headers is found now: named, and silent.
    const std::size_t from = Log::total();
    auto hole = SoundLibrary::shared().find("Hole");
    ASSERT_TRUE(hole);
    m.play(hole, 1, SoundChannel::Effect, false);
    // 0 means no voice was started. On the silent device a sound with samples yet to decode still
    // got a voice above 0.
    EXPECT_EQ(m.startVoice(hole), 0);
    EXPECT_NE(errorsSince(from).find("sound file 'sounds/Hole.ogg' (Hole)"), std::string::npos) << errorsSince(from);
    // 0.05 s lies inside the 0.2 s chime, so it must still be playing when effects are counted.
    m.advanceTo(0.05);
    EXPECT_EQ(m.playingEffects(), 1) << "the chime alone";
    // The mixer is uninstalled before its recording is read below.
    AudioDevice::install(nullptr);
  }
  const Bytes wav = test::readBytes(dir.path / "mix.wav");
  // A WAV file with the plain header has 44 bytes before its samples, so a longer file holds at
  // least some sound.
  ASSERT_GT(wav.size(), 44u);
  float peak = 0;
  // Reads 16-bit little-endian samples, low byte first. The cast to int16_t restores the sign.
  // Bytes 0x00 and 0x40 make 0x4000, which is 16384, and divided by 32767 that is about 0.5. The
  // bound on o + 1 keeps an odd last byte from being read as half a sample.
  for (std::size_t o = 44; o + 1 < wav.size(); o += 2)
    peak = std::max(peak, std::fabs(static_cast<std::int16_t>(wav[o] | wav[o + 1] << 8) / 32767.0f));
  EXPECT_NEAR(peak, 0.5f, 0.05f) << "the recording has the tone at its level";
}

struct BadSetCase {
  const char* what;
  Json sounds;
  const char* named;  // what the error line must name
};

class BadSoundSets : public SoundSetLoad, public ::testing::WithParamInterface<BadSetCase> {};

// A set joins the library as a whole or not at all. Each case must fail the load, name the set and
// the fault in the log, and leave the library and the scene as they were.
TEST_P(BadSoundSets, FailTheSceneLoadNamingTheFileAndLeaveTheLibraryAsItWas) {
  const BadSetCase& c = GetParam();
  // Broken.ogg and Cut.ogg are written for every case, though only some name them. Cut.ogg is the
  // first two thirds of a good file.
  test::writeBytes(dir.path / "sounds/Broken.ogg", Bytes{'n', 'o', 't', ' ', 'o', 'g', 'g'});
  auto cut = test::readBytes(dir.path / "sounds/Theme.ogg");
  cut.resize(cut.size() * 2 / 3);
  test::writeBytes(dir.path / "sounds/Cut.ogg", cut);
  // A clip already in the library before the load. It is compared by pointer afterwards, so a
  // replacement of the same name would be noticed.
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

// Many cases put a good Theme before the faulty entry. If sounds joined one by one, Theme would
// already be in the library when the fault is met, and the test's check for it would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSoundSets,
    ::testing::Values(
        BadSetCase{"missing file", Json::array({sound("Theme", "sounds/Theme.ogg", true), sound("Gone", "sounds/Gone.ogg")}),
                   "sounds/Gone.ogg"},
        BadSetCase{"not Ogg Vorbis", Json::array({sound("Theme", "sounds/Theme.ogg", true), sound("B", "sounds/Broken.ogg")}),
                   "sound file 'sounds/Broken.ogg': not an Ogg Vorbis file"},
        BadSetCase{"music cut short", Json::array({sound("Theme", "sounds/Cut.ogg", true)}), "sounds/Cut.ogg"},
        BadSetCase{"effect cut short",
                   Json::array({sound("Theme", "sounds/Theme.ogg", true), sound("C", "sounds/Cut.ogg")}),
                   "sound file 'sounds/Cut.ogg': the Ogg data stops"},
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
  // A set naming a missing file fails the load, as the bad set cases show, so success here means
  // the set was not read again.
  ASSERT_TRUE(engine.loadSceneNow("Room"));
  // The same pointer as before: the clip was kept, not replaced by an equal one.
  EXPECT_EQ(SoundLibrary::shared().find("Chime"), first);
}

}  // namespace
}  // namespace sl
