/*
 * Looks sounds up by name in the library and passes their clips to the audio device, scaled by the
 * music or effect volume. The volumes are applied as each call is made, so setVolumes by itself
 * sends nothing to the device. music_ remembers the name last started, and both stopMusic and
 * stopAll must clear it, or playMusic would take that music as still playing.
 */
#include "platform/audio/sound_board.h"

#include <cmath>

namespace sl {

namespace {
bool isVolume(float v) { return std::isfinite(v) && v >= 0 && v <= 1; }
}  // namespace

SoundBoard::SoundBoard(AudioDevice& device, SoundLibrary& library, Reporter report)
    : device_(&device), library_(library), report_(std::move(report)) {}

SoundBoard::SoundBoard(SoundLibrary& library, Reporter report) : library_(library), report_(std::move(report)) {}

bool SoundBoard::setVolumes(float music, float effects) {
  if (!isVolume(music) || !isVolume(effects)) {
    report("Sound volumes must lie between 0 and 1; kept music " + std::to_string(musicVolume_) + " and effects " +
           std::to_string(effectVolume_));
    return false;
  }
  musicVolume_ = music;
  effectVolume_ = effects;
  return true;
}

bool SoundBoard::playEffect(std::string_view name, float volume) {
  auto clip = library_.find(name);
  if (!clip) {
    report("Sound effect not found: " + std::string(name));
    return false;
  }
  // Without this a NaN would play at full volume, because fmin and fmax ignore a NaN argument.
  // Finite values are clamped: 1.5 at an effect volume of 0.8 gives 0.8 * 1 = 0.8.
  if (!std::isfinite(volume)) volume = 0;
  device().play(std::move(clip), effectVolume_ * std::fmax(0.0f, std::fmin(volume, 1.0f)), SoundChannel::Effect,
               false);
  return true;
}

bool SoundBoard::playMusic(std::string_view name) {
  // The empty test matters when nothing plays: an empty name would otherwise match music_ and
  // report success.
  if (!music_.empty() && music_ == name) return true;
  auto clip = library_.find(name);
  if (!clip) {
    report("Music not found: " + std::string(name));
    return false;
  }
  device().play(std::move(clip), musicVolume_, SoundChannel::Music, true);
  music_ = std::string(name);
  return true;
}

void SoundBoard::stopMusic() {
  device().stop(SoundChannel::Music);
  music_.clear();
}

int SoundBoard::startVoice(std::string_view name) {
  auto clip = library_.find(name);
  if (!clip) {
    report("Sound effect not found: " + std::string(name));
    return 0;
  }
  return device().startVoice(std::move(clip));
}

void SoundBoard::setVoice(int id, float rate, float gain) {
  // Skips the 0 of a failed startVoice, so callers may pass it on unchecked. The gain is not
  // clamped here.
  if (id > 0) device().setVoice(id, rate, effectVolume_ * (std::isfinite(gain) ? gain : 0.0f));
}

void SoundBoard::stopVoice(int id) {
  if (id > 0) device().stopVoice(id);
}

void SoundBoard::stopAll() {
  device().stopAll();
  music_.clear();
}

}  // namespace sl
