#pragma once
// A sound as the engine holds it. An effect holds interleaved float samples
// in -1..1; music keeps its encoded file and is decoded while it plays
// (streamed). An effect loaded while nothing plays or records sound keeps
// its file instead and is decoded the first time its samples are asked for
// (deferred): its name, layout and length are known from its headers all the
// same.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sl {

// The file of a deferred effect and, once decoded, its samples.
struct DeferredSamples {
  std::shared_ptr<const std::vector<std::uint8_t>> encoded;
  std::string file;         // names it in the log when its decode fails
  std::int64_t frames = 0;  // the length its headers state
  std::once_flag once;
  std::atomic<bool> done{false};
  std::vector<float> samples;  // written once, under `once`
};

struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // effects made with their samples: frames × channels, interleaved
  // Music: the encoded file, streamed by the device; its length in frames.
  std::shared_ptr<const std::vector<std::uint8_t>> encoded;
  std::int64_t streamFrames = 0;
  // A deferred effect's file and samples (see pcm()).
  std::shared_ptr<DeferredSamples> deferred;

  bool streamed() const { return encoded != nullptr; }
  // An effect whose samples are not in memory yet (deferred, not decoded).
  bool pendingDecode() const { return deferred && !deferred->done.load(std::memory_order_acquire); }
  // The effect's samples: `samples`, or a deferred effect's, decoded at the
  // first call from whichever thread asks (the others wait for it). A file
  // that fails to decode then has none: it sounds as silence, and the log
  // says which file it was. Music has none.
  const std::vector<float>& pcm() const;
  // No frames to sound, known without decoding.
  bool empty() const { return deferred ? deferred->frames <= 0 : samples.empty(); }
  std::int64_t frames() const {
    if (streamed()) return streamFrames;
    if (deferred) return deferred->frames;
    return static_cast<std::int64_t>(samples.size()) / (channels > 0 ? channels : 1);
  }
  float seconds() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
};

}  // namespace sl
