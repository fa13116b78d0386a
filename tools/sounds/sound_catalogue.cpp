/*
 * Turns the synthesized sounds into .ogg files under the content folder and writes the JSON sets
 * that list them. Each name is synthesized, encoded in memory and written before the next one
 * starts, and a record of it joins a list. The sets are built last because they are made from that
 * list. The first failure to synthesize, encode or write a sound ends the run, with the reason
 * left in the caller's error string.
 */
#include "sound_catalogue.h"

#include <fstream>
#include <set>

#include "sound_synth.h"
#include "vorbis_writer.h"

namespace sl::soundgen {

namespace {

// A little more bits for music, which is heard the whole time.
constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.5f;

// A stream serial number from the name, so each file is the same on every run.
int serialOf(const std::string& name) {
  // FNV-1a over the bytes of the name, relying on unsigned 32-bit wraparound. The mask on the
  // return clears the top bit, so the serial is never negative.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h & 0x7fffffff);
}

bool writeFile(const std::filesystem::path& path, const void* data, std::size_t size, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  // Checked after close because buffered data may only be handed on then. A failed open or write
  // also leaves the stream in a failed state and ends up here.
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

const std::vector<std::string>& soundSetNames() {
  static const std::vector<std::string> sets = {"menus", "play"};
  return sets;
}

std::string soundSetOf(const std::string& soundName) {
  // The menus click and play their music; everything else is heard in play.
  return soundName == "ButtonClick" || soundName == "Music" ? "menus" : "play";
}

std::string soundSetFile(const std::string& set) { return std::string(kSoundFolder) + "/" + set + ".json"; }

nlohmann::json soundSetJson(const std::vector<WrittenSound>& sounds, const std::string& set) {
  nlohmann::json list = nlohmann::json::array();
  for (const WrittenSound& s : sounds) {
    if (soundSetOf(s.name) != set) continue;
    nlohmann::json e = {{"name", s.name}, {"file", s.file}};
    // The key is written only for music; effects leave it out instead of storing false.
    if (s.music) e["music"] = true;
    list.push_back(std::move(e));
  }
  return {{"type", "SoundSet"}, {"sounds", std::move(list)}};
}

std::vector<WrittenSound> writeAllSounds(const std::filesystem::path& contentDir, std::string& error) {
  std::vector<WrittenSound> written;
  const std::filesystem::path folder = contentDir / kSoundFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder.string() + ": " + ec.message();
    return written;
  }
  std::vector<std::string> names = effectNames();
  names.insert(names.end(), musicNames().begin(), musicNames().end());
  std::set<std::string> files;
  for (const std::string& name : names) {
    auto sound = synthesize(name);
    if (!sound) {
      error = "no recipe for " + name;
      return written;
    }
    const VorbisSettings settings{sound->music ? kMusicQuality : kEffectQuality, serialOf(name)};
    auto bytes = encodeVorbis(sound->samples, sound->sampleRate, settings, error);
    if (bytes.empty()) {
      error = name + ": " + error;
      return written;
    }
    const std::string file = name + ".ogg";
    if (!writeFile(folder / file, bytes.data(), bytes.size(), error)) return written;
    files.insert(file);
    written.push_back({name, std::string(kSoundFolder) + "/" + file, sound->music, bytes.size(), sound->seconds()});
  }
  // Reached only once every sound has been written, so a run that stops early deletes no old
  // files. Subfolders are not searched.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".ogg" && !files.count(entry.path().filename().string()))
      std::filesystem::remove(entry.path(), ec);
  for (const std::string& set : soundSetNames()) {
    const std::string text = soundSetJson(written, set).dump(1) + "\n";
    if (!writeFile(contentDir / soundSetFile(set), text.data(), text.size(), error)) break;
  }
  return written;
}

}  // namespace sl::soundgen
