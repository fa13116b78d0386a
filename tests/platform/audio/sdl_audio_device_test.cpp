#include "platform/audio/sdl_audio_device.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/sound_synth.h"

namespace sl {
namespace {

// The test runner sets SDL_AUDIODRIVER=dummy, so this works without a sound card.
TEST(SdlAudioDevice, OpensAndTheAudioThreadPlaysClipsOut) {
  SdlAudioDevice d;
  ASSERT_TRUE(d.open()) << d.error();
  EXPECT_TRUE(d.isOpen());
  d.play(synthesizeSound("ButtonClick"), 1, SoundChannel::Effect, false);
  EXPECT_EQ(d.mixer().activeVoices(), 1u);
  // Bounded wait for the audio thread to pull the short click through.
  for (int i = 0; i < 500 && d.mixer().activeVoices() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(d.mixer().activeVoices(), 0u);
  d.setMasterVolume(0.3f);
  EXPECT_FLOAT_EQ(d.masterVolume(), 0.3f);
  d.close();
  EXPECT_FALSE(d.isOpen());
  EXPECT_TRUE(d.open()) << "opens again after a close";
}

TEST(SdlAudioDevice, OpenAudioOutputGivesTheSpeakers) {
  std::string why;
  auto d = openAudioOutput(&why);
  EXPECT_STREQ(d->kind(), "sdl") << why;
}

}  // namespace
}  // namespace sl
