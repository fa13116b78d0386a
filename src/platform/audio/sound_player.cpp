/*
 * Gives the game one sound player, a thin layer over a SoundBoard that uses the shared library and
 * whichever audio device is current. The board is built on first need, by onCreate or by an
 * earlier call, and its volumes are read just then: from the settings record first, then from
 * stored preferences when those are built in. Refused requests go to the log.
 */
#include "platform/audio/sound_player.h"

#include <cmath>

#include "platform/audio/game_settings.h"
#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#if SL_AUDIO_WITH_PREFS
#include "platform/prefs/pref_store.h"
#endif

namespace sl {

namespace {
bool isVolume(float v) { return std::isfinite(v) && v >= 0 && v <= 1; }
}  // namespace

SoundBoard& SoundPlayer::board() {
  if (!board_) {
    board_ = std::make_unique<SoundBoard>(SoundLibrary::shared(), [](const std::string& l) { Log::error(l); });
    // Must follow the assignment, since readVolumes writes its result through board_.
    readVolumes();
  }
  return *board_;
}

void SoundPlayer::readVolumes() {
  GameSettings defaults;
  const GameSettings* record = &defaults;
  if (Engine::hasCurrent()) {
    try {
      if (auto* r = engine().content().asset<GameSettings>(settingsAsset))
        record = r;
      else
        Log::error("Sound settings " + settingsAsset + " is not a GameSettings record; using 0.7 and 1");
    } catch (const std::exception& e) {
      Log::error(std::string("Sound settings not loaded (") + e.what() + "); using 0.7 and 1");
    }
  }
  float music = record->MusicVolume, effects = record->SFXVolume;
  // Checked before the preferences are read, because these values are their fallbacks. One bad
  // volume replaces both.
  if (!isVolume(music) || !isVolume(effects)) {
    Log::error("Sound settings volumes must lie between 0 and 1; using 0.7 and 1");
    music = defaults.MusicVolume;
    effects = defaults.SFXVolume;
  }
#if SL_AUDIO_WITH_PREFS
  music = Prefs::getFloat("MusicVolume", music);
  effects = Prefs::getFloat("SFXVolume", effects);
#endif
  // A stored preference can still be out of range: with music 2 and effects 0.5, setVolumes
  // refuses the pair, and both go back to the defaults.
  if (!board_->setVolumes(music, effects)) board_->setVolumes(defaults.MusicVolume, defaults.SFXVolume);
}

void SoundPlayer::onCreate() {
  // A duplicate stops here with claimed_ still false, so its onDestroy leaves the sounds alone.
  if (!instance.claim(this)) return;
  claimed_ = true;
  // An object with a parent is not moved, even when the flag is set.
  if (keepAcrossLoads && !object().parent()) engine().keepAcrossLoads(&object());
  board();
}

void SoundPlayer::onDestroy() {
  // The claimed player takes its sounds with it; a duplicate leaves them.
  if (claimed_ && board_) board_->stopAll();
}

bool SoundPlayer::playEffect(std::string_view name, float volume) { return board().playEffect(name, volume); }
bool SoundPlayer::playMusic(std::string_view name) { return board().playMusic(name); }
void SoundPlayer::stopMusic() { board().stopMusic(); }
const std::string& SoundPlayer::currentMusic() { return board().currentMusic(); }
float SoundPlayer::musicVolume() { return board().musicVolume(); }
float SoundPlayer::sfxVolume() { return board().effectVolume(); }
int SoundPlayer::startVoice(std::string_view name) { return board().startVoice(name); }
void SoundPlayer::setVoice(int id, float rate, float gain) { board().setVoice(id, rate, gain); }
void SoundPlayer::stopVoice(int id) { board().stopVoice(id); }
// Bypasses the board: the master volume belongs to the current device and works without a player.
void SoundPlayer::setMasterVolume(float v) { AudioDevice::current().setMasterVolume(v); }
float SoundPlayer::masterVolume() { return AudioDevice::current().masterVolume(); }

// These strings are the names that scene data and bound calls use, so changing one breaks the data
// that refers to it.
void SoundPlayer::describe(TypeBuilder<SoundPlayer>& t) {
  t.field("settingsAsset", &SoundPlayer::settingsAsset)
      .field("keepAcrossLoads", &SoundPlayer::keepAcrossLoads)
      .field("sounds", &SoundPlayer::sounds)
      .op("PlayEffect", &SoundPlayer::PlayEffect)
      .op("PlayMusic", &SoundPlayer::PlayMusic)
      .op("StopMusic", &SoundPlayer::StopMusic)
      .op("SetMasterVolume", &SoundPlayer::SetMasterVolume);
}

}  // namespace sl
