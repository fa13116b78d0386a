/*
 * Checks the audio device by what ends up in its sound file. In stepped mode advanceTo mixes up to
 * a given time, with no clock involved, and the captured WAV is read back and measured for level,
 * start time and pitch. The device has to be destroyed before the file is read, which is why the
 * tests use it inside an inner scope. The remaining tests cover opening errors, the rule of one
 * open device at a time, and real-time playback on the audio thread.
 */
#include "platform/audio/mixer_audio_device.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/ogg_decoder.h"
#include "sound_fixtures.h"

namespace sl {
namespace {

constexpr int kRate = 44100;

// A captured mix as floats. Times become indexes by multiplying with the rate alone, which is
// right only for one channel; the first test asserts that the capture is mono.
struct Wav {
  int rate = 0, channels = 0;
  std::vector<float> samples;
  // Both ends are clamped to the data, so a window reaching past the end gets shorter or empty
  // instead of reading beyond it.
  test::Level level(double from, double to) const {
    const auto a = std::min(samples.size(), static_cast<std::size_t>(from * rate));
    const auto b = std::min(samples.size(), static_cast<std::size_t>(to * rate));
    return test::levelOf(samples.data() + a, b - a);
  }
  // The first sample louder than `floor`, in seconds; -1 when none.
  double firstSound(float floor = 0.01f) const {
    for (std::size_t i = 0; i < samples.size(); ++i)
      if (std::fabs(samples[i]) > floor) return static_cast<double>(i) / rate;
    return -1;
  }
};

// Reads the plain 44-byte header with 16-bit samples behind it. A file that is too short or has
// the wrong marks yields an empty Wav with rate 0, which callers notice through their own checks.
Wav readWav(const std::filesystem::path& p) {
  const auto b = test::readBytes(p);
  Wav w;
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return w;
  // WAV numbers are little-endian, and the shift binds tighter than the or: bytes 0x44 0xAC give
  // 0xAC44, which is 44100.
  auto u16 = [&](std::size_t o) { return b[o] | b[o + 1] << 8; };
  auto u32 = [&](std::size_t o) { return static_cast<std::uint32_t>(u16(o) | u16(o + 2) << 16); };
  w.channels = u16(22);
  w.rate = static_cast<int>(u32(24));
  const std::uint32_t bytes = u32(40);
  // The length is unknown while mixing goes on, so a correct size here shows that the device went
  // back to the header when it closed.
  EXPECT_EQ(bytes, b.size() - 44) << "the header's size was filled in";
  // The cast to a signed 16-bit value restores negative samples, 65535 becoming -1. The loop
  // condition leaves out an odd last byte.
  for (std::size_t o = 44; o + 1 < b.size(); o += 2) w.samples.push_back(static_cast<std::int16_t>(u16(o)) / 32767.0f);
  return w;
}

class SteppedMix : public ::testing::Test {
 protected:
  // Reads wavPath at the time of the call, so a test can point it at another file between two
  // devices. The caller owns the device, and its end completes the file.
  std::unique_ptr<MixerAudioDevice> openDevice() {
    MixerAudioDevice::Options o;
    o.stepped = true;
    o.capture = wavPath;
    auto d = std::make_unique<MixerAudioDevice>(o);
    EXPECT_TRUE(d->open()) << d->error();
    return d;
  }
  // Encodes a tone to Ogg Vorbis in memory and opens it as a stream, so the music tests go through
  // the decoder instead of using ready samples.
  std::shared_ptr<const SoundClip> music(float seconds, float amp) {
    auto file = std::make_shared<const std::vector<std::uint8_t>>(test::oggTone(seconds, amp, 330));
    std::string error;
    auto clip = openOggVorbisStream(file, "Theme", error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }
  // Must stay above wavPath: members are initialised in order of declaration, and the path is
  // built from this folder.
  test::TempDir dir;
  std::filesystem::path wavPath = dir.path / "mix.wav";
};

TEST_F(SteppedMix, MixesExactlyTheAskedTimeWithEffectsAtTheirVolumes) {
  std::int64_t mixed = 0;
  {
    auto d = openDevice();
    EXPECT_STREQ(d->kind(), "mixer (stepped)");
    d->advanceTo(0.25);
    auto chime = test::toneClip("Chime", 0.3f, 0.8f);
    d->prepare(chime);
    d->play(chime, 0.5f, SoundChannel::Effect, false);
    d->advanceTo(1.0);
    // The integer division drops the unfinished buffer. With buffers of 512 frames, for example,
    // one second holds 86 of them, or 44032 frames, and the other 68 stay unmixed.
    EXPECT_EQ(d->framesMixed(), (kRate / MixerAudioDevice::kBufferFrames) * MixerAudioDevice::kBufferFrames)
        << "whole buffers up to the asked time";
    mixed = d->framesMixed();
    EXPECT_EQ(d->playingEffects(), 0) << "the 0.3 s effect is over by 1 s";
  }
  const Wav w = readWav(wavPath);
  ASSERT_EQ(w.rate, kRate);
  ASSERT_EQ(w.channels, 1);
  EXPECT_EQ(static_cast<std::int64_t>(w.samples.size()), mixed) << "every mixed frame is in the file";
  // The effect starts with the first buffer mixed after the frame that asked for it.
  const double start = w.firstSound();
  // Only whole buffers are mixed, so at 0.25 s the mix may lag the asked time by part of one, and
  // the effect can start slightly early. One buffer of 512 frames, about 12 ms, is allowed either
  // way.
  EXPECT_GE(start, 0.25 - 512.0 / kRate);
  EXPECT_LE(start, 0.25 + 512.0 / kRate);
  // The window stays 0.05 s away from both ends of the 0.3 s effect, where the level is not
  // steady.
  EXPECT_NEAR(w.level(start + 0.05, start + 0.25).peak, 0.4f, 0.02f) << "0.8 at volume 0.5";
  EXPECT_LT(w.level(start + 0.32, 1.0).peak, 0.001f) << "silence after it";
}

TEST_F(SteppedMix, MusicStreamsLoopsAtItsVolumeUnderTheMasterAndStops) {
  {
    auto d = openDevice();
    // The theme lasts 1 s and plays until 3.5 s, so it has to go round more than three times. The
    // windows measured below keep at least 0.1 s away from every change of volume.
    auto theme = music(1.0f, 0.8f);
    d->prepare(theme);
    d->play(theme, 0.5f, SoundChannel::Music, true);
    d->advanceTo(2.5);
    EXPECT_TRUE(d->musicPlaying());
    d->setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(d->masterVolume(), 0.5f);
    d->advanceTo(3.5);
    d->stop(SoundChannel::Music);
    d->advanceTo(4.0);
    EXPECT_FALSE(d->musicPlaying());
  }
  const Wav w = readWav(wavPath);
  EXPECT_NEAR(w.level(0.2, 0.8).peak, 0.4f, 0.04f) << "0.8 at music volume 0.5";
  EXPECT_NEAR(w.level(1.2, 1.8).peak, 0.4f, 0.04f) << "the loop goes round";
  // 0.8 times music volume 0.5 times master 0.5 is 0.2.
  EXPECT_NEAR(w.level(2.7, 3.3).peak, 0.2f, 0.03f) << "and the master volume halves it";
  EXPECT_LT(w.level(3.6, 4.0).peak, 0.001f) << "silence once stopped";
}

// A seamless loop: 0.1 s of a 440 Hz sine is exactly 44 cycles.
std::shared_ptr<SoundClip> loopTone(const std::string& name, float amp) {
  auto c = std::make_shared<SoundClip>();
  c->name = name;
  c->samples.resize(kRate / 10);
  for (std::size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = amp * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / kRate);
  return c;
}

// Counts changes of sign, two for each cycle of a sine, so 440 Hz reads as 880. A level check
// could not tell a wrong playback rate. The window must lie inside the recording, because the
// count is divided by its full length.
double crossingsPerSecond(const Wav& w, double from, double to) {
  const auto a = static_cast<std::size_t>(from * w.rate), b = static_cast<std::size_t>(to * w.rate);
  int n = 0;
  for (std::size_t i = a + 1; i < b && i < w.samples.size(); ++i) n += (w.samples[i - 1] < 0) != (w.samples[i] < 0);
  return n / (to - from);
}

TEST_F(SteppedMix, AHeldVoiceSoundsAtItsRateAndGainUntilStopped) {
  {
    auto d = openDevice();
    auto tone = loopTone("Hum", 0.8f);
    const int id = d->startVoice(tone);
    ASSERT_GT(id, 0);
    d->advanceTo(0.2);
    // The arguments are the rate and then the gain. Until this call the voice runs unheard, which
    // the first level check confirms.
    d->setVoice(id, 1.0f, 0.5f);
    d->advanceTo(0.6);
    d->setVoice(id, 2.0f, 0.5f);
    d->advanceTo(1.0);
    // Effects beyond every effect channel never take the voice's.
    auto blip = test::toneClip("Blip", 0.5f, 0.5f);
    // Volume 0 lets the effects take up channels without adding to the levels measured for the
    // voice.
    for (int i = 0; i < MixerAudioDevice::kChannels + 8; ++i) d->play(blip, 0.0f, SoundChannel::Effect, false);
    d->setVoice(id, 0.5f, 0.25f);
    d->advanceTo(1.4);
    d->stopVoice(id);
    d->setVoice(id, 1.0f, 1.0f);  // gone: nothing happens
    d->advanceTo(1.7);
    // The first voice had id 1 and is gone, but its number is not handed out again, so a caller
    // with an old id cannot steer a newer voice.
    EXPECT_EQ(d->startVoice(test::toneClip("Short", 0.2f)), 2) << "a fresh id";
    d->stopAll();
    d->advanceTo(1.8);
    EXPECT_EQ(d->playingEffects(), 0) << "stopping everything stops the voices";
  }
  const Wav w = readWav(wavPath);
  EXPECT_LT(w.level(0.0, 0.18).peak, 0.001f) << "a voice starts silent";
  EXPECT_NEAR(w.level(0.3, 0.58).peak, 0.4f, 0.02f) << "0.8 at gain 0.5";
  EXPECT_NEAR(crossingsPerSecond(w, 0.3, 0.58), 880, 15) << "as recorded at rate 1";
  // Rate 2 turns 440 Hz into 880 Hz, hence 1760 crossings; rate 0.5 below gives 220 Hz and 440.
  EXPECT_NEAR(crossingsPerSecond(w, 0.7, 0.98), 1760, 25) << "an octave up at rate 2";
  EXPECT_NEAR(w.level(0.7, 0.98).peak, 0.4f, 0.02f);
  EXPECT_NEAR(crossingsPerSecond(w, 1.05, 1.38), 440, 12) << "an octave down at rate 0.5";
  EXPECT_NEAR(w.level(1.05, 1.38).peak, 0.2f, 0.02f) << "still heard among many effects";
  EXPECT_LT(w.level(1.42, 1.7).peak, 0.001f) << "silence once stopped";
}

TEST_F(SteppedMix, TheSameCallsMakeTheSameFile) {
  // Builds everything afresh, including the encoded theme, so equal files mean that nothing
  // depends on timing or on an earlier run. The device closes at the end of the call, before the
  // files are compared.
  auto mixOnce = [&](const std::filesystem::path& out) {
    MixerAudioDevice::Options o;
    o.stepped = true;
    o.capture = out;
    MixerAudioDevice d(o);
    ASSERT_TRUE(d.open()) << d.error();
    auto theme = music(0.7f, 0.5f);
    d.play(theme, 0.7f, SoundChannel::Music, true);
    // 90 frames at 60 per second make 1.5 s, with chimes at frames 20, 40, 60 and 80 over looping
    // music.
    for (int frame = 1; frame <= 90; ++frame) {
      if (frame % 20 == 0) d.play(test::toneClip("Chime", 0.1f, 0.3f), 1, SoundChannel::Effect, false);
      d.advanceTo(frame / 60.0);
    }
  };
  mixOnce(dir.path / "a.wav");
  mixOnce(dir.path / "b.wav");
  const auto a = test::readBytes(dir.path / "a.wav");
  // More than the header plus one second of 16-bit samples, so two empty files cannot pass as
  // equal.
  EXPECT_GT(a.size(), 44u + 2 * kRate);
  EXPECT_EQ(a, test::readBytes(dir.path / "b.wav"));
}

TEST_F(SteppedMix, ClipsOfAnotherRateOrLayoutAreConvertedOnce) {
  {
    auto d = openDevice();
    auto stereo = std::make_shared<SoundClip>();
    stereo->name = "Wide";
    stereo->sampleRate = 22050;
    stereo->channels = 2;
    // Each value goes in twice, once per channel, as stereo samples are interleaved. Folding two
    // equal channels to one must keep the level at 0.6.
    for (float v : test::sine(0.4f, 0.6f, 440, 22050)) stereo->samples.insert(stereo->samples.end(), {v, v});
    d->play(stereo, 1, SoundChannel::Effect, false);
    d->advanceTo(0.6);
  }
  const Wav w = readWav(wavPath);
  const double start = w.firstSound();
  // firstSound gives -1 for silence, which would turn the windows below into nonsense.
  ASSERT_GE(start, 0.0);
  EXPECT_NEAR(w.level(start + 0.05, start + 0.35).peak, 0.6f, 0.05f);
  EXPECT_LT(w.level(start + 0.42, 0.6).peak, 0.01f) << "it keeps its length at the mixer's rate";
}

TEST_F(SteppedMix, LoopingClipsShorterThanOneFrameAtTheMixersRateNeitherStallNorOverread) {
  // One or two samples at a rate far above the mixer's: the conversion leaves
  // less than one frame of them. Looping such a clip must neither stall the
  // mix (every asked buffer gets mixed) nor read past the clip (nothing louder
  // than its own level; the sanitizer build checks every read).
  struct Case { std::vector<float> samples; int rate; int channels; };
  // At 44100 these come to about 0.46, 0.23 and 0.46 of an output frame; the second case has two
  // samples but only one stereo frame.
  const Case cases[] = {{{0.5f}, 96000, 1}, {{0.5f, 0.5f}, 192000, 2}, {{0.5f, 0.5f}, 192000, 1}};
  int n = 0;
  for (const Case& c : cases) {
    wavPath = dir.path / ("short" + std::to_string(n++) + ".wav");
    {
      auto d = openDevice();
      auto clip = std::make_shared<SoundClip>();
      clip->name = "Tick";
      clip->sampleRate = c.rate;
      clip->channels = c.channels;
      clip->samples = c.samples;
      d->play(clip, 1, SoundChannel::Effect, true);
      d->advanceTo(0.3);
      // 0.3 s is 13230 frames, rounded down to whole buffers. A loop that made no progress on an
      // empty clip would fall short of this count.
      EXPECT_EQ(d->framesMixed(), (kRate * 3 / 10 / MixerAudioDevice::kBufferFrames) * MixerAudioDevice::kBufferFrames)
          << c.rate << ": " << d->error();
      EXPECT_EQ(d->error().find("stopped answering"), std::string::npos) << d->error();
    }
    const Wav w = readWav(wavPath);
    // The small margin above 0.5 leaves room for rounding to 16 bits; a read past the clip could
    // bring in louder values.
    EXPECT_LE(w.level(0, 0.3).peak, 0.51f) << c.rate;
  }
}

TEST(MixerAudioDevice, OneAtATimeAndAClearErrorForTheSecond) {
  MixerAudioDevice first({44100, true, {}});
  ASSERT_TRUE(first.open()) << first.error();
  MixerAudioDevice second({44100, true, {}});
  EXPECT_FALSE(second.open());
  EXPECT_NE(second.error().find("already open"), std::string::npos) << second.error();
  // Closing the first device is enough to free the place, and a device whose open failed can be
  // opened again without being rebuilt.
  first.close();
  EXPECT_TRUE(second.open()) << second.error();
}

TEST(MixerAudioDevice, ACaptureFileThatCannotBeWrittenFailsTheOpen) {
  MixerAudioDevice d({44100, true, "/nonexistent-folder/mix.wav"});
  EXPECT_FALSE(d.open());
  EXPECT_NE(d.error().find("/nonexistent-folder/mix.wav"), std::string::npos) << d.error();
}

// The test runner sets SDL_AUDIODRIVER=dummy, so this works without a sound card.
TEST(MixerAudioDevice, PlaysToTheSpeakersInRealTime) {
  MixerAudioDevice d;
  ASSERT_TRUE(d.open()) << d.error();
  EXPECT_STREQ(d.kind(), "mixer");
  d.play(test::toneClip("Click", 0.05f), 1, SoundChannel::Effect, false);
  EXPECT_EQ(d.playingEffects(), 1);
  // Bounded wait for the audio thread to play the short click through.
  for (int i = 0; i < 500 && d.playingEffects() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait above gives up after about 5 s, so a stuck audio thread fails here instead of hanging
  // the run.
  EXPECT_EQ(d.playingEffects(), 0);
  d.close();
  EXPECT_FALSE(d.isOpen());
  EXPECT_TRUE(d.open()) << "opens again after a close";
}

}  // namespace
}  // namespace sl
