// Sound in real headless runs of the game: what the console's `sounds` and
// `stats` answer, what --audio-out writes, and a broken sound file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "game_run.h"

namespace fs = std::filesystem;
using sl::test::Result;
using sl::test::runGame;

namespace {

// Runs the real game headless with a scripted console and checks its sound from the outside:
// through console replies, the WAV written by --audio-out, exit codes and error text. The fixture
// gives a test its own temporary folder, and a name passed to args() picks a profile inside it, so
// runs that share a name share stored settings. Replies come back in script order, which is why
// they are read by index, after their count is asserted. readWav turns the recording into samples,
// and level() and dominantPitch() measure loudness and pitch in time windows that must match the
// waits in the script.
struct Wav {
  int rate = 0, channels = 0;
  std::vector<float> samples;  // mono
  // A Wav that could not be read keeps rate 0, so its length is 0 instead of a division by zero.
  double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
  // Peak and RMS between two times, in seconds.
  std::pair<float, double> level(double from, double to) const {
    // Both ends are clamped to the recording, so a window past its end is empty and measures as 0
    // and 0.
    const auto a = std::min(samples.size(), static_cast<std::size_t>(from * rate));
    const auto b = std::min(samples.size(), static_cast<std::size_t>(to * rate));
    float peak = 0;
    double e = 0;
    for (std::size_t i = a; i < b; ++i) {
      peak = std::max(peak, std::fabs(samples[i]));
      e += static_cast<double>(samples[i]) * samples[i];
    }
    return {peak, b > a ? std::sqrt(e / (b - a)) : 0.0};
  }
};

Wav readWav(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Wav w;
  // Fields are read at fixed offsets with the samples from byte 44, so only a plain 16-bit file
  // with the shortest header is understood.
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0) return w;
  auto u16 = [&](std::size_t o) { return b[o] | b[o + 1] << 8; };
  w.channels = u16(22);
  w.rate = u16(24) | u16(26) << 16;
  // The cast to 16 bits brings the sign back: bytes FF FF read as 65535, become -1 and end near
  // -0.00003. A lone last byte is dropped.
  for (std::size_t o = 44; o + 1 < b.size(); o += 2) w.samples.push_back(static_cast<std::int16_t>(u16(o)) / 32767.0f);
  return w;
}

class SoundRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and a random number keep test processes running at the same time out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("sl-sound-run-" + std::to_string(getpid()) + "-" +
                                       std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string args(const std::string& name) const {
    return "--headless --scene GamePlay --profile '" + (dir / name).string() + "' --script -";
  }
  fs::path dir;
};

// Past the countdown (5.19 s) the car waits on its marker with the music on.
constexpr const char* kScript = "wait 8\nsounds\nstats\nframes 30\nstats\nsounds\nquit\n";

