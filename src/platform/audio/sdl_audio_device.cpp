/*
 * Plays an AudioMixer's output through SDL. open() brings up SDL's audio subsystem, opens a device
 * and starts it; from then on SDL calls callback() on its own thread to have the mixer fill each
 * buffer, while play() just hands clips to the mixer. close() undoes both steps in reverse order
 * and does nothing when repeated.
 */
#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>

namespace sl {

SdlAudioDevice::SdlAudioDevice(int sampleRate) : mixer_(sampleRate, 2) {}

// SDL holds `this` for the callback, so the device must be closed before mixer_ is destroyed.
SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open() {
  if (device_) return true;
  error_.clear();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("audio: ") + SDL_GetError();
    return false;
  }
  subsystemUp_ = true;
  SDL_AudioSpec want{};
  want.freq = mixer_.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(mixer_.channels());
  want.samples = 1024;
  want.callback = &SdlAudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error_ = std::string("audio: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
  }
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
}

void SdlAudioDevice::play(std::shared_ptr<const SoundClip> clip, float volume, SoundChannel channel, bool loop) {
  mixer_.play(std::move(clip), volume, channel, loop);
}

void SdlAudioDevice::callback(void* self, std::uint8_t* stream, int len) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  // len is in bytes: a buffer of 1024 stereo frames has 8192, and 8192 / (4 * 2) gives 1024.
  const int frames = len / static_cast<int>(sizeof(float) * d->mixer_.channels());
  d->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace sl
