#include "platform/audio/sound_set.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/sound_library.h"

namespace sl {

namespace {

// Loads are short: a few threads are plenty, and leave the machine to others.
constexpr unsigned kMaxDecodeThreads = 4;

SoundEntry readEntry(const Json& e, LoadContext& ctx) {
  if (!e.is_object()) ctx.fail("a sound is {\"name\": ..., \"file\": ...}");
  SoundEntry s;
  for (auto& [k, v] : e.items()) {
    if (k == "name" || k == "file") {
      if (!v.is_string() || v.get<std::string>().empty()) ctx.fail("a sound's " + k + " is a non-empty string");
      (k == "name" ? s.name : s.file) = v.get<std::string>();
    } else if (k == "music") {
      if (!v.is_boolean()) ctx.fail("a sound's music is true or false");
      s.music = v.get<bool>();
    } else {
      ctx.fail("a sound has no key '" + k + "'");
    }
  }
  if (s.name.empty() || s.file.empty()) ctx.fail("a sound needs a name and a file");
  return s;
}

}  // namespace

std::vector<SoundFileResult> decodeSoundFiles(const std::vector<SoundFileData>& files, unsigned threads,
                                             bool deferEffects) {
  std::vector<SoundFileResult> out(files.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      const SoundFileData& f = files[i];
      if (f.music) out[i].clip = openOggVorbisStream(f.bytes, f.name, out[i].error);
      else if (!f.bytes) out[i].error = "no data";
      else if (deferEffects)
        out[i].clip = openOggVorbisEffect(f.bytes, f.name, f.file.empty() ? f.name : f.file, out[i].error);
      else out[i].clip = decodeOggVorbis(*f.bytes, f.name, out[i].error);
    }
  };
  // Music is only opened here (it streams): helpers go to effects, to decode
  // them or, deferred, to read their headers (a set of many effects still
  // loads sooner shared out).
  const auto decoded = static_cast<std::size_t>(
      std::count_if(files.begin(), files.end(), [](const SoundFileData& f) { return !f.music; }));
  threads = std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max<std::size_t>(decoded, 1)));
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (auto& h : helpers) h.join();
  return out;
}

void FieldCodec<SoundList, void>::read(SoundList& v, const Json& j, LoadContext& ctx) {
  if (!j.is_array()) ctx.fail("expected a list of sounds");
  std::vector<SoundEntry> entries;
  std::set<std::string, std::less<>> names;
  for (const Json& e : j) {
    entries.push_back(readEntry(e, ctx));
    if (!names.insert(entries.back().name).second) ctx.fail("two sounds are named '" + entries.back().name + "'");
  }
  std::vector<SoundFileData> files;
  for (const SoundEntry& e : entries)
    files.push_back({e.name, e.music, std::make_shared<const std::vector<std::uint8_t>>(ctx.readFile(e.file)), e.file});
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // Nobody hears the samples of a device that does not use them: decoding waits until something asks.
  const bool defer = !AudioDevice::current().usesSamples();
  std::vector<SoundFileResult> results = decodeSoundFiles(files, std::min(cores, kMaxDecodeThreads), defer);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!results[i].clip) ctx.fail("sound file '" + entries[i].file + "': " + results[i].error);
    entries[i].clip = results[i].clip;
  }
  // Only a whole list joins the library: a broken file leaves it as it was.
  for (const SoundEntry& e : entries) {
    SoundLibrary::shared().add(e.clip, e.music);
    AudioDevice::current().prepare(e.clip);
  }
  v.entries = std::move(entries);
}

Json FieldCodec<SoundList, void>::write(const SoundList& v) {
  Json a = Json::array();
  for (const SoundEntry& e : v.entries) {
    Json o = {{"name", e.name}, {"file", e.file}};
    if (e.music) o["music"] = true;
    a.push_back(std::move(o));
  }
  return a;
}

const SoundEntry* SoundSet::find(std::string_view name) const {
  for (const SoundEntry& e : sounds.entries)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace sl