TEST_F(SoundRun, ConsoleAnswersSoundsAndStatsAndTheMixHoldsMusicAndEffects) {
  const fs::path wav = dir / "mix.wav";
  Result mixed = runGame(args("a") + " --audio-out '" + wav.string() + "'", kScript);
  ASSERT_EQ(mixed.exitCode, 0) << mixed.out;
  // One reply per command: 1 and 5 are the two `sounds`, 2 and 4 the two `stats`.
  ASSERT_EQ(mixed.replies.size(), 7u) << mixed.out;
  Result silent = runGame(args("b"), kScript);
  ASSERT_EQ(silent.exitCode, 0) << silent.out;
  ASSERT_EQ(silent.replies.size(), 7u) << silent.out;

  // sounds: the play music at the stored music volume, the countdown and the
  // level's start at the effect volume; the same on either backend.
  const auto& sounds = mixed.replies[1]["value"];
  EXPECT_EQ(sounds["device"], "mixer (stepped)");
  EXPECT_EQ(silent.replies[1]["value"]["device"], "silent");
  EXPECT_EQ(sounds["started"], silent.replies[1]["value"]["started"]) << "both backends record the same starts";
  std::map<std::string, int> count;
  for (const auto& s : sounds["started"]) {
    const std::string name = s["name"];
    ++count[name];
    if (name == "GamePlay") {
      EXPECT_EQ(s["kind"], "music");
      EXPECT_EQ(s["loop"], true);
      EXPECT_NEAR(s["volume"].get<double>(), 0.7, 1e-6);
    } else {
      EXPECT_EQ(s["kind"], "effect") << name;
      EXPECT_NEAR(s["volume"].get<double>(), 1.0, 1e-6) << name;
    }
  }
  // A name that never started is inserted here with count 0, so a missing sound fails as well as a
  // doubled one.
  for (const char* name : {"GamePlay", "3", "2", "1", "Go", "LetsGo"}) EXPECT_EQ(count[name], 1) << name << " in " << sounds;
  EXPECT_TRUE(mixed.replies[5]["value"]["started"].empty()) << "nothing new since the last call";

  // stats: the play scene's load, then the frames since the last call.
  const auto& stats = mixed.replies[2]["value"];
  EXPECT_EQ(stats["load"]["scene"], "GamePlay");
  EXPECT_GT(stats["load"]["ms"].get<double>(), 0.0);
  // The 8 second wait is 480 frames at 60 a second.
  EXPECT_EQ(stats["frames"], 480);
  double perFrame = 0;
  for (const char* part : {"physics", "behaviours", "ui", "drawing"}) {
    // Asserted first because get<double>() throws on a value that is not a number.
    ASSERT_TRUE(stats["cpuMicrosPerFrame"][part].is_number()) << part;
    EXPECT_GE(stats["cpuMicrosPerFrame"][part].get<double>(), 0.0) << part;
    perFrame += stats["cpuMicrosPerFrame"][part].get<double>();
  }
  EXPECT_GT(perFrame, 0.0);
  EXPECT_GT(stats["cpuMicrosPerFrame"]["physics"].get<double>(), 0.0) << "the car's world steps every frame";
  // 30 and not 510: the first `stats` call began a new count.
  EXPECT_EQ(mixed.replies[4]["value"]["frames"], 30);

  // The WAV: what the mixer made, in step with the run's 510 frames.
  const Wav w = readWav(wav);
  ASSERT_EQ(w.rate, 44100);
  ASSERT_EQ(w.channels, 1);
  // 480 + 30 frames at 60 a second make 8.5 s; the tolerance is a little over one frame.
  EXPECT_NEAR(w.seconds(), 8.5, 0.02);
  // The stretch from 5.2 to 5.6 s belongs to neither window, so the end of the countdown cannot
  // raise the level measured for the music alone.
  const auto [countdownPeak, countdownRms] = w.level(0.0, 5.2);
  const auto [afterPeak, afterRms] = w.level(5.6, 8.5);
  EXPECT_GT(afterPeak, 0.1f) << "the music plays on after the countdown";
  EXPECT_GT(afterRms, 0.02);
  EXPECT_GT(countdownRms, 0.02);
  EXPECT_GT(countdownPeak, afterPeak + 0.15f) << "the countdown's beeps sound over the music";
}

// The strongest repeat of the sound between two times, in Hz: the shortest
// lag whose normalised autocorrelation comes within 15 % of the best one
// (so a sound is not read an octave low), between 12 and 400 Hz.
double dominantPitch(const Wav& w, double from, double to) {
  const auto a = static_cast<std::size_t>(from * w.rate);
  // Half the window, so that sample i + lag stays inside it for i below n. This needs n to be no
  // less than the longest lag, 3676 at 44100 Hz; a 0.4 s window gives 8820.
  const auto n = static_cast<std::size_t>((to - from) * w.rate) / 2;
  if (a + 2 * n > w.samples.size()) return 0;
  const std::vector<float> s(w.samples.begin() + static_cast<std::ptrdiff_t>(a),
                             w.samples.begin() + static_cast<std::ptrdiff_t>(a + 2 * n));
  // A lag is the rate divided by the pitch: at 44100 Hz, 400 Hz is lag 110 and 12 Hz is lag 3675.
  const int lo = w.rate / 400, hi = w.rate / 12;
  // The slot after hi gives the longest lag a right-hand neighbour for the peak test below.
  std::vector<double> c(static_cast<std::size_t>(hi) + 2, 0.0);
  for (int lag = lo; lag <= hi + 1; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i < n; i += 2) {
      const double x = s[i], y = s[i + static_cast<std::size_t>(lag)];
      xy += x * y, xx += x * x, yy += y * y;
    }
    // Dividing by the energy of both stretches makes loudness drop out; the small constant
    // prevents 0 / 0 on silence.
    c[static_cast<std::size_t>(lag)] = xy / std::sqrt(xx * yy + 1e-12);
  }
  const double best = *std::max_element(c.begin() + lo, c.end());
  for (int lag = lo + 1; lag <= hi; ++lag) {
    const auto l = static_cast<std::size_t>(lag);
    // A 100 Hz tone matches at lag 441 and again at 882; taking the first peak near the best gives
    // 100 Hz, not 50. The neighbour test stops the search from settling on the slope before a
    // peak.
    if (c[l] >= 0.85 * best && c[l] >= c[l - 1] && c[l] >= c[l + 1]) return static_cast<double>(w.rate) / lag;
  }
  return 0;
}

