#pragma once
// The settings record "GameSettings", a data asset (content/data/GameSettings.json).
// The sound player reads the preference keys below when it starts, with this
// record's volumes as the defaults. The time scale, frame rate and frame
// counter switch are kept in the record but nothing reads them.
#include "platform/core/type_registry.h"

namespace sl {

class GameSettings : public Asset {
 public:
  static constexpr const char* kAssetPath = "data/GameSettings";
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kSfxVolumeKey = "SFXVolume";

  float MusicVolume = 0.7f;
  float SFXVolume = 1.0f;
  float timeScale = 1.0f;
  int frameRate = 60;
  bool showFrameCounter = false;

  static void describe(TypeBuilder<GameSettings>& t) {
    t.field("MusicVolume", &GameSettings::MusicVolume)
        .field("SFXVolume", &GameSettings::SFXVolume)
        .field("timeScale", &GameSettings::timeScale)
        .field("frameRate", &GameSettings::frameRate)
        .field("showFrameCounter", &GameSettings::showFrameCounter);
  }
};

// Registers the application layer's types (GameSettings) with the type registry.
void registerAppTypes();

}  // namespace sl
