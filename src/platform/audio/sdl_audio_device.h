#pragma once
// Sound out of the speakers: an SDL audio device whose callback pulls from
// an AudioMixer.
#include <cstdint>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"

namespace sl {

class SdlAudioDevice : public AudioDevice {
 public:
  explicit SdlAudioDevice(int sampleRate = 44100);
  ~SdlAudioDevice() override;

  // Opens the default output and starts it. False with a reason in error().
  bool open();
  void close();
  bool isOpen() const { return device_ != 0; }
  const std::string& error() const { return error_; }

  void play(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) override;
  void stop(SoundChannel channel) override { mixer_.stop(channel); }
  void stopAll() override { mixer_.stopAll(); }
  void setMasterVolume(float v) override { mixer_.setMasterVolume(v); }
  float masterVolume() const override { return mixer_.masterVolume(); }
  const char* kind() const override { return "sdl"; }

  AudioMixer& mixer() { return mixer_; }

 private:
  static void callback(void* self, std::uint8_t* stream, int len);
  AudioMixer mixer_;
  std::uint32_t device_ = 0;
  bool subsystemUp_ = false;
  std::string error_;
};

}  // namespace sl
