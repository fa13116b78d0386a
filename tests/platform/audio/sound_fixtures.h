#pragma once
// Sounds made for the audio tests: clips in memory, Ogg Vorbis files (through
// the sound generator's encoder) and a temporary content folder.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "vorbis_writer.h"

namespace sl::test {

// A sine of `amp` at `freq` Hz, with 5 ms fades so it starts and ends cleanly.
inline std::vector<float> sine(float seconds, float amp, float freq = 440, int rate = 44100) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate));
  const std::size_t fade = std::min<std::size_t>(s.size() / 2, rate / 200);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float g = 1;
    if (i < fade) g = static_cast<float>(i) / fade;
    if (s.size() - i <= fade) g = static_cast<float>(s.size() - i - 1) / fade;
    s[i] = amp * g * std::sin(6.2831853f * freq * static_cast<float>(i) / rate);
  }
  return s;
}

inline std::shared_ptr<SoundClip> toneClip(const std::string& name, float seconds = 0.2f, float amp = 0.5f) {
  auto c = std::make_shared<SoundClip>();
  c->name = name;
  c->samples = sine(seconds, amp);
  return c;
}

inline std::vector<std::uint8_t> oggTone(float seconds, float amp, float freq = 440, int rate = 44100) {
  std::string error;
  auto bytes = soundgen::encodeVorbis(sine(seconds, amp, freq, rate), rate, {0.5f, 7}, error);
  if (bytes.empty()) throw std::runtime_error(error);
  return bytes;
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own under the temp directory, removed at the end.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("sl-audio-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

// Peak and RMS of samples.
struct Level {
  float peak = 0;
  double rms = 0;
};
inline Level levelOf(const float* s, std::size_t n) {
  Level l;
  double e = 0;
  for (std::size_t i = 0; i < n; ++i) {
    l.peak = std::max(l.peak, std::fabs(s[i]));
    e += static_cast<double>(s[i]) * s[i];
  }
  l.rms = n ? std::sqrt(e / n) : 0;
  return l;
}

}  // namespace sl::test
