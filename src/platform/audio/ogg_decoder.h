#pragma once
// Reads Ogg Vorbis files held in memory (libvorbisfile).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace sl {

// Decodes the whole file into an effect clip. nullptr, with `error` saying
// what is wrong, for data that is not a whole Ogg Vorbis stream.
std::shared_ptr<SoundClip> decodeOggVorbis(const std::vector<std::uint8_t>& file, const std::string& name,
                                           std::string& error);

// Checks the file's headers and length without decoding it and returns a
// music clip that keeps the file for streaming. nullptr with `error` as above.
std::shared_ptr<SoundClip> openOggVorbisStream(std::shared_ptr<const std::vector<std::uint8_t>> file,
                                               const std::string& name, std::string& error);

// How many files the two calls above have read in this process: a load
// reads its sounds, and nothing after it should.
std::uint64_t oggVorbisFilesRead();

}  // namespace sl