TEST_F(SoundRun, TheEngineIsHeardClimbingInPitchFromIdleToFullSpeed) {
  // Music off in the profile, and the car's wind and tyres muted, so the
  // engine is what the mix holds once the countdown is over.
  const std::string profile = args("engine");
  // This run only stores the setting; the next one uses the same profile and so starts with the
  // music off.
  ASSERT_EQ(runGame(profile, "prefs set MusicVolume float 0\nquit\n").exitCode, 0);
  const fs::path wav = dir / "engine.wav";
  const std::string script =
      "set CarSport CarSounds windGain 0\nset CarSport CarSounds squealGain 0\nwait 7\n"
      "get CarSport CarSounds engineRate\naxis Vertical 1\nwait 2\nget CarSport CarSounds speedKmh\n"
      "wait 4\nget CarSport CarSounds speedKmh\nget CarSport CarSounds engineRate\nsounds\nquit\n";
  Result r = runGame(profile + " --audio-out '" + wav.string() + "'", script);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  ASSERT_EQ(r.replies.size(), 12u) << r.out;
  // Reply 3 is read before the throttle opens at 7 s, reply 9 after 6 s of it.
  const double idleRate = r.replies[3]["value"], topRate = r.replies[9]["value"];
  EXPECT_GT(r.replies[8]["value"].get<double>(), 90.0) << "the car is near its top speed";
  EXPECT_GT(topRate, 2.5 * idleRate);
  bool engineHeld = false;
  for (const auto& s : r.replies[10]["value"]["started"]) engineHeld |= s["name"] == "EngineLoop" && s["loop"] == true;
  EXPECT_TRUE(engineHeld) << r.replies[10];

  const Wav w = readWav(wav);
  ASSERT_GT(w.seconds(), 12.5);
  // The windows follow the script: idle before the throttle at 7 s, rolling just before the 9 s
  // mark, fast near the end of the 13 s run.
  const double idle = dominantPitch(w, 5.8, 6.8);
  const double rolling = dominantPitch(w, 8.6, 9.0);
  const double fast = dominantPitch(w, 12.2, 12.6);
  EXPECT_GT(w.level(5.8, 6.8).second, 0.02) << "the idling engine is heard";
  EXPECT_GT(idle, 12.0);
  EXPECT_GT(rolling, 1.3 * idle) << idle << " Hz at idle, " << rolling << " Hz under way";
  EXPECT_GT(fast, 1.2 * rolling) << rolling << " Hz under way, " << fast << " Hz near the top";
  // Stricter than the two steps together, which only prove 1.3 x 1.2 = 1.56 times the idle pitch.
  EXPECT_GT(fast, 2.5 * idle);
}

TEST_F(SoundRun, AnUnwritableAudioOutEndsTheRunWithAReason) {
  Result r = runGame(args("a") + " --audio-out /nonexistent-folder/mix.wav", "quit\n");
  EXPECT_EQ(r.exitCode, 1) << r.out;
  // No reply even to `quit`: the run ends before it answers a command.
  EXPECT_TRUE(r.replies.empty()) << r.out;
  EXPECT_NE(r.err.find("--audio-out /nonexistent-folder/mix.wav"), std::string::npos) << r.err;
}

TEST_F(SoundRun, ABrokenSoundFileFailsTheLoadOfTheSceneThatNeedsItNamingTheFile) {
  const fs::path content = dir / "content";
  // The test damages a copy, so the content other tests read stays whole.
  fs::copy(STUNTLINE_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path coins = content / "sounds" / "Coins.ogg";
  // Half the file remains, so the load meets a file that exists but is cut short, not a missing
  // one.
  fs::resize_file(coins, fs::file_size(coins) / 2);
  const std::string at = " --content '" + content.string() + "'";

  Result play = runGame(args("a") + at, "scene\nquit\n");
  EXPECT_EQ(play.exitCode, 1) << "a first scene that does not load ends the run";
  EXPECT_TRUE(play.replies.empty()) << play.out;
  EXPECT_NE(play.err.find("scene not loaded"), std::string::npos) << play.err;
  EXPECT_NE(play.err.find("sounds/Coins.ogg"), std::string::npos) << play.err;

  // The menus need only their own sounds and still load.
  Result menu = runGame("--headless --profile '" + (dir / "b").string() + "' --script -" + at, "scene\nquit\n");
  // Same damaged folder, but without --scene the game opens the main menu, and both commands are
  // answered.
  ASSERT_EQ(menu.replies.size(), 2u) << menu.out << menu.err;
  EXPECT_EQ(menu.replies[0]["value"]["name"], "MainMenu");
}

}  // namespace
