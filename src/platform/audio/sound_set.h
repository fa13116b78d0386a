#pragma once
// A data asset listing named sounds and the files they are read from:
//
//   {"type": "SoundSet", "sounds": [
//       {"name": "Click", "file": "sounds/Click.ogg"},
//       {"name": "Theme", "file": "sounds/Theme.ogg", "music": true}]}
//
// Files are Ogg Vorbis, by their path under the content folder. Loading the
// set reads every file: an effect is decoded there and then (the files are
// shared out over a few threads), music is checked and kept encoded, to be
// streamed while it plays. A missing or broken file fails the load and names
// the file. The loaded sounds join the run's sound library and are handed to
// the audio device to prepare, so nothing is decoded in a later frame.
//
// While the current audio device neither plays nor records samples (the
// silent one of a headless run), an effect's file is only checked as music's
// is (every page, the headers, the length) and kept: its clip knows its
// layout and length, and decodes itself when its samples are first asked for,
// by a device that plays them installed later for instance. A file damaged
// only in its audio, past what the check reads, is then found at that decode:
// the log names the file and the effect sounds as silence.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/type_registry.h"

namespace sl {

struct SoundEntry {
  std::string name;
  std::string file;
  bool music = false;
  std::shared_ptr<const SoundClip> clip;  // set once loaded
};

struct SoundList {
  std::vector<SoundEntry> entries;
};

template <>
struct FieldCodec<SoundList, void> {
  static void read(SoundList& v, const Json& j, LoadContext& ctx);
  static Json write(const SoundList& v);
};

class SoundSet : public Asset {
 public:
  SoundList sounds;

  const SoundEntry* find(std::string_view name) const;
  static void describe(TypeBuilder<SoundSet>& t) { t.field("sounds", &SoundSet::sounds); }
};

// Decodes effects and opens music streams of already read files, on up to
// `threads` threads; the i-th result or the i-th error (empty when it
// loaded). `deferEffects`: effects are checked and kept to be decoded at
// first use (see above), not decoded. Used by the loader; tests call it
// directly.
struct SoundFileData {
  std::string name;
  bool music = false;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::string file;  // where it was read from, for a deferred decode's log line
};
struct SoundFileResult {
  std::shared_ptr<const SoundClip> clip;
  std::string error;
};
std::vector<SoundFileResult> decodeSoundFiles(const std::vector<SoundFileData>& files, unsigned threads,
                                             bool deferEffects = false);

}  // namespace sl
