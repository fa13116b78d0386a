/*
 * Checks the mixer's arithmetic by playing clips of known level and reading back the samples it
 * produces. Nothing moves by itself: play and stop change the set of voices, and a call to mix
 * renders the next frames and advances them. A voice that ends or fades out is therefore gone only
 * after enough frames have been pulled. The last test drops that single-threaded order and mixes
 * on one thread while another plays and stops.
 */
#include "platform/audio/audio_mixer.h"

#include <atomic>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

namespace sl {
namespace {

// At 1000 frames per second one frame lasts one millisecond, so frame indexes below read as times.
constexpr int kRate = 1000;  // small numbers keep the arithmetic readable

// A flat signal makes each output sample equal to the sum of the gains times the level, with no
// waveform phase to allow for.
std::shared_ptr<SoundClip> constant(float value, int frames, int rate = kRate, std::string name = "c") {
  auto c = std::make_shared<SoundClip>();
  c->name = std::move(name);
  c->sampleRate = rate;
  c->samples.assign(frames, value);
  return c;
}

// The buffer starts at 99, far outside the mixer's range, so a sample that mix left untouched or
// merely added to would show up.
std::vector<float> pull(AudioMixer& m, int frames) {
  std::vector<float> out(frames * m.channels(), 99.0f);
  m.mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, ScalesByVolumeAndMasterOnEveryChannel) {
  AudioMixer m(kRate, 2);
  m.setMasterVolume(0.5f);
  m.play(constant(0.8f, 100), 0.5f, SoundChannel::Effect, false);
  auto out = pull(m, 10);
  // 0.8 times volume 0.5 times master 0.5 is 0.2, on both channels of all ten frames.
  for (float v : out) EXPECT_FLOAT_EQ(v, 0.2f);
}

TEST(AudioMixer, OneShotEndsThenSilence) {
  AudioMixer m(kRate, 1);
  m.play(constant(0.5f, 30), 1, SoundChannel::Effect, false);
  auto out = pull(m, 50);
  // Frame 29 is the last of the 30-frame clip. The silence check starts at 31, leaving the frame
  // right at the boundary open.
  EXPECT_FLOAT_EQ(out[29], 0.5f);
  EXPECT_FLOAT_EQ(out[31], 0.0f);
  EXPECT_FLOAT_EQ(out[49], 0.0f);
  EXPECT_EQ(m.activeVoices(), 0u);
}

TEST(AudioMixer, MusicLoopsUntilStoppedAndThenFadesOut) {
  AudioMixer m(kRate, 1);
  m.play(constant(0.5f, 30), 1, SoundChannel::Music, true);
  auto out = pull(m, 100);
  EXPECT_FLOAT_EQ(out[99], 0.5f);
  m.stop(SoundChannel::Music);
  out = pull(m, 20);  // the fade lasts 10 ms
  // The first frame after the stop is already below the full level but not yet zero: the music
  // fades instead of being cut, which would click. Ten milliseconds are ten frames here, so 20
  // frames cover the fade.
  EXPECT_GT(out[0], 0.0f);
  EXPECT_LT(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[19], 0.0f);
  EXPECT_EQ(m.activeVoices(), 0u);
}

TEST(AudioMixer, NewMusicReplacesOldButEffectsOverlap) {
  AudioMixer m(kRate, 1);
  m.play(constant(0.25f, 10, kRate, "a"), 1, SoundChannel::Music, true);
  m.play(constant(0.125f, 10, kRate, "b"), 1, SoundChannel::Music, true);
  m.play(constant(0.5f, 1000, kRate, "fx"), 1, SoundChannel::Effect, false);
  auto out = pull(m, 50);  // after the fade: the new music and the effect
  // 0.125 from the new music plus 0.5 from the effect; the old music would add 0.25 and make it
  // 0.875.
  EXPECT_FLOAT_EQ(out[49], 0.625f);
  EXPECT_EQ(m.activeVoices(), 2u);
}

TEST(AudioMixer, ClampsLoudMixesAndVolumes) {
  AudioMixer m(kRate, 1);
  for (int i = 0; i < 4; ++i) m.play(constant(0.9f, 100), 1, SoundChannel::Effect, false);
  m.play(constant(0.9f, 100), 7.0f, SoundChannel::Effect, false);  // volume clamps to 1
  m.setMasterVolume(3.0f);
  EXPECT_FLOAT_EQ(m.masterVolume(), 1.0f);
  auto out = pull(m, 5);
  // Five voices at 0.9 would sum to 4.5, which is held at the full scale of 1.
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  m.setMasterVolume(-1);
  EXPECT_FLOAT_EQ(pull(m, 1)[0], 0.0f);
}

TEST(AudioMixer, KeepsAtMostMaxVoicesDroppingOldestEffects) {
  AudioMixer m(kRate, 1);
  m.play(constant(0.01f, 1000), 1, SoundChannel::Music, true);
  // With the music this starts six voices more than fit. The music is the oldest of them, so
  // dropping simply by age would remove it first.
  for (std::size_t i = 0; i < AudioMixer::kMaxVoices + 5; ++i)
    m.play(constant(0.01f, 1000), 1, SoundChannel::Effect, false);
  EXPECT_EQ(m.activeVoices(), AudioMixer::kMaxVoices);
  m.stop(SoundChannel::Effect);
  // Stopped effects fade, so frames have to be mixed before they leave the count.
  pull(m, 50);
  EXPECT_EQ(m.activeVoices(), 1u) << "the music survived the crowd";
}

TEST(AudioMixer, ResamplesClipsOfAnotherRate) {
  AudioMixer m(kRate, 1);
  // 20 frames at 500 per second last 40 output frames, so frame 30 still sounds and frame 45 is
  // past the end.
  m.play(constant(0.5f, 20, kRate / 2), 1, SoundChannel::Effect, false);  // 40 ms at half the rate
  auto out = pull(m, 60);
  EXPECT_FLOAT_EQ(out[30], 0.5f);
  EXPECT_FLOAT_EQ(out[45], 0.0f);
}

TEST(AudioMixer, LoopsClipsShorterThanOneStepWithinTheirSamples) {
  // One output frame steps over the whole clip, more than once: the read
  // wraps every time and never goes past the last sample.
  struct Case { std::vector<float> samples; int rate; };
  // The steps are 3, 5.5 and 7 source samples against lengths of 1, 2 and 3. Taking the length off
  // once is not enough: 5.5 - 2 = 3.5 is still beyond a two-sample clip.
  const Case cases[] = {{{0.25f}, kRate * 3}, {{0.25f, 0.5f}, kRate * 5 + kRate / 2}, {{0.5f, 0.25f, 0.5f}, kRate * 7}};
  for (const Case& c : cases) {
    AudioMixer m(kRate, 1);
    auto clip = std::make_shared<SoundClip>();
    clip->sampleRate = c.rate;
    clip->samples = c.samples;
    m.play(clip, 1, SoundChannel::Music, true);
    for (float v : pull(m, 200)) {
      EXPECT_GE(v, 0.25f) << c.rate;
      EXPECT_LE(v, 0.5f) << c.rate;
    }
    EXPECT_EQ(m.activeVoices(), 1u);
  }
}

TEST(AudioMixer, PlaysAndStopsWhileAnotherThreadMixes) {
  AudioMixer m(44100, 2);
  std::atomic<bool> done{false};
  std::atomic<long> pulled{0};
  std::thread audio([&] {
    std::vector<float> buf(512 * 2);
    while (!done.load()) {
      m.mix(buf.data(), 512);
      for (float v : buf) ASSERT_LE(std::fabs(v), 1.0f);
      ++pulled;
    }
  });
  auto clip = constant(0.3f, 2000, 44100);
  for (int i = 0; i < 5000; ++i) {
    // One start in seven is looping music and the others are one-shot effects, so replacing music
    // and dropping old effects both happen during mixing.
    m.play(clip, 0.5f, i % 7 ? SoundChannel::Effect : SoundChannel::Music, i % 7 == 0);
    if (i % 13 == 0) m.stop(SoundChannel::Effect);
    if (i % 101 == 0) m.setMasterVolume((i % 3) / 2.0f);
    EXPECT_LE(m.activeVoices(), AudioMixer::kMaxVoices);
  }
  while (pulled.load() < 10) std::this_thread::yield();
  // Set only after ten buffers have been mixed, so the thread has really run. The join must come
  // before the mixer and flags it refers to are destroyed.
  done = true;
  audio.join();
}

}  // namespace
}  // namespace sl
