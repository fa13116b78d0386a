// The player cameras: the orbit camera, the two follow cameras, the
// showroom turntable, the intro shot sequence and the drag tool.
#include <cmath>

#include "cameras/camera_class.h"
#include "cameras/camera_rotate_with_finger.h"
#include "cameras/drag_object.h"
#include "cameras/follow_cameras.h"
#include "cameras/intro_shots.h"
#include "cameras_fixture.h"
#include "platform/input/key_codes.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "play/play_types.h"
#include "play/registries.h"

namespace cameras::test {
namespace {

using sl::Object;
using sl::Vec3;
using sl::test::expectNear;

// fmod keeps the sign of its first argument, so a negative angle needs one more turn added: -10
// stays -10 after fmod and becomes 350. Yaws read back from a rotation can then be compared with a
// plain expected number.
float wrapped(float deg) {
  float r = std::fmod(deg, 360.0f);
  return r < 0 ? r + 360 : r;
}

// ---- CameraClass ------------------------------------------------------------

TEST(CameraClassClampAngle, OneTurnCorrectionThenClamp) {
  struct Case { float angle, min, max, want; };
  // A single turn is added or taken off before clamping, never more. -400 becomes -40 and is then
  // clamped to -20, while -800 becomes -440 and stays there, since -1000 to 1000 allows it. The
  // limits of -360 to 360 let the correction show by itself: 370 gives 10.
  for (Case c : {Case{-400, -20, 80, -20}, Case{100, -20, 80, 80}, Case{370, -360, 360, 10},
                 Case{-370, -360, 360, -10}, Case{30, -20, 80, 30}, Case{-800, -1000, 1000, -440}}) {
    EXPECT_FLOAT_EQ(CameraClass::ClampAngle(c.angle, c.min, c.max), c.want)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
  }
}

using Orbit = CamerasScene;

TEST_F(Orbit, TurnsByItselfUntilDraggingIsAllowedThenFollowsThePointer) {
  make("Car", {2, 1, 3}, "Player");
  Object* cam = make("Camera");
  // The starting pitch is read back below as orbit->y, so the orbit begins from the camera's own
  // angles and not from zero.
  cam->transform().setEulerAngles({10, 0, 0});
  auto* orbit = cam->addComponent<CameraClass>();

  frames(1);  // first frame: yaw 0 shown, then +5
  EXPECT_FLOAT_EQ(orbit->x, 5);
  EXPECT_FLOAT_EQ(orbit->y, 10);
  // The pose is the target plus the rotation applied to ten units straight back. The yaw is still
  // 0 here although x already holds 5, because the pose is made before the step is added.
  expectNear(cam->transform().position(), Vec3{2, 1, 3} + sl::Quat::euler(10, 0, 0) * Vec3{0, 0, -10}, 1e-3f);
  frames(1);
  EXPECT_NEAR(cam->transform().eulerAngles().y, 5, 1e-3f) << "the turn shows one frame later";
  EXPECT_NEAR(distance(cam->transform().position(), {2, 1, 3}), 10, 1e-3f);

  // A drag is ignored while it turns by itself.
  sl::Input::state().setAxis("Mouse X", 1);
  // Both switches matter: with dragging allowed but AutoRotate still on, the yaw takes its fixed
  // step of 5, from 10 to 15.
  orbit->SetCanDrag(true);
  frames(1);
  EXPECT_FLOAT_EQ(orbit->x, 15) << "AutoRotate on: still the self-turn only";

  orbit->AutoRotate = false;
  frames(2);
  // A pointer axis of 1 gives 1 x 250 x 0.02 = 5 degrees a frame, so two frames lead from 15 to
  // 25. Had the self-turn been added on top, the result would be 35.
  EXPECT_FLOAT_EQ(orbit->x, 15 + 2 * 250 * 0.02f) << "the pointer turns it and the self-turn stops";

  // Pitch never leaves its limits, whatever the drag.
  sl::Input::state().setAxis("Mouse Y", 40);
  // Upward movement lowers the pitch. The pose trails the fields by one frame, so it needs extra
  // frames before the angle below can show the limit; -20 degrees reads back as 340.
  frames(3);
  EXPECT_FLOAT_EQ(orbit->y, -20);
  EXPECT_NEAR(cam->transform().eulerAngles().x, 340, 1e-3f);
  sl::Input::state().setAxis("Mouse Y", -400);
  // One frame is enough here, since the check reads the field and not the pose.
  frames(1);
  EXPECT_FLOAT_EQ(orbit->y, 80);

  orbit->SetCanDrag(false);
  // The yaw kept moving during the pitch frames, because Mouse X is still 1. The check therefore
  // compares with the value just before the release.
  const float before = orbit->x;
  frames(1);
  EXPECT_FLOAT_EQ(orbit->x, before + 5) << "drag released: turning by itself again";
}

TEST_F(Orbit, WithoutAPlayerThePoseStaysAndTheYawStillAdvances) {
  Object* cam = make("Camera", {1, 2, 3});
  auto* orbit = cam->addComponent<CameraClass>();
  // Nothing is tagged Player, so there is no centre to circle. The yaw still gains 3 x 5 = 15,
  // which means a player who appears later is met at an advanced angle.
  frames(3);
  expectNear(cam->transform().position(), {1, 2, 3});
  EXPECT_FLOAT_EQ(orbit->x, 15);
}

// ---- CameraFollow and CameraFollowObject ------------------------------------

using Follow = CamerasScene;

TEST_F(Follow, DampedFollowSettlesOnTheOffsetWithoutOvershootAndLooksAtTheTarget) {
  Object* car = make("Car", {0, 0, 10}, "Player");
  Object* cam = make("Camera", {0, 0, -20});
  auto* f = cam->addComponent<CameraFollow>();
  f->camTransform.reset(cam);
  // The goal is the car's position plus this offset: (0, 0, 10) + (0, 4, -8) = (0, 4, 2). The
  // camera starts at z = -20 and has to approach from below 2.
  f->Offset = {0, 4, -8};
  // The huge first value lets the first comparison pass. After that the gap may not grow from one
  // frame to the next, apart from a small allowance for rounding.
  float lastGap = 1e9f;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const float gap = distance(cam->transform().position(), Vec3{0, 4, 2});
    EXPECT_LE(gap, lastGap + 1e-4f) << "frame " << i;
    EXPECT_LE(cam->transform().position().z, 2 + 1e-4f) << "no overshoot past the goal";
    lastGap = gap;
  }
  EXPECT_LT(lastGap, 0.01f);
  expectNear(cam->transform().forward(), (car->transform().position() - cam->transform().position()).normalized(),
             1e-3f);
}

TEST_F(Follow, ChaseWithFixedDirectionStaysOnTheDiagonalAtFollowHeight) {
  make("Car", {10, 3, 20}, "Player");
  Object* cam = make("Camera", {50, 50, 50});
  auto* f = cam->addComponent<CameraFollowObject>();
  f->useFixedLookDirection = true;
  frames(2);
  // Five units along a diagonal with three equal parts is 5 / sqrt(3), about 2.887 on each axis.
  // That part is taken off x and z, giving 7.113 and 17.113, while the height is the target's 3
  // plus 2.
  const float back = 5 / std::sqrt(3.0f);
  expectNear(cam->transform().position(), {10 - back, 3 + 2, 20 - back}, 1e-3f);
  expectNear(cam->transform().forward(), (Vec3{10, 3, 20} - cam->transform().position()).normalized(), 1e-3f);
}

TEST_F(Follow, ChaseOnItsTargetRisesAboveItInsteadOfGoingNaN) {
  make("Car", {4, 1, 4}, "Player");
  // With camera and target in one place the direction between them has no length, and normalising
  // it by plain division would give NaN. The expected result has no sideways offset, just the
  // height of 2.
  Object* cam = make("Camera", {4, 1, 4});
  cam->addComponent<CameraFollowObject>();
  frames(1);
  const Vec3 p = cam->transform().position();
  ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  expectNear(p, {4, 3, 4});
  // From (4, 3, 4) the target lies straight below, so the view direction is parallel to the up
  // axis. That is a second degenerate case, this time for the rotation.
  const sl::Quat q = cam->transform().rotation();
  EXPECT_FALSE(std::isnan(q.w));
}

TEST_F(Follow, SmoothedChaseClosesAtMostTheWholeGapInALongFrame) {
  make("Car", {0, 0, 0}, "Player");
  Object* cam = make("Camera", {0, 0, -30});
  auto* f = cam->addComponent<CameraFollowObject>();
  f->smoothedFollow = true;
  f->smoothSpeed = 50;
  // The goal is five units back on the camera's side and two up, (0, 2, -5). A factor of 15 would
  // throw the camera far past it; limited to 1, it lands exactly there.
  frames(1, 0.3);  // 0.3 s x 50 = 15 times the gap unclamped
  expectNear(cam->transform().position(), {0, 2, -5}, 1e-3f);

  f->smoothSpeed = 5;
  cam->transform().setPosition({0, 0, -25});
  // The factor is 5 x 0.1 = 0.5. The camera is still on the same side, so the goal is unchanged: y
  // goes from 0 to 1 and z from -25 to -15.
  frames(1, 0.1);  // half of the gap to (0, 2, -5)
  expectNear(cam->transform().position(), {0, 1, -15}, 1e-3f);
}

TEST_F(Follow, WithoutAPlayerBothCamerasStayPut) {
  Object* a = make("A", {1, 1, 1});
  // The moved transform is set here on purpose, so that the missing player is what keeps this
  // camera in place.
  a->addComponent<CameraFollow>()->camTransform.reset(a);
  Object* b = make("B", {2, 2, 2});
  b->addComponent<CameraFollowObject>();
  frames(5);
  expectNear(a->transform().position(), {1, 1, 1});
  expectNear(b->transform().position(), {2, 2, 2});
}

// ---- CameraRotateWithFinger -------------------------------------------------

using Turntable = CamerasScene;

TEST_F(Turntable, PressFrameDoesNotTurnHeldFramesTurnByPixelsOverFive) {
  Object* pivot = make("Pivot");
  Object* model = make("Model");
  auto* t = make("Showroom")->addComponent<CameraRotateWithFinger>();
  t->targetcamera.reset(pivot);
  t->MonsterObj.reset(model);
  auto& in = sl::Input::state();

  frames(10);
  EXPECT_NEAR(pivot->transform().eulerAngles().y, 0, 1e-4f) << "speed 0: stands still untouched";

  in.pointerMove(100, 300);
  in.pointerButton(0, true);
  frames(1);
  EXPECT_NEAR(pivot->transform().eulerAngles().y, 0, 1e-4f) << "no turn on the press frame";
  // The press stores the pointer position as the base for the next frame's difference. Measured
  // from 0 instead, the first 100 pixels would already turn the pivot by 20 degrees.
  EXPECT_FLOAT_EQ(t->prevPos.x, 100);

  in.pointerMove(150, 310);
  frames(1);
  // Sideways movement counts: (150 - 100) / 5 = 10 degrees. The 10 pixels of vertical movement add
  // nothing, and moving back by 10 pixels takes 2 degrees off again.
  EXPECT_NEAR(pivot->transform().eulerAngles().y, 10, 1e-3f);
  in.pointerMove(140, 310);
  frames(1);
  EXPECT_NEAR(pivot->transform().eulerAngles().y, 8, 1e-3f);

  in.pointerButton(0, false);
  frames(90);
  EXPECT_NEAR(wrapped(model->transform().eulerAngles().y), 8, 0.05f) << "the model eases onto the pivot";

  // With the button up the pivot spins at this speed: sixty frames of 1/60 s make one second, so 8
  // + 30 = 38.
  t->speed = 30;
  frames(60);
  EXPECT_NEAR(pivot->transform().eulerAngles().y, 38, 0.01f) << "idle spin in degrees per second";
}

// ---- lookAtPlayer and LoookAtCar --------------------------------------------

class IntroShots : public CamerasScene {
 protected:
  void SetUp() override {
    CamerasScene::SetUp();
    play::registerPlayTypes();
    // Both registries sit on this one object, so destroying it removes the two together.
    Object* gm = make("GameManager");
    so = gm->addComponent<SceneObjectsContainer>();
    ui = gm->addComponent<UiObjectsContainer>();
    vcc = make("VehicleCamera");
    vcc->setActive(false);
    canvas = make("DrivingCanvas");
    so->VCC.reset(vcc);
    ui->drivingCanvas.reset(canvas);
    for (int i = 0; i < 3; ++i) cams[i] = make("Cam" + std::to_string(i + 1));
    dolly = make("Dolly");
    shots = dolly->addComponent<lookAtPlayer>();
    car = dolly->addComponent<LoookAtCar>();
    shots->cam_1.reset(cams[0]);
    shots->cam_2.reset(cams[1]);
    shots->cam_3.reset(cams[2]);
    // No physics system runs in this fixture. The tests pass these colliders to onTriggerEnter
    // themselves, and the tag of the collider's object decides what happens.
    zone = make("Zone", {}, "CamAnim")->addComponent<sl::BoxCollider>();
    boss = make("Boss", {}, "Boss")->addComponent<sl::BoxCollider>();
    coin = make("Coin", {}, "Coin")->addComponent<sl::BoxCollider>();
  }
  // Which of cam_1, cam_2, cam_3 and VCC are shown, as "1000".
  std::string shown() const {
    std::string s;
    for (Object* c : cams) s += c->activeSelf() ? '1' : '0';
    return s + (vcc->activeSelf() ? '1' : '0');
  }

