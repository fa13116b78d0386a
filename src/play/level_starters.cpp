/*
 * Scene pieces that end a level by calling its LevelController. The two volumes pass the tag of
 * the touching object to entered(), which reacts only to "Player": the win volume waits first, the
 * fail volume calls at once. The finale piece needs no contact; it moves the vehicle on its first
 * frame and reaches the win through two chained delays. Delayed calls go by method name, so a
 * renamed method must change in both invoke and describe.
 */
#include "play/level_starters.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/platform_port.h"
#include "play/registries.h"

namespace {

LevelController* firstLevelController() { return sl::engine().findFirst<LevelController>(); }

// The volumes look their controller up 2 s after creation. A contact before
// then still counts: the controller is looked up at that moment instead.
LevelController* controllerFor(sl::Ref<LevelController>& cached) {
  // The search runs only while the reference is empty, so a contact at 1 s fills it early. Without
  // a controller in the scene this returns null, which the callers check.
  if (!cached) cached.reset(firstLevelController());
  return cached.get();
}

}  // namespace

// ---- WinTrigger -------------------------------------------------------------

void WinTrigger::onTriggerEnter(sl::Collider& other) {
  if (sl::Object* o = play::platform().colliderObject(other)) entered(o->tag());
}

void WinTrigger::onCreate() { invoke("FindLCRef", 2.0f); }
void WinTrigger::FindLCRef() { LcCall.reset(firstLevelController()); }

void WinTrigger::entered(const std::string& tag) {
  if (tag == "Player") invoke("WaitForWinCall", 0.5f);
}

void WinTrigger::WaitForWinCall() {
  // Holds the vehicle still from this moment; the win routine does so itself only about a second
  // later.
  if (sl::Object* o = play::playerObject()) play::platform().setKinematic(*o, true);
  if (LevelController* lc = controllerFor(LcCall)) lc->LevelWin();
}

void WinTrigger::describe(sl::TypeBuilder<WinTrigger>& t) {
  t.field("LcCall", &WinTrigger::LcCall)
      .op("FindLCRef", &WinTrigger::FindLCRef)
      .op("WaitForWinCall", &WinTrigger::WaitForWinCall);
}

// ---- LevelFailCollider --------------------------------------------------------

void LevelFailCollider::onCreate() { invoke("FindLCRef", 2.0f); }
void LevelFailCollider::FindLCRef() { LcCall.reset(firstLevelController()); }

void LevelFailCollider::onTriggerEnter(sl::Collider& other) {
  if (sl::Object* o = play::platform().colliderObject(other)) entered(o->tag());
}

void LevelFailCollider::entered(const std::string& tag) {
  if (tag != "Player") return;
  // The fail routine decides what follows: a respawn for the first two failures counted, the
  // respawn offer on the third.
  if (LevelController* lc = controllerFor(LcCall)) lc->LevelFail();
}

void LevelFailCollider::describe(sl::TypeBuilder<LevelFailCollider>& t) {
  t.field("LcCall", &LevelFailCollider::LcCall).op("FindLCRef", &LevelFailCollider::FindLCRef);
}

// ---- FinishpointMegaRamp --------------------------------------------------------

void FinishpointMegaRamp::onFirstFrame() {
  sl::Log::info("Final Point Mega Ram");
  sl::Object* player = play::playerObject();
  // Without a pose object the vehicle stays where it is, and the win sequence still runs.
  if (player && pointToInstantiatePlayer) {
    player->transform().setPosition(pointToInstantiatePlayer->transform().position());
    player->transform().setRotation(pointToInstantiatePlayer->transform().rotation());
  }
  // Release comes at 0.35 s and the win 0.85 s after that, about 1.2 s from the first frame.
  invoke("KinematicWin", 0.35f);
}

void FinishpointMegaRamp::KinematicWin() {
  if (sl::Object* o = play::playerObject()) play::platform().setKinematic(*o, false);
  invoke("WinCall", 0.85f);
}

void FinishpointMegaRamp::WinCall() {
  if (UiObjectsContainer* ui = UiObjectsContainer::Instance())
    if (sl::Object* o = ui->gameProgressionHud_Camera.get()) play::platform().setCameraOn(*o, true);
  SceneObjectsContainer* s = SceneObjectsContainer::Instance();
  // Unlike the volumes, this takes the controller from the scene container; if either is missing,
  // no win is called.
  if (LevelController* lc = s ? s->currentLevelController_Script() : nullptr) lc->LevelWin();
}

void FinishpointMegaRamp::describe(sl::TypeBuilder<FinishpointMegaRamp>& t) {
  t.field("pointToInstantiatePlayer", &FinishpointMegaRamp::pointToInstantiatePlayer)
      .op("KinematicWin", &FinishpointMegaRamp::KinematicWin)
      .op("WinCall", &FinishpointMegaRamp::WinCall);
}
