#pragma once
// Mixes playing clips into interleaved float output. The main thread starts
// and stops sounds while the audio thread pulls samples through mix(); one
// small lock guards the voice list and is held only for short copies and the
// mix of one buffer.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace sl {

enum class SoundChannel { Effect, Music };

class AudioMixer {
 public:
  static constexpr std::size_t kMaxVoices = 32;

  explicit AudioMixer(int sampleRate = 44100, int channels = 2);

  // Starts a clip at a volume (0..1). Starting music fades out the music
  // that plays. Past kMaxVoices the oldest effect gives way.
  void play(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop);
  // Fades out (in a few milliseconds, so nothing clicks) every voice of a channel.
  void stop(SoundChannel channel);
  void stopAll();
  void setMasterVolume(float v);  // clamped to 0..1
  float masterVolume() const { return master_.load(); }
  std::size_t activeVoices() const;
  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }

  // Writes `frames` frames of output (frames × channels floats), replacing
  // what was there. Called from the audio thread.
  void mix(float* out, int frames);

 private:
  struct Voice {
    std::shared_ptr<const SoundClip> clip;
    double pos = 0;
    double step = 1;
    float volume = 1;
    float gain = 1;      // 1, or falling to 0 while fading out
    bool fading = false;
    bool loop = false;
    SoundChannel channel = SoundChannel::Effect;
  };
  void fadeOutLocked(SoundChannel channel);

  const int rate_;
  const int channels_;
  const float fadeStep_;  // gain lost per frame while fading
  std::atomic<float> master_{1.0f};
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<float> scratch_;
};

}  // namespace sl
