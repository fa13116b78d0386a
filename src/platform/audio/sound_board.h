#pragma once
// The sound player's workings without the engine: named effects and named
// music at the music and effect volumes, through an audio device.
#include <functional>
#include <string>
#include <string_view>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_library.h"

namespace sl {

class SoundBoard {
 public:
  // `report` receives a line for each refused request (unknown name, bad
  // volume); by default nothing is reported.
  using Reporter = std::function<void(const std::string&)>;

  SoundBoard(AudioDevice& device, SoundLibrary& library, Reporter report = {});
  // Plays through whatever device is current at each call, so installing
  // another device later never leaves the board pointing at a closed one.
  explicit SoundBoard(SoundLibrary& library, Reporter report = {});

  // Sets both volumes (0..1). A value that is not a number in 0..1 is
  // refused: both volumes stay as they were and false is returned.
  bool setVolumes(float music, float effects);
  float musicVolume() const { return musicVolume_; }
  float effectVolume() const { return effectVolume_; }

  // Plays an effect once at effectVolume × volume. False when the name is
  // unknown (nothing plays).
  bool playEffect(std::string_view name, float volume = 1);
  // Plays music, looping, in place of the music that plays. The music
  // already playing is left to go on. False when the name is unknown.
  bool playMusic(std::string_view name);
  void stopMusic();
  void stopAll();
  // A held voice of a named effect (see AudioDevice::startVoice): 0 when the
  // name is unknown or it cannot sound. Its gain is set on top of the effect
  // volume at every setVoice, so a volume change is heard at once.
  int startVoice(std::string_view name);
  void setVoice(int id, float rate, float gain);
  void stopVoice(int id);
  const std::string& currentMusic() const { return music_; }

  AudioDevice& device() { return device_ ? *device_ : AudioDevice::current(); }
  SoundLibrary& library() { return library_; }

 private:
  void report(const std::string& line) const {
    if (report_) report_(line);
  }
  AudioDevice* device_ = nullptr;
  SoundLibrary& library_;
  Reporter report_;
  float musicVolume_ = 0.7f;
  float effectVolume_ = 1.0f;
  std::string music_;
};

}  // namespace sl
