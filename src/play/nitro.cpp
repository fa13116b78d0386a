/*
 * Spends and refills a nitro charge and pushes the player's vehicle while a key or button is held.
 * The charge and the gauge image are class-wide: a pickup sets the charge, the held boost drains
 * it in physics steps, and the gauge's own step turns it into the fill, which the boost reads back
 * to notice that it has run out. NosHandler stands apart from that charge: its press and release
 * flip a flag, and its frame step pushes while the flag is set and widens the chase camera with
 * speed.
 */
#include "play/nitro.h"

#include <cmath>

#include "platform/core/log.h"
#include "play/game_controller.h"
#include "play/registries.h"
#include "play/platform_port.h"
#include "play/vehicle_probes.h"

using play::platform;
using sl::Object;

// ---- HealthBarScript --------------------------------------------------------

void HealthBarScript::onFirstFrame() {
  healthBar.reset(object().getComponent<sl::ui::Image>());
  health = maxHealth;
}

void HealthBarScript::onPhysicsStep() {
  // A charge of 40 with maxHealth 100 gives a fill of 0.4. VehicleNitroo tests this fill, not the
  // charge, so running out is noticed only after this step has written it.
  if (healthBar) healthBar->setFillAmount(health / maxHealth);
}

void HealthBarScript::describe(sl::TypeBuilder<HealthBarScript>& t) {
  t.field("maxHealth", &HealthBarScript::maxHealth);
}

// ---- VehicleNitroo ----------------------------------------------------------

void VehicleNitroo::onEnable() {
  // Without a main camera the held boost still pushes, but neither the widening nor the effects
  // start.
  m_rigidbody.reset(platform().rigidBodyOf(object()));
  Object* mainCamera = sl::engine().findWithTag("MainCamera");
  Cam.reset(mainCamera ? platform().cameraOf(*mainCamera) : nullptr);
}

void VehicleNitroo::onFrame() {
  if (mode != Mode::Impulse || !m_rigidbody) return;
  // A press lasts one frame, so it is read here and not in the physics step. The limit is tested
  // before the kick: at speed 49 a kick of 10 still goes through and may end above 50.
  if (platform().keyPressedThisFrame(key) && platform().bodySpeed(*m_rigidbody) < maxVelocity)
    platform().addRelativeForce(*m_rigidbody, {0, 0, value}, play::PushMode::VelocityChange);
}

void VehicleNitroo::playEffects(bool on) {
  // A slot whose parent reference is empty stays null and is skipped, so the camera's effect works
  // without exhaust particles and the other way round.
  Object* holders[3] = {nosParticles ? nosParticles->child(0) : nullptr,
                        nosParticles ? nosParticles->child(1) : nullptr,
                        Cam ? Cam->object().child(0) : nullptr};
  for (Object* o : holders)
    if (o) platform().setParticles(*o, on);
}

void VehicleNitroo::onPhysicsStep() {
  if (mode != Mode::Acceleration) return;
  const float step = sl::gameTime().stepLength;
  // Without a gauge the player has never picked up nitro: there is none to burn.
  sl::ui::Image* gauge = HealthBarScript::healthBar.get();
  const bool boosting = gauge && m_rigidbody && platform().keyHeld(key) &&
                        platform().bodySpeed(*m_rigidbody) < maxVelocity;
  if (boosting) {
    // The drain is per step, not per second: a charge of 100 lasts about 250 boosting steps, which
    // is 5 seconds at a step of 0.02 s.
    HealthBarScript::health -= kDrainPerStep;
    if (Cam && platform().fieldOfView(*Cam) < MaxfieldofView) {
      platform().setFieldOfView(*Cam, platform().fieldOfView(*Cam) + step * NosincreaseSpeed);
      playEffects(true);
    }
    if (gauge->fillAmount() == 0) {
      // Shown empty: hide the gauge and the button, refill for the next pickup.
      if (GameController* gc = GameController::Instance()) play::setShown(gc->nosBar.get(), false);
      HealthBarScript::health = 100;
      // The fill is set directly because a fill left at 0 would bring the next boosting step back
      // into this branch until the gauge's own step ran.
      gauge->setFillAmount(1);
      if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) play::setShown(ui->nosButton.get(), false);
    }
    platform().addRelativeForce(*m_rigidbody, {0, 0, value}, play::PushMode::Acceleration);
  } else {
    // Also reached with the key still held once the speed limit is met, so the view narrows and no
    // charge is spent. From 75 to 60 degrees at 20 a second takes 0.75 s.
    if (Cam && platform().fieldOfView(*Cam) > MinFieldOfView)
      platform().setFieldOfView(*Cam, platform().fieldOfView(*Cam) - step * NosDecreaseSpeed);
    playEffects(false);
  }
}

