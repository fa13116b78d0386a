/*
 * Streams float samples to disk behind a WAV header whose sizes are known only at the end. Opening
 * writes a header for zero data bytes, later writes append converted samples and count them, and
 * closing goes back to put in the real sizes. A failed write does not stop the stream: failed_
 * remembers it until close() reports it.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace sl {

namespace {

void put16(std::uint8_t*& p, std::uint16_t v) {
  *p++ = static_cast<std::uint8_t>(v);
  *p++ = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t*& p, std::uint32_t v) {
  put16(p, static_cast<std::uint16_t>(v));
  put16(p, static_cast<std::uint16_t>(v >> 16));
}

// The 44-byte header of a PCM WAV file holding `dataBytes` of samples.
std::vector<std::uint8_t> header(int rate, int channels, std::uint32_t dataBytes) {
  // The RIFF size leaves out its own first 8 bytes, hence 36 plus the data. For 44100 Hz stereo
  // the byte rate is 176400 and a frame takes 4 bytes.
  std::vector<std::uint8_t> h(44);
  std::uint8_t* p = h.data();
  std::memcpy(p, "RIFF", 4), p += 4;
  put32(p, 36 + dataBytes);
  std::memcpy(p, "WAVEfmt ", 8), p += 8;
  put32(p, 16);
  put16(p, 1);  // PCM
  put16(p, static_cast<std::uint16_t>(channels));
  put32(p, static_cast<std::uint32_t>(rate));
  put32(p, static_cast<std::uint32_t>(rate * channels * 2));
  put16(p, static_cast<std::uint16_t>(channels * 2));
  put16(p, 16);
  std::memcpy(p, "data", 4), p += 4;
  put32(p, dataBytes);
  return h;
}

}  // namespace

bool WavWriter::open(const std::filesystem::path& file, int sampleRate, int channels, std::string& error) {
  close();
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  rate_ = sampleRate;
  channels_ = channels;
  samples_ = 0;
  failed_ = false;
  auto h = header(rate_, channels_, 0);
  if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
  return true;
}

void WavWriter::write(const float* samples, std::size_t count) {
  if (!file_ || count == 0) return;
  std::vector<std::int16_t> pcm(count);
  for (std::size_t i = 0; i < count; ++i) {
    // NaN and infinities become silence, as lround has no usable result for them. Scaling by 32767
    // keeps both ends in range: 0.5 gives 16384, -1 gives -32767.
    const float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
    pcm[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
  }
  // WAV samples are little-endian, as this machine's are.
  if (std::fwrite(pcm.data(), sizeof(std::int16_t), count, file_) != count) failed_ = true;
  samples_ += count;
}

bool WavWriter::close() {
  if (!file_) return !failed_;
  // A WAV file's sizes are 32-bit: past 4 GiB the header says the most it can.
  const std::uint64_t bytes = std::min<std::uint64_t>(samples_ * 2, 0xFFFFFFFFull - 36);
  // The cap leaves room for the 36 that header() adds, so the 32-bit RIFF size cannot wrap.
  auto h = header(rate_, channels_, static_cast<std::uint32_t>(bytes));
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
  // Closing flushes buffered samples, so a failure here counts as a failed write.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace sl
