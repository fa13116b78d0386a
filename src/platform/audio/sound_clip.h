#pragma once
// A sound as the engine holds it. An effect is decoded once into interleaved
// float samples in -1..1; music keeps its encoded file and is decoded while
// it plays (streamed).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sl {

struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // effects: frames × channels, interleaved
  // Music: the encoded file, streamed by the device; its length in frames.
  std::shared_ptr<const std::vector<std::uint8_t>> encoded;
  std::int64_t streamFrames = 0;

  bool streamed() const { return encoded != nullptr; }
  std::int64_t frames() const {
    return streamed() ? streamFrames : static_cast<std::int64_t>(samples.size()) / (channels > 0 ? channels : 1);
  }
  float seconds() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
};

}  // namespace sl
