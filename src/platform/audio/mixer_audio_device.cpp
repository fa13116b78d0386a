#include "platform/audio/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/syslib/libraries.h"

namespace sl {

namespace {

bool g_mixerOpen = false;  // SDL_mixer has one state per process

// A stalled audio thread must not hang the run: a stepped wait gives up
// after this long and the device stops stepping.
constexpr auto kStepTimeout = std::chrono::seconds(10);

int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Sets environment variables for SDL's driver choice while the device opens,
// and puts the old values back after.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

MixerAudioDevice::MixerAudioDevice(Options options) : options_(std::move(options)) {
  options_.sampleRate = std::clamp(options_.sampleRate, 8000, 192000);
}

MixerAudioDevice::~MixerAudioDevice() { close(); }

std::string MixerAudioDevice::error() const {
  std::lock_guard lock(gate_.mutex);
  return !error_.empty() ? error_ : gate_.error;
}

void MixerAudioDevice::noteError(const std::string& what) {
  std::lock_guard lock(gate_.mutex);
  gate_.error = "audio: " + what;
}

bool MixerAudioDevice::open() {
  if (open_) return true;
  error_.clear();
  if (g_mixerOpen) {
    error_ = "audio: the sound mixer is already open (one mixer device at a time)";
    return false;
  }
  ScopedEnv env;
  const int logPriority = SDL_LogGetPriority(SDL_LOG_CATEGORY_AUDIO);
  if (options_.stepped) {
    // SDL's file driver, writing nowhere and waiting for nothing: the mix
    // runs only as fast as advanceTo() lets it.
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILE", "/dev/null");
    env.set("SDL_DISKAUDIODELAY", "0");
    // The file driver warns that it is in use; here that is the point.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
  }
  auto fail = [&](const std::string& why) {
    error_ = "audio: " + why;
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, static_cast<SDL_LogPriority>(logPriority));
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return false;
  };
  if (!options_.capture.empty()) {
    std::string why;
    if (!wav_.open(options_.capture, options_.sampleRate, 1, why)) return fail(why);
  }
  // The mixer is opened with its first use; without it there is no sound.
  if (std::string why; !mixerLibrary().available(why)) {
    wav_.close();
    error_ = "audio: " + why;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    wav_.close();
    return fail(SDL_GetError());
  }
  subsystemUp_ = true;
  {
    std::lock_guard lock(gate_.mutex);
    gate_.askedFrames = gate_.mixedFrames = 0;
    gate_.capturePending = gate_.closing = false;
    gate_.calls.clear();
    gate_.error.clear();
  }
  // Mono float at the asked rate; SDL converts to whatever the output wants.
  if (Mix_OpenAudioDevice(options_.sampleRate, AUDIO_F32SYS, 1, kBufferFrames, nullptr, 0) != 0) {
    wav_.close();
    return fail(Mix_GetError());
  }
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, static_cast<SDL_LogPriority>(logPriority));
  g_mixerOpen = true;
  open_ = true;
  // Until the post-mix hook is in, the audio thread mixes freely; nothing plays yet.
  // Effects on channels 0.. of group 0, held voices on the last kVoices
  // channels (group 1), so an effect never takes a voice's channel.
  Mix_AllocateChannels(kChannels + kVoices);
  Mix_GroupChannels(0, kChannels - 1, 0);
  Mix_GroupChannels(kChannels, kChannels + kVoices - 1, 1);
  mixMaster_ = master_;
  Mix_MasterVolume(mixerVolume(master_));
  if (options_.stepped || wav_.isOpen()) Mix_SetPostMix(&MixerAudioDevice::afterMix, this);
  return true;
}

void MixerAudioDevice::close() {
  if (open_) {
    {
      // Lets the audio thread go; from here it mixes freely until closed, and
      // mixer calls are made here again.
      std::lock_guard lock(gate_.mutex);
      gate_.closing = true;
      gate_.calls.clear();
    }
    gate_.changed.notify_all();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    voices_.clear();
    freeAll();
    Mix_CloseAudio();
    g_mixerOpen = false;
    open_ = false;
  }
  prepared_.clear();
  wav_.close();
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
}

void MixerAudioDevice::freeAll() {
  for (auto& [key, p] : prepared_) {
    if (p.chunk) Mix_FreeChunk(p.chunk);
    if (p.music) Mix_FreeMusic(p.music);
    p.chunk = nullptr;
    p.music = nullptr;
  }
}