  SceneObjectsContainer* so = nullptr;
  UiObjectsContainer* ui = nullptr;
  Object *vcc = nullptr, *canvas = nullptr, *dolly = nullptr;
  Object* cams[3] = {};
  lookAtPlayer* shots = nullptr;
  LoookAtCar* car = nullptr;
  sl::Collider *zone = nullptr, *boss = nullptr, *coin = nullptr;
};

TEST_F(IntroShots, ThreeZonesSwitchTheShotsAndHandOverAFourthChangesNothing) {
  frames(1);
  EXPECT_EQ(shown(), "1000") << "before the first frame cam_2 and cam_3 go off";
  EXPECT_FALSE(canvas->activeSelf()) << "the driving canvas is hidden from the start";

  shots->onTriggerEnter(*coin);
  EXPECT_EQ(shown(), "1000") << "other tags change nothing";
  EXPECT_EQ(shots->count, 0);

  // The first two contacts move on to cam_2 and cam_3, and the third hands over to VCC. Later
  // contacts still raise the count but leave the shown camera alone.
  const char* after[] = {"0100", "0010", "0001", "0001", "0001"};
  for (int i = 0; i < 5; ++i) {
    shots->onTriggerEnter(*zone);
    EXPECT_EQ(shown(), after[i]) << "contact " << i + 1;
    EXPECT_EQ(shots->count, i + 1);
  }

  car->onTriggerEnter(*coin);
  EXPECT_TRUE(dolly->activeSelf());
  // The canvas went off in the first frame, so its return here comes from this contact. Both
  // behaviours sit on the same object and go off with it.
  car->onTriggerEnter(*boss);
  EXPECT_FALSE(dolly->activeSelf()) << "reaching Boss switches the traveller off";
  EXPECT_TRUE(canvas->activeSelf()) << "and shows the driving canvas";
}

TEST_F(IntroShots, WithoutTheRegistriesTheHandOverOnlySwitchesTheCutSceneCameras) {
  // This has to happen before the first frame, since that is when the canvas would be hidden. The
  // so pointer must not be used afterwards.
  engine.destroyImmediate(&so->object());
  ASSERT_EQ(SceneObjectsContainer::Instance(), nullptr);
  frames(1);
  EXPECT_TRUE(canvas->activeSelf()) << "no registry: the canvas is left as it is";
  for (int i = 0; i < 3; ++i) shots->onTriggerEnter(*zone);
  // The third contact switches cam_3 off as usual, but VCC is reached through the registry and
  // therefore stays off.
  EXPECT_EQ(shown(), "0000");
  car->onTriggerEnter(*boss);
  EXPECT_FALSE(dolly->activeSelf());
}

// ---- Nl_DragObject -----------------------------------------------------------

class DragTool : public CamerasScene {
 protected:
  void SetUp() override {
    CamerasScene::SetUp();
    // Cam is static and outlives each test's engine. It is cleared here and again in TearDown, so
    // that no test starts with a camera from another scene.
    Nl_DragObject::Cam.reset();
    crate = make("Crate", {0, 0, 10});
    body = crate->addComponent<sl::RigidBody>();
    crate->addComponent<sl::BoxCollider>();
    tool = crate->addComponent<Nl_DragObject>();
  }
  void TearDown() override {
    Nl_DragObject::Cam.reset();
    CamerasScene::TearDown();
  }
  // As a member of the derived fixture it is built after the base's engine and destroyed before
  // it, so the engine it refers to exists for its whole life.
  sl::PhysicsSystem physics{engine};
  Object* crate = nullptr;
  sl::RigidBody* body = nullptr;
  Nl_DragObject* tool = nullptr;
};

TEST_F(DragTool, WithNoCameraSetItWorksThroughTheMainCameraAndNothingWithoutOne) {
  auto& in = sl::Input::state();
  in.pointerMove(640, 360);  // the middle of a 1280 x 720 screen
  in.keyDown(sl::keys::LeftAlt);
  in.pointerButton(1, true);
  frames(1);
  EXPECT_FALSE(tool->isTaken) << "no camera at all: nothing happens";

  in.pointerButton(1, false);
  // The release gets a frame of its own, which makes the next press a new one and not the
  // continuation of a hold.
  frames(1);
  Object* camObj = make("Main Camera", {0, 0, 0}, "MainCamera");
  camObj->addComponent<sl::Camera>();
  in.pointerButton(1, true);
  frames(1);
  ASSERT_TRUE(tool->isTaken) << "picked up through the main camera";
  EXPECT_FALSE(body->useGravity);
  EXPECT_EQ(body->constraints, sl::freeze::kRotation);
  // The camera is at the origin and the crate at z = 10, so the depth kept for carrying is 10.
  EXPECT_NEAR(tool->distanceZ, 10, 1e-3f);

  in.pointerMove(740, 360);  // 100 px to the right
  frames(2);
  EXPECT_GT(body->position().x, 0.5f) << "carried with the pointer";
  // The camera sits at the origin, so this is the crate's distance from it: the crate moves
  // sideways with the pointer without being pulled in or pushed away.
  EXPECT_NEAR(distance(body->position(), {0, 0, 0}), 10, 0.6f);

  in.pointerButton(1, false);
  frames(1);
  EXPECT_FALSE(tool->isTaken);
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(body->constraints, 0);
}

TEST_F(DragTool, RightButtonWithoutAltOrBesideTheObjectPicksNothingUp) {
  make("Main Camera", {0, 0, 0}, "MainCamera")->addComponent<sl::Camera>();
  auto& in = sl::Input::state();
  // The pointer is over the crate here, so the missing Alt key alone prevents the pick-up. The
  // second half turns this round: Alt is held and the pointer is near a corner of the screen.
  in.pointerMove(640, 360);
  in.pointerButton(1, true);
  frames(1);
  EXPECT_FALSE(tool->isTaken) << "left Alt not held";
  in.pointerButton(1, false);
  frames(1);
  in.pointerMove(50, 50);
  in.keyDown(sl::keys::LeftAlt);
  in.pointerButton(1, true);
  frames(1);
  EXPECT_FALSE(tool->isTaken) << "the pointer is not over the crate";
}

}  // namespace
}  // namespace cameras::test
