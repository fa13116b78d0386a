#include "play/play_services.h"

namespace play {

PlayServices& PlayServices::get() {
  static PlayServices s;
  return s;
}

void PlayServices::reset() { get() = PlayServices{}; }

void PlayServices::effect(const std::string& name) {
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
