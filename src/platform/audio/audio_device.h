#pragma once
// Where sounds go: the speakers (SdlAudioDevice) or nowhere (SilentAudioDevice,
// for headless runs and tests, which keeps a record of every play). One
// device is current for the process; until one is installed it is silent.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_clip.h"

namespace sl {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts a clip at a volume (0..1, before the master volume). Music
  // replaces the music that plays; effects overlap.
  virtual void play(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) = 0;
  virtual void stop(SoundChannel channel) = 0;
  virtual void stopAll() = 0;
  // The master volume of all sound, 0..1 (other values are clamped).
  virtual void setMasterVolume(float v) = 0;
  virtual float masterVolume() const = 0;
  virtual const char* kind() const = 0;

  static AudioDevice& current();
  // Makes `device` current (nullptr: back to a fresh silent device). The
  // previous one is closed.
  static void install(std::unique_ptr<AudioDevice> device);
};

// One play as the silent device saw it.
struct PlayRecord {
  std::string name;
  float volume = 1;
  SoundChannel channel = SoundChannel::Effect;
  bool loop = false;
};

class SilentAudioDevice : public AudioDevice {
 public:
  void play(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) override;
  void stop(SoundChannel channel) override;
  void stopAll() override;
  void setMasterVolume(float v) override;
  float masterVolume() const override { return master_; }
  const char* kind() const override { return "silent"; }

  const std::vector<PlayRecord>& plays() const { return plays_; }
  // The music that would be heard now ("" when none).
  const std::string& music() const { return music_; }
  int stops(SoundChannel channel) const { return channel == SoundChannel::Music ? musicStops_ : effectStops_; }
  void clearRecord();

 private:
  std::vector<PlayRecord> plays_;
  std::string music_;
  int musicStops_ = 0, effectStops_ = 0;
  float master_ = 1;
};

// Opens the speakers through SDL (SDL_AUDIODRIVER=dummy works without a
// sound card); on failure, returns a silent device and says why in `why`.
std::unique_ptr<AudioDevice> openAudioOutput(std::string* why = nullptr);

}  // namespace sl
