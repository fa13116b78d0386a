#pragma once
// Every sound the game plays, made from oscillators, noise and envelopes. The
// sound generator writes them to content/sounds/ as Ogg Vorbis; the game
// itself only reads those files.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sl::soundgen {

// A made sound: mono samples in -1..1.
struct Sound {
  std::string name;
  bool music = false;  // music loops seamlessly and is streamed by the game
  bool loop = false;   // an effect the game holds as a looping voice: seamless, no fades
  int sampleRate = 44100;
  std::vector<float> samples;
  float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

// Effect names: "3", "2", "1", "Go", "321Go", "LetsGo", "Coins", "NOs",
// "GameOver", "Clapping", "VehicleDestroy", "VehicleBurning", "ButtonClick",
// "LandingThump", and the held loops "EngineLoop", "TyreSqueal", "Wind" and
// "NitroWhoosh" (see isLoop).
const std::vector<std::string>& effectNames();
// Whether a named effect is a held loop (its end runs on into its start).
bool isLoop(std::string_view name);
// Music names: "Music" (menus) and "GamePlay" (driving).
const std::vector<std::string>& musicNames();

// Makes the named sound; nullptr for a name it does not know.
std::unique_ptr<Sound> synthesize(std::string_view name, int sampleRate = 44100);

}  // namespace sl::soundgen
