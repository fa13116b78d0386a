#pragma once
// Writes mono or stereo float samples to a 16-bit PCM WAV file as they come;
// the header's sizes are filled in when the file is closed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace sl {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter() { close(); }
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates (or replaces) the file. False with the reason in `error`.
  bool open(const std::filesystem::path& file, int sampleRate, int channels, std::string& error);
  // Appends frames × channels interleaved samples (clamped to -1..1).
  void write(const float* samples, std::size_t count);
  // Fills in the header and closes. False when a write failed on the way.
  bool close();
  bool isOpen() const { return file_ != nullptr; }
  std::uint64_t framesWritten() const { return channels_ > 0 ? samples_ / channels_ : 0; }

 private:
  std::FILE* file_ = nullptr;
  int rate_ = 0, channels_ = 0;
  std::uint64_t samples_ = 0;
  bool failed_ = false;
};

}  // namespace sl
