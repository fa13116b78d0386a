#pragma once
// Where sounds go: the sound mixer (MixerAudioDevice: the speakers, or a
// stepped mix written to a file) or nowhere (SilentAudioDevice, for headless
// runs and tests, which keeps a record of every play). One device is current
// for the process; until one is installed it is silent. Every start, on any
// device, is written into the sound journal the automation console reads.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace sl {

enum class SoundChannel { Effect, Music };

// One start of a sound: its name, the volume it was given (0..1, before the
// master volume), effect or music, and whether it loops.
struct PlayRecord {
  std::string name;
  float volume = 1;
  SoundChannel channel = SoundChannel::Effect;
  bool loop = false;
};

// Every sound started in the run, in order (bounded: the oldest records go
// past a limit), read by position as the log is.
class SoundJournal {
 public:
  static void record(PlayRecord r);
  // Number of records ever written; a position in the stream of records.
  static std::size_t total();
  // Records written since position `from` (that were not dropped).
  static std::vector<PlayRecord> since(std::size_t from);
  static void clear();
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts a clip at a volume (0..1, before the master volume; other values
  // are clamped) and writes the start into the journal. Music replaces the
  // music that plays; effects overlap.
  void play(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop);
  // Gets a clip ready to play (its samples handed to the mixer, its stream
  // opened), so that starting it later costs no such work. Sound sets
  // prepare their clips as they load; a clip never prepared is at its first play.
  virtual void prepare(const std::shared_ptr<const SoundClip>& clip) {}
  virtual void stop(SoundChannel channel) = 0;
  // Stops every sound, held voices too.
  virtual void stopAll() = 0;

  // A held voice: an effect clip that loops from its start while its rate
  // (1: as recorded; 2: an octave up, twice as fast) and gain (0..1, on top
  // of the effect volume) follow the game, for sounds such as an engine
  // whose pitch follows its speed. Starts silent (gain 0, rate 1) and writes
  // its start into the journal. Returns the voice's id (> 0), or 0 when it
  // cannot sound (no clip, a streamed clip, no free voice).
  int startVoice(std::shared_ptr<const SoundClip> clip);
  // Sets a voice's rate (clamped to 0.05..8) and gain (clamped to 0..1);
  // changes are eased over one mixed buffer so they do not click. An
  // unknown id does nothing.
  virtual void setVoice(int id, float rate, float gain) {}
  virtual void stopVoice(int id) {}
  // The master volume of all sound, 0..1 (other values are clamped).
  virtual void setMasterVolume(float v) = 0;
  virtual float masterVolume() const = 0;
  virtual const char* kind() const = 0;
  // Whether the device plays or records the clips' samples. Sound sets
  // loaded while one that does not is current leave their effects undecoded
  // (see sound_set.h); the samples are decoded if anything asks for them.
  virtual bool usesSamples() const { return true; }

  static AudioDevice& current();
  // Makes `device` current (nullptr: back to a fresh silent device). The
  // previous one is closed.
  static void install(std::unique_ptr<AudioDevice> device);

 protected:
  // The device's own start of a clip; `volume` is already in 0..1.
  virtual void start(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) = 0;
  // The device's own start of a voice; 0 when it cannot.
  virtual int beginVoice(std::shared_ptr<const SoundClip> clip) { return 0; }
};

class SilentAudioDevice : public AudioDevice {
 public:
  void stop(SoundChannel channel) override;
  void stopAll() override;
  void setMasterVolume(float v) override;
  float masterVolume() const override { return master_; }
  const char* kind() const override { return "silent"; }
  bool usesSamples() const override { return false; }

  const std::vector<PlayRecord>& plays() const { return plays_; }
  // A voice as it would sound now.
  struct Voice {
    std::string name;
    float rate = 1, gain = 0;
  };
  const Voice* voice(int id) const;
  int voiceCount() const { return static_cast<int>(voices_.size()); }
  void setVoice(int id, float rate, float gain) override;
  void stopVoice(int id) override;
  // The music that would be heard now ("" when none).
  const std::string& music() const { return music_; }
  int stops(SoundChannel channel) const { return channel == SoundChannel::Music ? musicStops_ : effectStops_; }
  void clearRecord();

 protected:
  void start(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) override;
  int beginVoice(std::shared_ptr<const SoundClip> clip) override;

 private:
  std::vector<PlayRecord> plays_;
  std::map<int, Voice> voices_;
  int nextVoice_ = 1;
  std::string music_;
  int musicStops_ = 0, effectStops_ = 0;
  float master_ = 1;
};

}  // namespace sl