MixerAudioDevice::Prepared* MixerAudioDevice::prepared(const std::shared_ptr<const SoundClip>& clip) {
  if (!open_ || !clip) return nullptr;
  if (auto it = prepared_.find(clip.get()); it != prepared_.end()) return &it->second;
  Prepared p;
  p.clip = clip;
  if (!clip->streamed()) {
    // A deferred effect is decoded here, the first time a device needs it.
    const std::vector<float>& samples = clip->pcm();
    if (samples.empty() || clip->sampleRate <= 0 || clip->channels <= 0) return nullptr;
    p.samples = samples.data();
    p.count = samples.size();
    if (clip->sampleRate != options_.sampleRate || clip->channels != 1) {
      // Another rate or layout than the mixer's: converted once, here.
      SDL_AudioCVT cvt;
      if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, AUDIO_F32SYS, 1,
                            options_.sampleRate) < 0) {
        noteError(clip->name + " cannot be converted: " + SDL_GetError());
        return nullptr;
      }
      cvt.len = static_cast<int>(p.count * sizeof(float));
      p.converted.resize((static_cast<std::size_t>(cvt.len) * cvt.len_mult + sizeof(float) - 1) / sizeof(float));
      std::copy(samples.begin(), samples.end(), p.converted.begin());
      cvt.buf = reinterpret_cast<Uint8*>(p.converted.data());
      if (SDL_ConvertAudio(&cvt) != 0) {
        noteError(clip->name + " cannot be converted: " + SDL_GetError());
        return nullptr;
      }
      p.converted.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
      p.samples = p.converted.data();
      p.count = p.converted.size();
    }
  }
  // A map entry stays where it is: mixer calls keep pointers to it.
  Prepared* entry = &prepared_.emplace(clip.get(), std::move(p)).first->second;
  run([this, entry] { load(*entry); });
  return entry;
}

void MixerAudioDevice::load(Prepared& p) {
  if (p.chunk || p.music || p.failed) return;
  if (p.clip->streamed()) {
    const auto& bytes = *p.clip->encoded;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    p.music = rw ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
    if (!p.music) noteError("music " + p.clip->name + " cannot be streamed: " + Mix_GetError());
  } else {
    // The chunk points at the samples; they live as long as the entry.
    p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<float*>(p.samples)),
                                static_cast<Uint32>(p.count * sizeof(float)));
    if (!p.chunk) noteError(p.clip->name + " cannot be played: " + Mix_GetError());
  }
  p.failed = !p.chunk && !p.music;
}

void MixerAudioDevice::prepare(const std::shared_ptr<const SoundClip>& clip) { prepared(clip); }

void MixerAudioDevice::run(std::function<void()> call) {
  if (!open_) return;
  if (!options_.stepped) {
    call();
    return;
  }
  std::lock_guard lock(gate_.mutex);
  if (!gate_.closing) gate_.calls.push_back(std::move(call));
}

void MixerAudioDevice::start(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) {
  Prepared* p = prepared(clip);
  if (!p) return;
  (void)channel;  // a clip with samples is an effect, a streamed one music, whatever it is asked as
  run([this, p, volume, loop] {
    load(*p);
    if (p->music) {
      mixMusicVolume_ = volume;
      applyMusicVolume();
      // A short fade-in so the start does not click; the old music stops at once.
      Mix_FadeInMusic(p->music, loop ? -1 : 1, 20);
    } else if (p->chunk) {
      // The channel's volume is set before it starts, so nothing is heard at the old one.
      int c = Mix_GroupAvailable(0);
      if (c < 0) {
        c = Mix_GroupOldest(0);
        if (c < 0) return;
        Mix_HaltChannel(c);
      }
      Mix_Volume(c, mixerVolume(volume));
      Mix_PlayChannel(c, p->chunk, loop ? -1 : 0);
    }
  });
}

void MixerAudioDevice::applyMusicVolume() {
  // The mixer's master volume leaves music alone: the music's own carries it.
  Mix_VolumeMusic(mixerVolume(mixMusicVolume_ * mixMaster_));
}

void MixerAudioDevice::stop(SoundChannel channel) {
  if (channel == SoundChannel::Music) run([] { Mix_HaltMusic(); });
  else run([] { Mix_FadeOutGroup(0, 10); });
}

void MixerAudioDevice::stopAll() {
  stop(SoundChannel::Music);
  stop(SoundChannel::Effect);
  stopVoices();
}

void MixerAudioDevice::mixVoice(int, void* stream, int len, void* voice) {
  // On the audio thread: the channel's own samples are replaced by the clip
  // read at the voice's rate (linear interpolation), its gain eased from the
  // last buffer's to the asked one over this buffer.
  auto* v = static_cast<Voice*>(voice);
  auto* out = static_cast<float*>(stream);
  const std::size_t n = static_cast<std::size_t>(len) / sizeof(float);
  if (!v->samples || v->count < 2 || n == 0) return;
  const double rate = std::clamp(static_cast<double>(v->rate.load()), 0.05, 8.0);
  const float g0 = v->heardGain, g1 = std::clamp(v->gain.load(), 0.0f, 1.0f);
  const double length = static_cast<double>(v->count);
  double pos = v->position;
  for (std::size_t i = 0; i < n; ++i) {
    const auto i0 = static_cast<std::size_t>(pos);
    const std::size_t i1 = i0 + 1 < v->count ? i0 + 1 : 0;  // the loop's end joins its start
    const float f = static_cast<float>(pos - static_cast<double>(i0));
    const float s = v->samples[i0] + (v->samples[i1] - v->samples[i0]) * f;
    out[i] = s * (g0 + (g1 - g0) * (static_cast<float>(i + 1) / static_cast<float>(n)));
    pos += rate;
    if (pos >= length) pos = std::fmod(pos, length);
  }
  v->position = pos;
  v->heardGain = g1;
}

