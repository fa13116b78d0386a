/*
 * Carries out the port's requests with the engine's components. Each call looks up the component
 * it needs at that moment and keeps no pointer to it, so objects may come and go between calls. A
 * missing component, camera or sound player turns the request into nothing, or into false or 0
 * where a result is due. readCar is the one call that brings data in; the others send effects and
 * sounds out.
 */
#include "effects/engine_platform.h"

#include "platform/audio/sound_player.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/camera_shake.h"
#include "platform/render/ground_marks.h"
#include "platform/render/particle_effect.h"
#include "platform/vehicle/vehicle_controller.h"
#include "play/collider_trigger_handler.h"
#include "play/nitro.h"

template <>
effects::Platform& flow::Port<effects::Platform>::enginePort() {
  // Built on the first call and shared by every later one; it has no data members of its own.
  static effects::EnginePlatform port;
  return port;
}

namespace effects {

bool EnginePlatform::readCar(sl::Object& car, CarReading& out) {
  auto* vc = car.getComponent<sl::VehicleController>();
  // Checked before anything is written, so a false result leaves the caller's last reading as it
  // was.
  if (!vc || vc->wheelCount() == 0) return false;
  out.speedKmh = vc->speed();
  const sl::DrivingInput& in = vc->appliedInput();
  out.throttle = in.throttle;
  out.brake = in.brake;
  out.handbrake = in.handbrake;
  out.forward = car.transform().forward();
  // The caller reuses the same reading each frame, so this is cleared first; otherwise a car
  // without a body would keep an old velocity.
  out.velocity = {};
  if (auto* body = car.getComponent<sl::RigidBody>()) out.velocity = body->velocity();
  out.wheels.resize(static_cast<std::size_t>(vc->wheelCount()));
  for (int i = 0; i < vc->wheelCount(); ++i) {
    const sl::vehicle::WheelContact c = vc->wheelContact(i);
    // The values are matched by position to the members of WheelReading. The last four are all
    // floats, so a changed order there would still compile and mix them up.
    out.wheels[static_cast<std::size_t>(i)] = {c.inContact, c.point, c.normal, c.side,
                                               c.sideSlip,  c.rollSpeed, c.brake, c.grip};
  }
  // The nitro flame burns while the boost plays its exhaust effects.
  out.nitro = false;
  // Each link may be missing: the boost, its particle holder, the holder's first child or the
  // effect on it. Any gap leaves nitro false.
  if (auto* nitro = car.getComponent<VehicleNitroo>())
    if (sl::Object* holder = nitro->nosParticles.get())
      if (sl::Object* flame = holder->child(0))
        if (auto* fx = flame->getComponent<sl::ParticleEffect>()) out.nitro = fx->sim().isEmitting();
  out.wrecked = false;
  if (auto* handler = car.getComponent<ColliderTriggerHandler>()) out.wrecked = handler->isVehicleDestroyed;
  return true;
}

// Takes the address of a reference, so this port does not return null, though the interface allows
// it.
sl::Object* EnginePlatform::colliderObject(sl::Collider& other) { return &other.object(); }

void EnginePlatform::emitParticles(sl::Object& emitter, sl::Vec3 at, sl::Quat heading, int count) {
  auto* fx = emitter.getComponent<sl::ParticleEffect>();
  // Many frames owe no whole particle, so a count of 0 is normal and leaves the emitter where it
  // is.
  if (!fx || count <= 0) return;
  // The move has to come before the emission: CarEffects uses one emitter for all wheels and
  // places it anew for each.
  emitter.transform().setPositionAndRotation(at, heading);
  fx->emit(count);
}

void EnginePlatform::markGround(sl::Object& marks, int strip, sl::Vec3 point, sl::Vec3 normal, sl::Vec3 across,
                                float strength) {
  if (auto* m = marks.getComponent<sl::GroundMarks>()) m->mark(strip, point, normal, across, strength);
}

void EnginePlatform::liftMark(sl::Object& marks, int strip) {
  if (auto* m = marks.getComponent<sl::GroundMarks>()) m->liftStrip(strip);
}

void EnginePlatform::shakeCamera(float amount, float seconds) {
  sl::Camera* cam = sl::Camera::main();
  if (!cam) return;
  if (auto* shake = cam->object().getComponent<sl::CameraShake>()) shake->shake(amount, seconds);
}

void EnginePlatform::spawn(const sl::TemplateRef& effect, sl::Vec3 at, sl::Quat rotation, float lifetime) {
  if (!effect) return;
  // The copy is handed over for destruction with its lifetime at once, so callers hold nothing to
  // clean up.
  if (sl::Object* o = sl::engine().instantiate(effect, at, rotation)) sl::engine().destroy(o, lifetime);
}

void EnginePlatform::playEffect(const std::string& name, float volume) {
  if (auto* s = sl::SoundPlayer::Instance()) s->playEffect(name, volume);
}

int EnginePlatform::startVoice(const std::string& name) {
  auto* s = sl::SoundPlayer::Instance();
  // Without a sound player the result is 0, the port's id for no voice.
  return s ? s->startVoice(name) : 0;
}

void EnginePlatform::setVoice(int id, float rate, float gain) {
  if (auto* s = sl::SoundPlayer::Instance()) s->setVoice(id, rate, gain);
}

void EnginePlatform::stopVoice(int id) {
  if (auto* s = sl::SoundPlayer::Instance()) s->stopVoice(id);
}

}  // namespace effects
