#pragma once
// Named clips, made on first use (or all at once with preload) and kept.
// Game code asks for sounds by name; the library knows which are music.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/sound_clip.h"

namespace sl {

class SoundLibrary {
 public:
  explicit SoundLibrary(int sampleRate = 44100) : sampleRate_(sampleRate) {}
  // The process's library: every sound is made once per run.
  static SoundLibrary& shared();

  // The clip of that name; nullptr when there is none.
  std::shared_ptr<const SoundClip> find(std::string_view name);
  bool isMusic(std::string_view name) const;
  bool has(std::string_view name) const;
  // Adds or replaces a clip (tests, or sounds made elsewhere).
  void add(std::shared_ptr<const SoundClip> clip, bool music);
  // Makes every built-in sound now, so the first play does not wait.
  void preload();
  int sampleRate() const { return sampleRate_; }

 private:
  struct Entry {
    std::shared_ptr<const SoundClip> clip;
    bool music = false;
  };
  int sampleRate_;
  std::map<std::string, Entry, std::less<>> clips_;
};

}  // namespace sl
