/*
 * Reacts to what the player's vehicle touches, told apart by the object's tag, and runs the
 * delayed steps that follow. The trigger callbacks turn a collider into its scene object and pass
 * it to triggerEntered or triggerExited. Longer chains use invoke with names that describe also
 * registers: an explosion point leads to ExplosionHandler after 0.3 s and from there to WinCall
 * 0.5 s later. The flags set on the way are picked up by onPhysicsStep, which holds the camera and
 * darkens the wreck.
 */
#include "play/collider_trigger_handler.h"

#include "platform/core/log.h"
#include "play/game_controller.h"
#include "play/level_controller.h"
#include "play/nitro.h"
#include "play/platform_port.h"
#include "play/progress.h"
#include "play/registries.h"
#include "play/time_scale.h"
#include "play/vehicle_probes.h"

using sl::Object;
using play::platform;

namespace {

sl::Color lerpColor(sl::Color a, sl::Color b, float t) {
  return {sl::lerpf(a.r, b.r, t), sl::lerpf(a.g, b.g, t), sl::lerpf(a.b, b.b, t), sl::lerpf(a.a, b.a, t)};
}

}  // namespace

void collectCoin(Object& coin) {
  if (coin.markedForDestroy()) return;
  if (GameController* gc = GameController::Instance()) gc->CoinsCollection();
  platform().playEffect("Coins");
  sl::engine().destroy(&coin);
}

void ColliderTriggerHandler::onCreate() { instance.claim(this); }

void ColliderTriggerHandler::onFirstFrame() {
  play::setShown(destoyedBody.get(), false);
  invoke("CamDisHei", 4.7f);
}

void ColliderTriggerHandler::CamDisHei() {
  // Until this lookup succeeds VCC is empty, and onPhysicsStep leaves the camera alone.
  VCC.reset(platform().findFollowCamera());
  if (!VCC) return;
  platform().setFollowDistance(*VCC, vehicleCameraDistance);
  platform().setFollowHeight(*VCC, vehicleCameraHeight);
}

void ColliderTriggerHandler::onPhysicsStep() {
  play::probeAir(transform(), airValue);

  if (isVehicleDestroyed && destoyedBody) {
    // Each step moves the colour part of the remaining way to black.
    if (auto c = platform().materialColor(*destoyedBody))
      platform().setMaterialColor(*destoyedBody, lerpColor(*c, sl::Color::black(), _time));
    // With duration 5 and a step of 0.02 s this adds 0.004 per step. Each blend starts from the
    // colour the last one left, so the darkening speeds up: after about 50 steps, at _time 0.2,
    // less than a hundredth of the first colour remains.
    if (_time < 1) _time += sl::gameTime().stepLength / duration;
  }

  if (isSlowmoActive) {
    if (VCC) {
      platform().setFollowHeight(*VCC, newHeight);
      platform().setFollowDistance(*VCC, newDistance);
    }
  } else {
    // Outside a zone both values follow the normal camera settings, so the next zone starts from
    // those.
    newHeight = vehicleCameraHeight;
    newDistance = vehicleCameraDistance;
  }
}

void ColliderTriggerHandler::onTriggerEnter(sl::Collider& other) {
  if (Object* o = platform().colliderObject(other)) triggerEntered(*o);
}

void ColliderTriggerHandler::onTriggerExit(sl::Collider& other) {
  if (Object* o = platform().colliderObject(other)) triggerExited(*o);
}

void ColliderTriggerHandler::triggerEntered(Object& other) {
  const std::string& tag = other.tag();
  if (tag == "Coin") {
    collectCoin(other);
  } else if (tag == "Paachute") {
    // Undone by triggerExited on the same tag; the two must stay paired, or time stays slow.
    isSlowmoActive = true;
    play::setSlowMotion(slowmoValue);
  } else if (tag == "Respawn") {
    // Stores the pose of the checkpoint itself, not that of the car, for PlayerNewPosision to use.
    play::storeRespawnPose(other.transform());
  } else if (tag == "NOs") {
    platform().playEffect("NOs");
    HealthBarScript::health = 100;
    if (GameController* gc = GameController::Instance()) gc->NOsImages();
    if (UiObjectsContainer* ui = UiObjectsContainer::Instance()) play::setShown(ui->nosButton.get(), true);
    // Hides the pickup at once, although its object lives on for another 0.2 s.
    platform().setMeshRendererEnabled(other, false);
    sl::engine().destroy(&other, 0.2f);
  } else if (tag == "Explosion") {
    // Several colliders of the car touch the point in the same moment; one
    // contact burst schedules one explosion.
    if (!isInvoking("ExplosionHandler")) invoke("ExplosionHandler", 0.3f);
  } else if (tag == "OtherPoint") {
    // Guarded like the explosion, so several colliders touching the point schedule one finish.
    if (!isInvoking("MegaRampSecondFinish")) invoke("MegaRampSecondFinish", 0.9f);
  }
}

