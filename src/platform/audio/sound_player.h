#pragma once
// The sound player: one per run (class-wide instance; a later duplicate
// removes its own object). Plays named effects and named music at the music
// and effect volumes it reads when it starts: the preference keys
// "MusicVolume" and "SFXVolume", whose defaults are the values of its
// "GameSettings" record. The sounds come from the sound sets it names, which
// load with the scene (see sound_set.h), so no sound is read or decoded
// while the scene plays.
//
//   { "type": "SoundPlayer", "sounds": [{"asset": "sounds/common"}, {"asset": "sounds/level"}] }
//   if (auto* s = sl::SoundPlayer::Instance()) s->playEffect(name);
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_board.h"
#include "platform/audio/sound_set.h"
#include "platform/core/claim.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace sl {

class SoundPlayer : public Behaviour {
 public:
  static inline Claimed<SoundPlayer> instance;
  static SoundPlayer* Instance() { return instance.get(); }

  // Where its settings record lives under content/.
  std::string settingsAsset = "data/GameSettings";
  // Moves its object into the scene that survives scene loads.
  bool keepAcrossLoads = false;
  // The sounds the scene needs: loading a set puts its sounds into the run's
  // sound library, whichever player claims the instance.
  std::vector<AssetRef<SoundSet>> sounds;

  void onCreate() override;
  void onDestroy() override;

  bool playEffect(std::string_view name, float volume = 1);
  bool playMusic(std::string_view name);
  void stopMusic();
  const std::string& currentMusic();
  float musicVolume();
  float sfxVolume();
  // Held voices of named effects whose rate and gain follow the game (see
  // SoundBoard::startVoice); 0 when it cannot sound.
  int startVoice(std::string_view name);
  void setVoice(int id, float rate, float gain);
  void stopVoice(int id);
  // The master volume of all sound (the audio device's), 0..1.
  static void setMasterVolume(float v);
  static float masterVolume();

  // Operations by name, for bound calls and delayed calls.
  void PlayEffect(std::string name) { playEffect(name); }
  void PlayMusic(std::string name) { playMusic(name); }
  void StopMusic() { stopMusic(); }
  void SetMasterVolume(float v) { setMasterVolume(v); }
  static void describe(TypeBuilder<SoundPlayer>& t);

 private:
  SoundBoard& board();
  void readVolumes();
  std::unique_ptr<SoundBoard> board_;
  bool claimed_ = false;
};

}  // namespace sl
