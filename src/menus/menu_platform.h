#pragma once
// The few platform services the menu screens use, in one place: the sound
// player, the graphics quality level, particle effects, showing and hiding
// panels, entering a scene and ending the application. Screens call these
// helpers so a missing panel or service makes only that step not happen.
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace menus {

// The effect every menu button plays when the screen says it clicks.
inline constexpr const char* kClickSound = "ButtonClick";
// The menu scene's music.
inline constexpr const char* kMenuMusic = "Music";
// The play scene entered from the mode and level selection.
inline constexpr const char* kPlayScene = "GamePlay";

// The sound player of the run (nothing plays when there is none).
void playSoundEffect(std::string_view name);
void playClick();
void playMusic(std::string_view name);
// The master volume of all sound, 0..1.
void setMasterVolume(float volume);
float masterVolume();

// Graphics quality level by index 0..6 (0 low, 1 medium, 2 high, 6 showroom).
// An index outside the table is refused with an error line.
void setGraphicsQuality(int index);
int graphicsQuality();

// Plays the particle effect on an object: every component on it that offers
// a "Play" operation is asked to play. Nothing happens for an empty reference.
void playParticleEffect(const sl::Ref<sl::Object>& effect);

// Shows or hides a panel; an empty reference is skipped.
void setShown(const sl::Ref<sl::Object>& panel, bool shown);
// Makes the button on an object interactable or not; skipped when the object
// or its button is missing.
void setButtonInteractable(const sl::Ref<sl::Object>& buttonObject, bool on);

// Loads a scene by name at the end of this frame (the immediate load).
void loadSceneNow(std::string_view name);
// Ends the application.
void quitApplication();

}  // namespace menus
