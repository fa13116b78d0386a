/*
 * Keeps clips in a map under their own names, each with its music flag. find shares ownership, so
 * a clip in use outlives its replacement or a clear().
 */
#include "platform/audio/sound_library.h"

namespace sl {

SoundLibrary& SoundLibrary::shared() {
  static SoundLibrary library;
  return library;
}

std::shared_ptr<const SoundClip> SoundLibrary::find(std::string_view name) const {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.clip;
  return nullptr;
}

bool SoundLibrary::isMusic(std::string_view name) const {
  auto it = clips_.find(name);
  return it != clips_.end() && it->second.music;
}

void SoundLibrary::add(std::shared_ptr<const SoundClip> clip, bool music) {
  if (!clip) return;
  // Copied first, because clip is moved from in the statement that uses the name.
  const std::string name = clip->name;
  clips_[name] = Entry{std::move(clip), music};
}

std::vector<std::string> SoundLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, e] : clips_) out.push_back(name);
  return out;
}

}  // namespace sl