int MixerAudioDevice::beginVoice(std::shared_ptr<const SoundClip> clip) {
  Prepared* p = prepared(clip);
  if (!p || !p->samples || p->count < 2) return 0;
  auto v = std::make_shared<Voice>();
  v->samples = p->samples;
  v->count = p->count;
  const int id = nextVoice_++;
  voices_[id] = v;
  run([this, p, v] {
    load(*p);
    if (!p->chunk) return;
    const int c = Mix_GroupAvailable(1);
    if (c < 0) {
      noteError("no free voice for " + p->clip->name);
      return;
    }
    v->channel = c;
    Mix_Volume(c, MIX_MAX_VOLUME);
    // Unregistered by the mixer when the channel halts.
    Mix_RegisterEffect(c, &MixerAudioDevice::mixVoice, nullptr, v.get());
    Mix_PlayChannel(c, p->chunk, -1);
  });
  return id;
}

void MixerAudioDevice::setVoice(int id, float rate, float gain) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (std::isfinite(rate)) it->second->rate = std::clamp(rate, 0.05f, 8.0f);
  it->second->gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

void MixerAudioDevice::stopVoice(int id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  std::shared_ptr<Voice> v = std::move(it->second);
  voices_.erase(it);
  // The voice lives until its channel has halted (which drops its effect).
  run([v] {
    if (v->channel >= 0) Mix_HaltChannel(v->channel);
  });
}

void MixerAudioDevice::stopVoices() {
  std::vector<int> ids;
  for (const auto& [id, v] : voices_) ids.push_back(id);
  for (int id : ids) stopVoice(id);
}

void MixerAudioDevice::setMasterVolume(float v) {
  if (!std::isfinite(v)) return;
  master_ = std::clamp(v, 0.0f, 1.0f);
  const float master = master_;
  run([this, master] {
    mixMaster_ = master;
    Mix_MasterVolume(mixerVolume(master));
    applyMusicVolume();
  });
}

void MixerAudioDevice::advanceTo(double seconds) {
  if (!open_ || !options_.stepped || !(seconds > 0)) return;
  const auto buffers = static_cast<std::int64_t>(seconds * options_.sampleRate / kBufferFrames);
  const std::int64_t wanted = buffers * kBufferFrames;
  std::unique_lock lock(gate_.mutex);
  if (gate_.closing || wanted <= gate_.askedFrames) return;
  gate_.askedFrames = wanted;
  gate_.changed.notify_all();
  if (!gate_.changed.wait_for(lock, kStepTimeout,
                              [this] { return gate_.closing || gate_.mixedFrames >= gate_.askedFrames; })) {
    // The audio thread stopped answering: go on without sound rather than hang.
    gate_.closing = true;
    gate_.calls.clear();
    gate_.error = "audio: the stepped mix stopped answering; sound is off for the rest of the run";
    gate_.changed.notify_all();
  }
}

std::int64_t MixerAudioDevice::framesMixed() const {
  std::lock_guard lock(gate_.mutex);
  return gate_.mixedFrames;
}

int MixerAudioDevice::playingEffects() const {
  if (!open_) return 0;
  if (!options_.stepped) return Mix_Playing(-1);
  std::lock_guard lock(gate_.mutex);
  return gate_.playingEffects;
}

bool MixerAudioDevice::musicPlaying() const {
  if (!open_) return false;
  if (!options_.stepped) return Mix_PlayingMusic() != 0;
  std::lock_guard lock(gate_.mutex);
  return gate_.musicPlaying;
}

void MixerAudioDevice::afterMix(void* self, std::uint8_t* stream, int len) {
  auto* d = static_cast<MixerAudioDevice*>(self);
  const auto* samples = reinterpret_cast<const float*>(stream);
  const std::size_t count = static_cast<std::size_t>(len) / sizeof(float);
  if (!d->options_.stepped) {
    d->wav_.write(samples, count);
    return;
  }
  // On the audio thread, inside the mixer's lock (SDL's locks are recursive,
  // so mixer calls made here are safe).
  const int effects = Mix_Playing(-1);
  const bool music = Mix_PlayingMusic() != 0;
  Gate& g = d->gate_;
  std::vector<std::function<void()>> calls;
  {
    std::unique_lock lock(g.mutex);
    if (g.capturePending) {
      d->wav_.write(samples, count);
      g.mixedFrames += static_cast<std::int64_t>(count);  // mono: a sample a frame
      g.capturePending = false;
      g.playingEffects = effects;
      g.musicPlaying = music;
      g.changed.notify_all();
    }
    // The main thread never takes the mixer's lock in a stepped run (its
    // calls come here), so waiting while holding it deadlocks nothing.
    g.changed.wait(lock, [&g] { return g.closing || g.mixedFrames < g.askedFrames; });
    if (g.closing) return;
    calls.swap(g.calls);
    g.capturePending = true;
  }
  // The calls of the frames since the last buffer, in order, before the next is mixed.
  for (auto& c : calls) c();
}

}  // namespace sl
