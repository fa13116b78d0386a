#pragma once
// Small companions of the ad panels: the button sounds, and screen metrics
// on the 1280 x 720 reference layout with switches for groups of objects.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace sl {
class AudioSource;
class Object;
}  // namespace sl

class SoundManagerAdsCaller : public sl::Behaviour {
 public:
  sl::Ref<sl::AudioSource> btnSoundSource;
  std::string btnSoundClip;
  std::string btnSoundClip2;
  sl::Ref<sl::AudioSource> bgSoundSource;  // not played here

  void btnClickSound();
  void btnGOSound();
  static void describe(sl::TypeBuilder<SoundManagerAdsCaller>& t);
};

// Static functions only.
class AppController_Zarvo {
 public:
  AppController_Zarvo() = delete;
  static float getMWidth(float pWidth);
  static float getMHeight(float pHeight);
  static float getRWidth(float pWidth);
  static float getRHeight(float pHeight);
  static void ButtonsOff(const std::vector<sl::Object*>& offButton, bool trueOrFalse);
  static void CollidersOff(const std::vector<sl::Object*>& offCollider, bool trueOrFalse);
  // The screen in pixels (the UI's window; the reference layout without one).
  static float screenWidth();
  static float screenHeight();
};
