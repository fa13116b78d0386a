#pragma once
// Sound through SDL_mixer. Effects play from samples decoded when their
// sound set loaded, or at their first use here for one loaded while no device
// used samples (handed to the mixer without a copy when they are in its
// format); music is streamed from its encoded file. The master volume and the
// volumes each sound is started at are applied by the mixer.
//
// Two ways to run:
// - to the speakers, mixed on SDL's audio thread in real time;
// - stepped, for headless runs: the mixer runs on SDL's file driver writing
//   nowhere and mixes only what advanceTo() asks for, so the mix follows the
//   run's own clock, frame by frame, whatever the speed of the machine. Sound
//   calls made during a frame take effect at the next mixed buffer. Between
//   buffers SDL's audio thread waits while holding the mixer's lock, so in
//   this mode every mixer call is handed to that thread and run there.
// Either way every mixed buffer can be written to a WAV file.
//
// SDL_mixer is one per process: one mixer device is open at a time.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/wav_writer.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sl {

class MixerAudioDevice : public AudioDevice {
 public:
  static constexpr int kChannels = 32;        // effects that can sound at once
  static constexpr int kVoices = 8;           // held voices that can sound at once
  static constexpr int kBufferFrames = 512;   // one mixed buffer

  struct Options {
    int sampleRate = 44100;
    bool stepped = false;
    std::filesystem::path capture;  // a WAV of everything mixed; empty: none
  };

  MixerAudioDevice() : MixerAudioDevice(Options{}) {}
  explicit MixerAudioDevice(Options options);
  ~MixerAudioDevice() override;

  // Opens the mixer and starts it. False with a reason in error().
  bool open();
  void close();
  bool isOpen() const { return open_; }
  // Why the open failed, or what went wrong with a sound since.
  std::string error() const;
  int sampleRate() const { return options_.sampleRate; }

  void prepare(const std::shared_ptr<const SoundClip>& clip) override;
  void stop(SoundChannel channel) override;
  void stopAll() override;
  void setMasterVolume(float v) override;
  float masterVolume() const override { return master_; }
  void setVoice(int id, float rate, float gain) override;
  void stopVoice(int id) override;
  const char* kind() const override { return options_.stepped ? "mixer (stepped)" : "mixer"; }

  // Stepped: mixes whole buffers until `seconds` of sound have been mixed
  // since open, and returns when they are. Does nothing when not stepped.
  void advanceTo(double seconds);
  // Stepped: the frames mixed so far.
  std::int64_t framesMixed() const;
  // The sounds sounding now (stepped: after the last mixed buffer): effects
  // on their channels, and music.
  int playingEffects() const;
  bool musicPlaying() const;

 protected:
  void start(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) override;
  int beginVoice(std::shared_ptr<const SoundClip> clip) override;

 private:
  // A held voice: its channel plays the clip's chunk looping, and a channel
  // effect replaces what the channel mixes with the clip read at the
  // voice's rate and gain (SDL_mixer itself has no pitch).
  struct Voice {
    const float* samples = nullptr;
    std::size_t count = 0;
    std::atomic<float> rate{1}, gain{0};  // asked by the main thread
    // The audio thread's own: where it reads, and the gain it reached.
    double position = 0;
    float heardGain = 0;
    int channel = -1;
  };
  static void mixVoice(int channel, void* stream, int len, void* voice);
  void stopVoices();
  struct Prepared {
    std::shared_ptr<const SoundClip> clip;  // kept: chunks point into its samples
    std::vector<float> converted;           // samples in the mixer's format, when the clip's differ
    const float* samples = nullptr;         // what the chunk plays
    std::size_t count = 0;
    // Made by a mixer call, the first time one needs them.
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    bool failed = false;
  };
  Prepared* prepared(const std::shared_ptr<const SoundClip>& clip);
  // The mixer's side of a prepared clip; a mixer call.
  void load(Prepared& p);
  // Runs a mixer call now, or (stepped) on the audio thread before the next buffer.
  void run(std::function<void()> call);
  void applyMusicVolume();
  void noteError(const std::string& what);
  static void afterMix(void* self, std::uint8_t* stream, int len);
  void freeAll();

  Options options_;
  bool open_ = false;
  bool subsystemUp_ = false;
  std::string error_;
  float master_ = 1;
  // Touched only by the mixer calls (on the main thread, or in a stepped run
  // on the audio thread while the main thread waits for the mix).
  float mixMaster_ = 1;
  float mixMusicVolume_ = 1;  // of the music that plays, before the master volume
  std::map<const SoundClip*, Prepared> prepared_;
  // Voices by id, kept alive by the mixer calls that still use them.
  std::map<int, std::shared_ptr<Voice>> voices_;
  int nextVoice_ = 1;
  WavWriter wav_;

  // The stepped mix: buffers asked for and mixed, and calls waiting for the
  // next buffer. The audio thread waits in afterMix() until a buffer is asked.
  struct Gate {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::int64_t askedFrames = 0;
    std::int64_t mixedFrames = 0;
    bool capturePending = false;  // the buffer being mixed was asked for
    bool closing = false;
    std::vector<std::function<void()>> calls;
    int playingEffects = 0;  // after the last buffer
    bool musicPlaying = false;
    std::string error;       // of a mixer call
  };
  Gate gate_;
};

}  // namespace sl
