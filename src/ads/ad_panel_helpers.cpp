/*
 * Plays the ad panels' button sounds, converts lengths between the reference layout and the real
 * screen, and switches groups of objects or colliders. The conversions read the screen size anew
 * on each call, so a resized window takes effect at once.
 */
#include "ads/ad_panel_helpers.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_system.h"

void SoundManagerAdsCaller::btnClickSound() {
  // Without a sound source the click is silent.
  if (sl::AudioSource* s = btnSoundSource.get()) s->playOnce(btnSoundClip, 1.0f);
}

void SoundManagerAdsCaller::btnGOSound() {
  if (sl::AudioSource* s = btnSoundSource.get()) s->playOnce(btnSoundClip2, 1.0f);
}

void SoundManagerAdsCaller::describe(sl::TypeBuilder<SoundManagerAdsCaller>& t) {
  using S = SoundManagerAdsCaller;
  t.field("btnSoundSource", &S::btnSoundSource)
      .field("btnSoundClip", &S::btnSoundClip)
      .field("btnSoundClip2", &S::btnSoundClip2)
      .field("bgSoundSource", &S::bgSoundSource)
      .op("btnClickSound", &S::btnClickSound)
      .op("btnGOSound", &S::btnGOSound);
}

float AppController_Zarvo::screenWidth() {
  const sl::ui::UiSystem* ui = sl::ui::UiSystem::active();
  // Without a UI the reference width is returned, which makes the width conversions leave their
  // input practically unchanged.
  return ui ? ui->screenSize().x : 1280.0f;
}

float AppController_Zarvo::screenHeight() {
  const sl::ui::UiSystem* ui = sl::ui::UiSystem::active();
  return ui ? ui->screenSize().y : 720.0f;
}

// Single precision, in the order written.
float AppController_Zarvo::getMWidth(float pWidth) { return pWidth * 100.0f / 1280.0f / 100.0f * screenWidth(); }
// Reference to screen: 72 on a screen 1080 high gives 108.
float AppController_Zarvo::getMHeight(float pHeight) { return pHeight * 100.0f / 720.0f / 100.0f * screenHeight(); }
// Screen to reference, the inverse of getMWidth: 960 on a screen 1920 wide gives 640.
float AppController_Zarvo::getRWidth(float pWidth) { return pWidth * 100.0f / screenWidth() / 100.0f * 1280.0f; }
float AppController_Zarvo::getRHeight(float pHeight) { return pHeight * 100.0f / screenHeight() / 100.0f * 720.0f; }

// The flag is the new active state, so true switches the objects on despite the name. Null entries
// are skipped.
void AppController_Zarvo::ButtonsOff(const std::vector<sl::Object*>& offButton, bool trueOrFalse) {
  for (sl::Object* o : offButton)
    if (o) o->setActive(trueOrFalse);
}

// Only the collider changes, so the object itself stays active; objects without one are passed
// over.
void AppController_Zarvo::CollidersOff(const std::vector<sl::Object*>& offCollider, bool trueOrFalse) {
  for (sl::Object* o : offCollider)
    if (o)
      if (auto* c = o->getComponent<sl::Collider>()) c->setEnabled(trueOrFalse);
}
