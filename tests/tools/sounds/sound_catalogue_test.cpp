// The sound generator's output, read back by the engine's decoder.
#include "sound_catalogue.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "platform/audio/ogg_decoder.h"
#include "sound_synth.h"

namespace sl::soundgen {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector; the decoder's result is what the tests then
// check.
std::vector<std::uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With exceptions turned off, a missing or malformed file gives a discarded value instead of
// ending the test with a throw.
nlohmann::json readJson(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in, nullptr, false);
}

// Root mean square over the samples from `from` up to but not including `to`. Samples 3 and 4 give
// sqrt(25 / 2), about 3.54. An empty range gives 0 instead of dividing by zero.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double e = 0;
  for (std::size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(e / (to - from)) : 0;
}

// Runs the generator once for the whole suite, as synthesis and encoding cover every sound. The
// tests share the folder and the list of written sounds, so they must leave both unchanged. The
// process id and a random number in the folder name keep parallel runs apart.
class Generated : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new fs::path(fs::temp_directory_path() /
                       ("sl-soundgen-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}())));
    fs::create_directories(*dir / "sounds");
    // A file of a sound the game no longer has, which the generator removes.
    std::ofstream(*dir / "sounds" / "Retired.ogg") << "old";
    std::string error;
    written = new std::vector<WrittenSound>(writeAllSounds(*dir, error));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir);
    delete dir;
    delete written;
  }
  // Static because the suite's setup and teardown run without a fixture object; the teardown
  // deletes both.
  static fs::path* dir;
  static std::vector<WrittenSound>* written;
};
fs::path* Generated::dir = nullptr;
std::vector<WrittenSound>* Generated::written = nullptr;

TEST_F(Generated, EverySoundIsAFileListedInOneSoundSet) {
  ASSERT_EQ(written->size(), effectNames().size() + musicNames().size());
  EXPECT_FALSE(fs::exists(*dir / "sounds" / "Retired.ogg"));
  // Counts how often a name is listed over all sets. As many names as written sounds, each counted
  // once, means that no sound is missing or shared between sets.
  std::map<std::string, int> listed;
  for (const std::string& name : soundSetNames()) {
    const nlohmann::json set = readJson(*dir / soundSetFile(name));
    EXPECT_EQ(set, soundSetJson(*written, name));
    EXPECT_EQ(set["type"], "SoundSet");
    for (const auto& e : set["sounds"]) ++listed[e["name"].get<std::string>()];
  }
  EXPECT_EQ(listed.size(), written->size());
  for (const auto& [name, n] : listed) EXPECT_EQ(n, 1) << name;
  EXPECT_EQ(soundSetOf("ButtonClick"), "menus") << "the menus decode only what they play";
  EXPECT_EQ(soundSetOf("Coins"), "play");
  std::size_t total = 0, music = 0;
  for (const auto& s : *written) {
    EXPECT_TRUE(fs::is_regular_file(*dir / s.file)) << s.file;
    EXPECT_EQ(s.file, "sounds/" + s.name + ".ogg");
    total += s.bytes;
    // Adds the flag as 0 or 1, which counts the music tracks.
    music += s.music;
  }
  EXPECT_EQ(music, 2u);
  EXPECT_LT(total, 2u << 20) << "sounds stay small";
}

TEST_F(Generated, EachFileDecodesToItsSoundWithLittleLoss) {
  for (const auto& s : *written) {
    SCOPED_TRACE(s.name);
    std::string error;
    auto clip = decodeOggVorbis(readBytes(*dir / s.file), s.name, error);
    ASSERT_TRUE(clip) << error;
    // Makes the sound again to compare with, so synthesis has to be repeatable.
    auto made = synthesize(s.name);
    ASSERT_TRUE(made);
    EXPECT_EQ(clip->sampleRate, made->sampleRate);
    EXPECT_EQ(clip->channels, 1);
    ASSERT_EQ(clip->samples.size(), made->samples.size()) << "the exact length, so loops stay seamless";
    std::vector<float> diff(made->samples.size());
    // Subtracting sample by sample works just because the lengths were found equal; a shift by a
    // few samples would show up as a large error.
    for (std::size_t i = 0; i < diff.size(); ++i) diff[i] = clip->samples[i] - made->samples[i];
    const double signal = rms(made->samples, 0, diff.size());
    // Vorbis drops what the ear misses: tones come back close, noise (the
    // crowd, the fire, the nitro) only in level.
    const bool tonal = s.name == "1" || s.name == "Go" || s.name == "321Go" || s.name == "GameOver" || s.name == "Music";
    // The error may reach a tenth of the signal's level for tonal sounds, about 20 dB below it,
    // and six tenths for the others.
    EXPECT_LT(rms(diff, 0, diff.size()), (tonal ? 0.1 : 0.6) * signal);
    EXPECT_NEAR(rms(clip->samples, 0, diff.size()), signal, 0.15 * signal) << "as loud as it was made";
  }
}

TEST_F(Generated, MusicAndHeldLoopsRepeatWithoutAJumpAtTheSeam) {
  for (const auto& s : *written) {
    // Both tests are needed: music is flagged separately and isLoop() does not count it as a held
    // loop.
    if (!s.music && !isLoop(s.name)) continue;
    SCOPED_TRACE(s.name);
    std::string error;
    auto clip = decodeOggVorbis(readBytes(*dir / s.file), s.name, error);
    ASSERT_TRUE(clip) << error;
    const auto& v = clip->samples;
    // No jump at the seam larger than the sound's own from one sample to the
    // next (a hiss steps far from sample to sample all the time).
    float step = 0;
    for (std::size_t i = 1; i < v.size(); ++i) step = std::max(step, std::fabs(v[i] - v[i - 1]));
    // Music gets a fixed limit of 0.05. A held loop may also jump as far as its own largest step,
    // so one with steps of 0.2 is allowed 0.2 at the seam.
    EXPECT_LT(std::fabs(v.back() - v.front()), s.music ? 0.05f : std::max(0.05f, step));
  }
}

TEST(GeneratedContent, TheCommittedSoundSetsAreWhatTheGeneratorWrites) {
  const fs::path content = STUNTLINE_CONTENT_DIR;
  std::vector<WrittenSound> expected;
  // The expected list is built from the names alone, without encoding anything; effects and music
  // differ in the last flag.
  for (const auto& n : effectNames()) expected.push_back({n, "sounds/" + n + ".ogg", false});
  for (const auto& n : musicNames()) expected.push_back({n, "sounds/" + n + ".ogg", true});
  for (const std::string& name : soundSetNames())
    EXPECT_EQ(readJson(content / soundSetFile(name)), soundSetJson(expected, name))
        << soundSetFile(name) << " is out of date: run scripts/gen_assets.sh";
  for (const auto& s : expected) {
    std::string error;
    auto clip = decodeOggVorbis(readBytes(content / s.file), s.name, error);
    ASSERT_TRUE(clip) << s.file << ": " << error;
    // Compares lengths, not samples, so a changed sound of the same length is not noticed here.
    EXPECT_EQ(clip->samples.size(), synthesize(s.name)->samples.size()) << s.file << " is out of date";
  }
}

}  // namespace
}  // namespace sl::soundgen
