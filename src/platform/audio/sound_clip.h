#pragma once
// A sound held in memory: mono float samples in -1..1.
#include <string>
#include <vector>

namespace sl {

struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;
  float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

}  // namespace sl