void VehicleNitroo::describe(sl::TypeBuilder<VehicleNitroo>& t) {
  using V = VehicleNitroo;
  t.field("mode", &V::mode)
      .field("value", &V::value)
      .field("maxVelocity", &V::maxVelocity)
      .field("key", &V::key)
      .field("MaxfieldofView", &V::MaxfieldofView)
      .field("MinFieldOfView", &V::MinFieldOfView)
      .field("NosincreaseSpeed", &V::NosincreaseSpeed)
      .field("NosDecreaseSpeed", &V::NosDecreaseSpeed)
      .field("nosParticles", &V::nosParticles);
}

// ---- NOSTrigger -------------------------------------------------------------

void NOSTrigger::onTriggerEnter(sl::Collider& other) {
  if (Object* o = platform().colliderObject(other)) triggerEntered(*o);
}

void NOSTrigger::triggerEntered(Object& other) {
  if (!play::isPlayer(&other)) {
    sl::Log::error(".....Lll..........");
    return;
  }
  platform().playEffect("NOs");
  // Set, not added: a pickup taken at 40 leaves 100, not 140.
  HealthBarScript::health = 100;
  if (GameController* gc = GameController::Instance()) gc->NOsImages();
  platform().setMeshRendererEnabled(object(), false);
  sl::engine().destroy(&object(), 0.2f);
}

// ---- NosHandler -------------------------------------------------------------

void NosHandler::onFirstFrame() {
  Player.reset(sl::engine().findWithTag("Player"));
  chaseCam.reset(platform().findChaseCamera());
}

void NosHandler::pointerDown() { isNosAvailable = true; }

void NosHandler::onDisable() {
  // Hidden with the gauge while the key is held: its release is not seen
  // here, so the boost lets go now rather than come back held at the next
  // pickup. (A finger on the button is let go by the button itself.)
  if (!heldByKey_) return;
  heldByKey_ = false;
  pointerUp();
}

namespace {
// Reversing counts as speed, so -90 gives 90. A missing player or controller gives 0, which puts
// the field of view at its minimum.
float controllerSpeedKmh(Object* player) {
  if (!player) return 0;
  sl::Component* vc = platform().vehicleControllerOf(*player);
  return vc ? std::fabs(platform().vehicleSpeedKmh(*vc)) : 0;
}
}  // namespace

void NosHandler::pointerUp() {
  isNosAvailable = false;
  if (!chaseCam) return;
  const play::ChaseFov fov = platform().chaseFov(*chaseCam);
  const float kmh = controllerSpeedKmh(Player.get());
  // Replaces the boost's wide target on release. With limits 50 and 70, a speed of 75 km/h gives
  // 60 degrees, and 150 or more gives 70.
  platform().setChaseTargetFov(*chaseCam, sl::lerpf(fov.minimum, fov.maximum, sl::clamp01(kmh / 150)));
}

void NosHandler::onFrame() {
  // The device's key (not the touch layer, which the button itself holds).
  if (platform().deviceKeyPressedThisFrame(key)) {
    heldByKey_ = true;
    pointerDown();
  } else if (heldByKey_ && platform().deviceKeyReleasedThisFrame(key)) {
    heldByKey_ = false;
    pointerUp();
  }
  if (!isNosAvailable || !Player) return;
  sl::Component* body = platform().rigidBodyOf(*Player);
  // At the speed limit the camera target is left as last set, and pointerUp brings it back.
  if (!body || platform().bodySpeed(*body) >= maxVelocity) return;
  platform().addRelativeForce(*body, {0, 0, value}, play::PushMode::Force);
  if (chaseCam) {
    const play::ChaseFov fov = platform().chaseFov(*chaseCam);
    const float kmh = controllerSpeedKmh(Player.get());
    // Wider and sooner than the target set on release: with limits 50 and 70, 35 km/h is already
    // halfway to 85, giving 67.5 degrees.
    platform().setChaseTargetFov(*chaseCam, sl::lerpf(fov.minimum, fov.maximum + 15, sl::clamp01(kmh / 70)));
  }
}

void NosHandler::describe(sl::TypeBuilder<NosHandler>& t) {
  // Player, chaseCam and heldByKey_ are not registered, as they are filled in at run time.
  t.field("isNosAvailable", &NosHandler::isNosAvailable)
      .field("value", &NosHandler::value)
      .field("maxVelocity", &NosHandler::maxVelocity)
      .field("key", &NosHandler::key)
      .op("pointerDown", &NosHandler::pointerDown)
      .op("pointerUp", &NosHandler::pointerUp);
}
