#pragma once
// Every sound the game plays, made in code from oscillators, noise and
// envelopes, so the game ships no sound files.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace sl {

// Effect names: "3", "2", "1", "Go", "321Go", "LetsGo", "Coins", "NOs",
// "GameOver", "Clapping", "VehicleDestroy", "VehicleBurning", "ButtonClick".
const std::vector<std::string>& builtInEffectNames();
// Music names: "Music" (menus) and "GamePlay" (driving); both loop seamlessly.
const std::vector<std::string>& builtInMusicNames();

// Makes the named sound; nullptr for a name it does not know.
std::shared_ptr<SoundClip> synthesizeSound(std::string_view name, int sampleRate = 44100);

}  // namespace sl
