#include "platform/audio/sound_library.h"

#include <algorithm>

#include "platform/audio/sound_synth.h"

namespace sl {

namespace {
bool builtInMusic(std::string_view name) {
  const auto& m = builtInMusicNames();
  return std::find(m.begin(), m.end(), name) != m.end();
}
bool builtIn(std::string_view name) {
  const auto& e = builtInEffectNames();
  return builtInMusic(name) || std::find(e.begin(), e.end(), name) != e.end();
}
}  // namespace

SoundLibrary& SoundLibrary::shared() {
  static SoundLibrary library;
  return library;
}

std::shared_ptr<const SoundClip> SoundLibrary::find(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.clip;
  auto clip = synthesizeSound(name, sampleRate_);
  if (!clip) return nullptr;
  Entry& e = clips_[std::string(name)];
  e.clip = std::move(clip);
  e.music = builtInMusic(name);
  return e.clip;
}

bool SoundLibrary::isMusic(std::string_view name) const {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.music;
  return builtInMusic(name);
}

bool SoundLibrary::has(std::string_view name) const { return clips_.count(name) > 0 || builtIn(name); }

void SoundLibrary::add(std::shared_ptr<const SoundClip> clip, bool music) {
  if (!clip) return;
  clips_[clip->name] = Entry{clip, music};
}

void SoundLibrary::preload() {
  for (const auto& n : builtInEffectNames()) find(n);
  for (const auto& n : builtInMusicNames()) find(n);
}

}  // namespace sl
