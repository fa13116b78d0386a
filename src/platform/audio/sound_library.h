#pragma once
// The named sounds of a run. Sound sets add their sounds as they load (see
// sound_set.h); tests add clips of their own. Game code asks for sounds by
// name; the library knows which are music.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace sl {

class SoundLibrary {
 public:
  // The run's library.
  static SoundLibrary& shared();

  // The clip of that name; nullptr when there is none.
  std::shared_ptr<const SoundClip> find(std::string_view name) const;
  bool isMusic(std::string_view name) const;
  bool has(std::string_view name) const { return clips_.count(name) > 0; }
  // Adds or replaces the clip of the clip's name.
  void add(std::shared_ptr<const SoundClip> clip, bool music);
  std::vector<std::string> names() const;
  void clear() { clips_.clear(); }

 private:
  struct Entry {
    std::shared_ptr<const SoundClip> clip;
    bool music = false;
  };
  std::map<std::string, Entry, std::less<>> clips_;
};

}  // namespace sl
