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

// Checks an effect's headers and length as the call above does, without
// decoding it, and returns a deferred effect clip that keeps the file and
// decodes it when its samples are first asked for (SoundClip::pcm). `file`
// names it in the log line of a decode that fails then. nullptr with `error`
// as above.
std::shared_ptr<SoundClip> openOggVorbisEffect(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                               const std::string& name, const std::string& file,
                                               std::string& error);

// How many files the calls above, and deferred decodes, have read in this process: a load
// reads its sounds, and nothing after it should.
std::uint64_t oggVorbisFilesRead();

}  // namespace sl
