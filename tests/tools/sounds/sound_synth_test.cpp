/*
 * Checks synthesized sounds directly as samples, before any encoding. A parameterised test holds
 * each effect and music track to the same limits for level, length and clean ends, with its list
 * of cases taken from the synthesizer's own names. Separate tests pin that list, the held loops,
 * the pitch of the countdown and the handling of unknown names.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace sl::soundgen {
namespace {

// Copies the effect names before appending, so the synthesizer's own list stays as it is.
std::vector<std::string> allNames() {
  std::vector<std::string> n = effectNames();
  n.insert(n.end(), musicNames().begin(), musicNames().end());
  return n;
}

TEST(SoundSynth, MakesEverySoundTheGamePlays) {
  const std::set<std::string> effects = {"3", "2", "1", "Go", "321Go", "LetsGo", "Coins", "NOs", "GameOver",
                                         "Clapping", "VehicleDestroy", "VehicleBurning", "ButtonClick",
                                         "LandingThump", "EngineLoop", "TyreSqueal", "Wind", "NitroWhoosh"};
  const std::set<std::string> music = {"Music", "GamePlay"};
  // Compared as sets, so order does not matter and a repeated name would go unnoticed here.
  EXPECT_EQ(std::set<std::string>(effectNames().begin(), effectNames().end()), effects);
  EXPECT_EQ(std::set<std::string>(musicNames().begin(), musicNames().end()), music);
}

class EachSound : public ::testing::TestWithParam<std::string> {};

TEST_P(EachSound, IsAudibleCleanAndEdgeFree) {
  const std::string& name = GetParam();
  auto clip = synthesize(name);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, name);
  EXPECT_EQ(clip->sampleRate, 44100);
  // Membership in musicNames() decides which length limits apply and what the clip's music flag
  // has to say.
  const bool music = std::count(musicNames().begin(), musicNames().end(), name) > 0;
  EXPECT_EQ(clip->music, music);
  if (music) {
    EXPECT_GE(clip->seconds(), 8.0f);
    EXPECT_LE(clip->seconds(), 40.0f);
  } else {
    EXPECT_GT(clip->seconds(), 0.03f);
    EXPECT_LE(clip->seconds(), 4.0f);
  }
  float peak = 0;
  double energy = 0;
  for (float v : clip->samples) {
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::fabs(v));
    energy += double(v) * v;
  }
  EXPECT_LE(peak, 0.81f) << "headroom for mixing";
  EXPECT_GE(peak, 0.5f) << "loud enough to hear";
  EXPECT_GT(std::sqrt(energy / clip->samples.size()), 0.02) << "not a near-silent blip";
  EXPECT_EQ(clip->loop, isLoop(name));
  if (clip->loop) {
    // Held and repeated: the last sample runs on into the first.
    float step = 0;
    for (std::size_t i = 1; i < clip->samples.size(); ++i)
      step = std::max(step, std::fabs(clip->samples[i] - clip->samples[i - 1]));
    // The jump from the last sample to the first may be at most 1.5 times the largest step inside
    // the clip, with 0.02 as the least allowance for very smooth sounds.
    EXPECT_LE(std::fabs(clip->samples.front() - clip->samples.back()), std::max(0.02f, 1.5f * step))
        << "joins its end to its start";
  } else {
    // Music takes this branch too, since isLoop("Music") is false: a track has to begin and end
    // close to silence.
    EXPECT_LT(std::fabs(clip->samples.front()), 0.01f) << "starts without a click";
    EXPECT_LT(std::fabs(clip->samples.back()), 0.01f) << "ends without a click";
  }
}

TEST(SoundSynth, TheHeldLoopsAreTheCarsSounds) {
  for (const char* n : {"EngineLoop", "TyreSqueal", "Wind", "NitroWhoosh"}) EXPECT_TRUE(isLoop(n)) << n;
  for (const char* n : {"LandingThump", "Coins", "Music", "Nope"}) EXPECT_FALSE(isLoop(n)) << n;
}

// Names that begin with a digit get an "n" in front, so the case for "3" is listed as "n3".
INSTANTIATE_TEST_SUITE_P(All, EachSound, ::testing::ValuesIn(allNames()), [](const auto& info) {
  std::string n = info.param;
  return std::isdigit(static_cast<unsigned char>(n[0])) ? "n" + n : n;
});

// A rough pitch measure: a plain tone crosses zero twice per cycle, so 440 Hz gives about 880. The
// count is divided by the full span asked for, so a shorter clip reads too low.
float zeroCrossingsPerSecond(const Sound& c, float seconds) {
  int n = 0;
  const std::size_t end = std::min(c.samples.size(), std::size_t(seconds * c.sampleRate));
  for (std::size_t i = 1; i < end; ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
  return n / seconds;
}

TEST(SoundSynth, GoIsPitchedAboveTheCountAndRepeatsExactly) {
  auto three = synthesize("3"), go = synthesize("Go");
  ASSERT_TRUE(three && go);
  // Both are measured over the first 0.1 s, 4410 samples, and just the ratio matters.
  EXPECT_GT(zeroCrossingsPerSecond(*go, 0.1f), 1.3f * zeroCrossingsPerSecond(*three, 0.1f));
  auto again = synthesize("Go");
  // Exact equality of the samples: any noise in a sound has to come from a fixed seed.
  EXPECT_EQ(go->samples, again->samples);
  auto countdown = synthesize("321Go");
  EXPECT_GT(countdown->seconds(), 3.0f) << "three beeps a second apart, then go";
}

TEST(SoundSynth, UnknownNamesMakeNothing) {
  EXPECT_FALSE(synthesize("Honk"));
  EXPECT_FALSE(synthesize(""));
  EXPECT_FALSE(synthesize("coins")) << "names are case-sensitive";
}

}  // namespace
}  // namespace sl::soundgen
