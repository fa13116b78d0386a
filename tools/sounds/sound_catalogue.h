#pragma once
// What the sound generator writes: every sound as content/sounds/<name>.ogg,
// and the sound sets that list them, one for what each scene needs, so a
// scene's load decodes only its own sounds: content/sounds/menus.json (the
// menus' click and music) and content/sounds/play.json (the rest; the play
// scene names both).
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sl::soundgen {

// The folder under content/, and the sound sets in it.
inline constexpr const char* kSoundFolder = "sounds";
const std::vector<std::string>& soundSetNames();  // "menus", "play"
// The set a sound belongs to.
std::string soundSetOf(const std::string& soundName);
// A set's file under content/, e.g. "sounds/menus.json".
std::string soundSetFile(const std::string& set);

struct WrittenSound {
  std::string name;
  std::string file;  // under content/, e.g. "sounds/Coins.ogg"
  bool music = false;
  std::size_t bytes = 0;
  float seconds = 0;
};

// The JSON of sound set `set`: those of `sounds` that belong to it.
nlohmann::json soundSetJson(const std::vector<WrittenSound>& sounds, const std::string& set);

// Makes, encodes and writes every sound and the sound sets under `contentDir`;
// .ogg files there that no sound of the game writes are removed. Returns what
// was written; on an error, says which sound in `error` and returns what was
// written before it.
std::vector<WrittenSound> writeAllSounds(const std::filesystem::path& contentDir, std::string& error);

}  // namespace sl::soundgen
