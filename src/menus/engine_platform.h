#pragma once
// The menus' port over the engine's own pieces: the sound player and its
// master volume, the quality table, the particle effects and the
// application. It is the port in use unless another is installed.
#include "menus/platform_port.h"

namespace menus {

class EnginePlatform : public Platform {
 public:
  void playEffect(const std::string& name) override;
  void playMusic(const std::string& name) override;
  void setMasterVolume(float volume) override;
  // The quality table refuses an index it lacks with an error line.
  void setQualityLevel(int index) override;
  // Every component on the object that offers a "Play" operation is asked to play.
  void playParticles(sl::Object& effect) override;
  void quit() override;
  int keyboardKeyPressed() override;
  void applyKeyBindings() override;
};

}  // namespace menus