void ColliderTriggerHandler::triggerExited(Object& other) {
  if (other.tag() != "Paachute") return;
  isSlowmoActive = false;
  play::restoreNormalTime();
}

void ColliderTriggerHandler::ExplosionHandler() {
  sl::Log::info("ExplosionCheck");
  play::setShown(simpleBody.get(), false);
  // From the next physics step on, this flag starts the darkening of the wreck shown below.
  isVehicleDestroyed = true;
  play::setShown(destoyedBody.get(), true);
  if (play::progress::selectedEnvironment() != 0) {
    platform().playEffect("Clapping");
  } else {
    platform().playEffect("VehicleDestroy");
    platform().playEffect("VehicleBurning");
  }
  if (isPlayerBikeQuad && destoyedBody) {
    // The rider has to be the first child of the wrecked body, or the wrong object loses its
    // animator.
    if (Object* rider = destoyedBody->child(0)) {
      platform().setAnimatorEnabled(*rider, false);
      if (sl::Component* hands = rider->findComponentByTypeName("HandsHandling")) hands->setEnabled(false);
    }
  }
  // Reaching an explosion point ends the level as a win, about 0.8 s after the contact.
  invoke("WinCall", 0.5f);
}

void ColliderTriggerHandler::WinCall() {
  SceneObjectsContainer* so = SceneObjectsContainer::Instance();
  if (!so) return;
  if (LevelController* lc = so->currentLevelController_Script()) lc->LevelWin();
}

void ColliderTriggerHandler::MegaRampSecondFinish() {
  // Checked when the delay has run out, so the trigger itself works in any environment but does
  // nothing outside environment 1.
  if (play::progress::selectedEnvironment() != 1) return;
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance())
    if (sl::Object* o = ui->gameProgressionHud_Camera.get()) play::platform().setCameraOn(*o, false);
  SceneObjectsContainer* so = SceneObjectsContainer::Instance();
  if (!so) return;
  // A kinematic body is no longer moved by forces, so the car stays put during the finale.
  if (sl::Object* o = so->playerObject.get()) play::platform().setKinematic(*o, true);
  // The finale needs both its prefab and its point. If either is missing nothing is spawned, but
  // the cameras are still switched off.
  if (so->megaRampFinalShowDown && so->megaRampFinalShowDownPoint) {
    const sl::Transform& at = so->megaRampFinalShowDownPoint->transform();
    sl::engine().instantiate(so->megaRampFinalShowDown, at.position(), at.rotation());
  }
  if (Object* vcc = so->VCC.get()) vcc->setActive(false);
}

void ColliderTriggerHandler::PlayerNewPosision() { play::moveToRespawnPose(transform()); }

void ColliderTriggerHandler::describe(sl::TypeBuilder<ColliderTriggerHandler>& t) {
  using C = ColliderTriggerHandler;
  t.field("destoyedBody", &C::destoyedBody)
      .field("simpleBody", &C::simpleBody)
      .field("airValue", &C::airValue)
      .field("isVehicleDestroyed", &C::isVehicleDestroyed)
      .field("isPlayerBikeQuad", &C::isPlayerBikeQuad)
      .field("isSlowmoActive", &C::isSlowmoActive)
      .field("duration", &C::duration)
      .field("_time", &C::_time)
      .field("slowmoValue", &C::slowmoValue)
      .field("newHeight", &C::newHeight)
      .field("newDistance", &C::newDistance)
      .field("vehicleCameraDistance", &C::vehicleCameraDistance)
      .field("vehicleCameraHeight", &C::vehicleCameraHeight)
      .op("CamDisHei", &C::CamDisHei)
      .op("ExplosionHandler", &C::ExplosionHandler)
      .op("WinCall", &C::WinCall)
      .op("MegaRampSecondFinish", &C::MegaRampSecondFinish)
      .op("PlayerNewPosision", &C::PlayerNewPosision);
}

void CoinsTrigger::onTriggerEnter(sl::Collider& other) {
  if (Object* o = platform().colliderObject(other)) triggerEntered(*o);
}

// A coin touched by this and the full handler still counts once, as collectCoin skips one already
// marked for destruction.
void CoinsTrigger::triggerEntered(Object& other) {
  if (other.tag() == "Coin") collectCoin(other);
}
