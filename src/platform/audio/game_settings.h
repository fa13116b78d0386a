#pragma once
// The "GameSettings" record: a data asset (content/data/GameSettings.json)
// whose music and effect volumes are the defaults the sound player starts
// with. The time scale, frame rate and frame-counter switch are kept for
// completeness; nothing reads them.
#include "platform/core/type_registry.h"

namespace sl {

class GameSettings : public Asset {
 public:
  static constexpr const char* kAssetPath = "data/GameSettings";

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

}  // namespace sl
