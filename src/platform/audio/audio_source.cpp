/*
 * Looks up a named clip in the shared sound library and hands it to the current audio device as a
 * non-looping effect. onEnable() and play() both lead to playOnce(), and registerAudioTypes() adds
 * the audio types to the global registry.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/audio/game_settings.h"
#include "platform/audio/sound_library.h"
#include "platform/audio/sound_player.h"
#include "platform/audio/sound_set.h"
#include "platform/core/log.h"

namespace sl {

void AudioSource::onEnable() {
  if (playOnEnable) play();
}

bool AudioSource::play() { return playOnce(clip, 1); }

bool AudioSource::playOnce(const std::string& clipName, float volumeScale) {
  auto c = SoundLibrary::shared().find(clipName);
  if (!c) {
    Log::error("Audio clip not found: " + clipName);
    return false;
  }
  // The product is clamped, so volume 0.8 at scale 2 plays at 1; a non-finite product plays at 0.
  float v = volume * volumeScale;
  AudioDevice::current().play(std::move(c), std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f,
                              SoundChannel::Effect, false);
  // True means the clip was found and passed on, not that it is heard.
  return true;
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("playOnEnable", &AudioSource::playOnEnable)
      .op("Play", &AudioSource::Play)
      .op("PlayOnce", &AudioSource::PlayOnce);
}

void registerAudioTypes() {
  TypeRegistry::global().add<GameSettings>("GameSettings");
  TypeRegistry::global().add<SoundSet>("SoundSet");
  TypeRegistry::global().add<SoundPlayer>("SoundPlayer");
  TypeRegistry::global().add<AudioSource>("AudioSource");
}

}  // namespace sl
