#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sdl_audio_device.h"

namespace sl {

namespace {
std::unique_ptr<AudioDevice>& slot() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
}  // namespace

AudioDevice& AudioDevice::current() {
  auto& d = slot();
  if (!d) d = std::make_unique<SilentAudioDevice>();
  return *d;
}

void AudioDevice::install(std::unique_ptr<AudioDevice> device) {
  slot() = std::move(device);  // the old one closes as it goes
}

void SilentAudioDevice::play(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) {
  if (!clip) return;
  plays_.push_back({clip->name, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f, channel, loop});
  if (channel == SoundChannel::Music) music_ = clip->name;
}

void SilentAudioDevice::stop(SoundChannel channel) {
  if (channel == SoundChannel::Music) {
    music_.clear();
    ++musicStops_;
  } else {
    ++effectStops_;
  }
}

void SilentAudioDevice::stopAll() {
  stop(SoundChannel::Music);
  stop(SoundChannel::Effect);
}

void SilentAudioDevice::setMasterVolume(float v) {
  master_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : master_;
}

void SilentAudioDevice::clearRecord() {
  plays_.clear();
  musicStops_ = effectStops_ = 0;
}

std::unique_ptr<AudioDevice> openAudioOutput(std::string* why) {
  auto sdl = std::make_unique<SdlAudioDevice>();
  if (sdl->open()) return sdl;
  if (why) *why = sdl->error();
  return std::make_unique<SilentAudioDevice>();
}

}  // namespace sl
