#pragma once
// A sound source on an object: plays a named clip once at a volume, over
// whatever else plays. Clips are the names of the sound library's sounds.
#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace sl {

class AudioSource : public Component {
 public:
  std::string clip;           // the source's own clip, played by play()
  float volume = 1.0f;        // 0..1
  bool playOnEnable = false;

  void onEnable() override;
  // Plays `clip` once at `volume`. False (and a log line) for an unknown clip.
  bool play();
  // Plays another clip once at volume × volumeScale.
  bool playOnce(const std::string& clipName, float volumeScale = 1);

  void Play() { play(); }
  void PlayOnce(std::string clipName) { playOnce(clipName); }
  static void describe(TypeBuilder<AudioSource>& t);
};

// Registers the sound player, audio sources, sound sets and the "GameSettings" record.
void registerAudioTypes();

}  // namespace sl
