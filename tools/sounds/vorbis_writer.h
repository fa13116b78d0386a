#pragma once
// Encodes mono samples as an Ogg Vorbis file in memory (libvorbisenc).
#include <cstdint>
#include <string>
#include <vector>

namespace sl::soundgen {

struct VorbisSettings {
  float quality = 0.4f;  // libvorbis VBR quality, -0.1..1
  int serial = 1;        // Ogg stream serial number; fixed so the output repeats
};

// The encoded file. Empty, with `error` set, when the encoder refuses the input.
std::vector<std::uint8_t> encodeVorbis(const std::vector<float>& mono, int sampleRate, const VorbisSettings& settings,
                                       std::string& error);

}  // namespace sl::soundgen
