/*
 * Keeps the process's current audio device, the journal of started sounds and the silent device.
 * play() and startVoice() check the request and write the journal, then hand over to the device's
 * own start() or beginVoice(), so devices need not journal anything themselves. The silent device
 * plays nothing but tracks plays, voices, music and stops.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <deque>


namespace sl {

namespace {

std::unique_ptr<AudioDevice>& slot() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}

// NaN and infinities become 0, because std::clamp would let NaN through.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

struct Journal {
  static constexpr std::size_t kLimit = 4096;
  std::deque<PlayRecord> records;
  std::size_t dropped = 0;  // records that fell off the front
};

Journal& journal() {
  static Journal j;
  return j;
}

}  // namespace

void SoundJournal::record(PlayRecord r) {
  Journal& j = journal();
  j.records.push_back(std::move(r));
  // The 4097th record pushes out the oldest and raises `dropped`, which keeps positions in the
  // stream stable.
  if (j.records.size() > Journal::kLimit) {
    j.records.pop_front();
    ++j.dropped;
  }
}

std::size_t SoundJournal::total() { return journal().dropped + journal().records.size(); }

std::vector<PlayRecord> SoundJournal::since(std::size_t from) {
  const Journal& j = journal();
  // Turns a stream position into an index. With 100 dropped, position 150 is index 50, and
  // position 20, already gone, starts at index 0.
  const std::size_t first = std::max(from, j.dropped) - j.dropped;
  if (first >= j.records.size()) return {};
  return {j.records.begin() + static_cast<std::ptrdiff_t>(first), j.records.end()};
}

void SoundJournal::clear() {
  // Cleared records count as dropped, so total() does not go back and positions held by readers
  // stay valid.
  journal().dropped += journal().records.size();
  journal().records.clear();
}

void AudioDevice::play(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) {
  if (!clip) return;
  volume = clampVolume(volume);
  SoundJournal::record({clip->name, volume, channel, loop});
  start(std::move(clip), volume, channel, loop);
}

int AudioDevice::startVoice(std::shared_ptr<const SoundClip> clip) {
  // Such clips are turned away before the journal is written, so they leave no record.
  if (!clip || clip->streamed() || clip->empty()) return 0;
  SoundJournal::record({clip->name, 1, SoundChannel::Effect, true});
  return beginVoice(std::move(clip));
}

// The silent device is made on first need, also after install(nullptr) has emptied the slot. The
// reference is good only until the next install().
AudioDevice& AudioDevice::current() {
  auto& d = slot();
  if (!d) d = std::make_unique<SilentAudioDevice>();
  return *d;
}

void AudioDevice::install(std::unique_ptr<AudioDevice> device) {
  slot().reset();  // the old one closes before the new one takes over
  slot() = std::move(device);
}

void SilentAudioDevice::start(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) {
  plays_.push_back({clip->name, volume, channel, loop});
  if (channel == SoundChannel::Music) music_ = clip->name;
}

void SilentAudioDevice::stop(SoundChannel channel) {
  if (channel == SoundChannel::Music) {
    music_.clear();
    ++musicStops_;
  } else {
    ++effectStops_;
  }
}

void SilentAudioDevice::stopAll() {
  stop(SoundChannel::Music);
  stop(SoundChannel::Effect);
  voices_.clear();
}

int SilentAudioDevice::beginVoice(std::shared_ptr<const SoundClip> clip) {
  // Ids start at 1 and are not reused, which leaves 0 to mean no voice and keeps an old id from
  // reaching a newer one.
  const int id = nextVoice_++;
  voices_[id] = {clip->name, 1, 0};
  return id;
}

const SilentAudioDevice::Voice* SilentAudioDevice::voice(int id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioDevice::setVoice(int id, float rate, float gain) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  // A rate that is not finite keeps the earlier rate, whereas such a gain becomes 0.
  if (std::isfinite(rate)) it->second.rate = std::clamp(rate, 0.05f, 8.0f);
  it->second.gain = clampVolume(gain);
}

void SilentAudioDevice::stopVoice(int id) { voices_.erase(id); }

void SilentAudioDevice::setMasterVolume(float v) {
  master_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : master_;
}

// Forgets only the history: the current music, held voices and master volume stay as they are.
void SilentAudioDevice::clearRecord() {
  plays_.clear();
  musicStops_ = effectStops_ = 0;
}

}  // namespace sl
