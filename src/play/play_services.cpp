/*
 * Fills a table of function hooks with calls into the engine's sound, physics, particle, camera
 * and quality pieces, and offers static wrappers that call through it. The table returned by get()
 * is the single shared one, so a hook replaced there changes what later wrapper calls do. Wrappers
 * that take an object also skip a null one.
 */
#include "play/play_services.h"

#include "platform/audio/sound_player.h"
#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/render/quality.h"

namespace play {
namespace {

// The hooks on the platform pieces of this build. Each acts on the component
// of the object it is given and does nothing when the object has none.
PlayServices platformServices() {
  PlayServices s;
  s.playEffect = [](const std::string& name) {
    // Looked up at each call, so a player created after the table was built is still found.
    if (auto* p = sl::SoundPlayer::Instance()) p->playEffect(name);
  };
  s.playMusic = [](const std::string& name) {
    if (auto* p = sl::SoundPlayer::Instance()) p->playMusic(name);
  };
  s.setKinematic = [](sl::Object& o, bool kinematic) {
    if (auto* body = o.getComponent<sl::RigidBody>()) body->setKinematic(kinematic);
  };
  s.setParticles = [](sl::Object& o, bool play) {
    if (auto* fx = o.getComponent<sl::ParticleEffect>()) play ? fx->play() : fx->stop();
  };
  s.setCameraOn = [](sl::Object& o, bool on) {
    if (auto* cam = o.getComponent<sl::Camera>()) cam->setEnabled(on);
  };
  s.setQualityLevel = [](int level) { sl::QualityLevels::global().set(level); };
  return s;
}

}  // namespace

PlayServices& PlayServices::get() {
  static PlayServices s = platformServices();
  return s;
}

// Assigns into the existing table, so references obtained from get() stay valid.
void PlayServices::reset() { get() = platformServices(); }

void PlayServices::effect(const std::string& name) {
  // Calling an empty std::function throws std::bad_function_call, hence the test first.
  if (auto& f = get().playEffect) f(name);
}
void PlayServices::music(const std::string& name) {
  if (auto& f = get().playMusic) f(name);
}
void PlayServices::kinematic(sl::Object* body, bool on) {
  if (body && get().setKinematic) get().setKinematic(*body, on);
}
void PlayServices::particles(sl::Object* effect, bool play) {
  if (effect && get().setParticles) get().setParticles(*effect, play);
}
void PlayServices::camera(sl::Object* camera, bool on) {
  if (camera && get().setCameraOn) get().setCameraOn(*camera, on);
}
void PlayServices::quality(int level) {
  if (auto& f = get().setQualityLevel) f(level);
}

}  // namespace play
