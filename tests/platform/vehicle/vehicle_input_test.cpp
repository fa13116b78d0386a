// The player's driving input (keys, axes, touch layer, on-screen buttons),
// the controller's choice between it and a set input source, the flip key,
// and the chase view reaching a render camera.
#include "platform/vehicle/player_driving_input.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_types.h"
#include "platform/vehicle/chase_camera_view.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/vehicle_types.h"
#include "car_on_ground.h"

namespace sl {
namespace {

// One row of the table: what is held or fed in, then the steer, throttle and brake expected from
// it. The defaults let a row leave out its tail.
struct InputCase {
  const char* what;
  std::vector<int> keys;         // held on the keyboard
  std::vector<int> touchKeys;    // held by the touch-input layer
  const char* axis = nullptr;    // a fed axis (gamepad), if any
  float axisValue = 0;
  float steer = 0, throttle = 0, brake = 0;
};

TEST(PlayerDrivingInput, KeysAxesAndTheTouchLayerFillTheDriversInput) {
  using namespace keys;
  // Opposite keys add up to nothing, but a key and a stick are not summed: D with the stick at
  // -0.3 gives 1, not 0.7, because the stronger of the two wins.
  const InputCase cases[] = {
      {"nothing held", {}, {}},
      {"up arrow", {UpArrow}, {}, nullptr, 0, 0, 1, 0},
      {"w", {W}, {}, nullptr, 0, 0, 1, 0},
      {"down arrow", {DownArrow}, {}, nullptr, 0, 0, -1, 0},
      {"s", {S}, {}, nullptr, 0, 0, -1, 0},
      {"left arrow", {LeftArrow}, {}, nullptr, 0, -1, 0, 0},
      {"a", {letter('a')}, {}, nullptr, 0, -1, 0, 0},
      {"d and up", {D, UpArrow}, {}, nullptr, 0, 1, 1, 0},
      {"left and right cancel", {LeftArrow, RightArrow}, {}, nullptr, 0, 0, 0, 0},
      {"space brakes", {Space}, {}, nullptr, 0, 0, 0, 1},
      {"on-screen key through the touch layer", {}, {UpArrow, Space}, nullptr, 0, 0, 1, 1},
      {"gamepad stick steers part way", {}, {}, "Horizontal", 0.4f, 0.4f, 0, 0},
      {"gamepad trigger reverses part way", {}, {}, "Vertical", -0.6f, 0, -0.6f, 0},
      {"key beats a weaker stick", {D}, {}, "Horizontal", -0.3f, 1, 0, 0},
  };
  for (const InputCase& c : cases) {
    // Each row gets its own state, so no key or axis carries over from the row before.
    InputState s;
    for (int k : c.keys) s.keyDown(k);
    for (int k : c.touchKeys) s.touchPress(k);
    if (c.axis) {
      ASSERT_TRUE(s.setAxis(c.axis, c.axisValue));
    }
    // Presses take effect when a frame begins, so this has to come after them and before the read.
    s.beginFrame();
    PlayerDrivingInput player(&s);
    DrivingInput in;
    // Set before the read, so that a read which cleared or rebuilt the whole input would be
    // noticed below.
    in.flipBack = true;
    player.read(in);
    EXPECT_FLOAT_EQ(in.steer, c.steer) << c.what;
    EXPECT_FLOAT_EQ(in.throttle, c.throttle) << c.what;
    EXPECT_FLOAT_EQ(in.brake, c.brake) << c.what;
    EXPECT_FALSE(in.handbrake) << c.what;
    EXPECT_TRUE(in.flipBack) << c.what << ": a pending flip is left for the controller";
  }
}

TEST(PlayerDrivingInput, OnScreenButtonsAddToTheKeysWithinFullTravel) {
  Engine engine;
  registerVehicleTypes();
  auto* controls = engine.createObject("DrivingCanvas")->addComponent<vehicle::DrivingControls>();
  InputState s;
  s.keyDown(keys::UpArrow);
  s.beginFrame();
  PlayerDrivingInput player(&s);
  player.controls = controls;
  DrivingInput in;

  // The up key and the gas button each ask for 1; their sum of 2 is held to full travel.
  controls->GasDown();
  controls->LeftDown();
  player.read(in);
  EXPECT_FLOAT_EQ(in.throttle, 1) << "key and gas do not exceed full throttle";
  EXPECT_FLOAT_EQ(in.steer, -1);

  controls->GasUp();
  // The on-screen brake counts as throttle -1, so with the up key still held the sum is 1 - 1 = 0.
  // The left button has not been released and goes on steering.
  controls->BrakeDown();
  player.read(in);
  EXPECT_FLOAT_EQ(in.throttle, 0) << "on-screen brake against the up key";
  EXPECT_FLOAT_EQ(in.steer, -1) << "the last read is replaced, not added to";
}

// Drives with the process's input state, as the game does.
struct PlayerCar : test::CarOnGround {
  // The engine is given a pointer to this member. Members of a derived fixture are destroyed
  // before those of its base, so TearDown() has to drop the engine while this still exists.
  InputSystem input;

  void SetUp() override {
    registerVehicleTypes();
    registerRenderTypes();
    // The input state and the input source are both process-wide. They are cleared before and
    // after each test so that none starts with another's keys or autopilot.
    Input::state().reset();
    VehicleController::setInputSource(nullptr);
    // With this system in the engine, key presses are applied as frames run, and the tests need
    // not begin input frames themselves.
    engine->addSystem(&input);
    build();
    seconds(0.5);
  }
  void TearDown() override {
    VehicleController::setInputSource(nullptr);
    Input::state().reset();
    CarOnGround::TearDown();
  }
};

struct Reverse : DrivingInputSource {
  int reads = 0;
  void read(DrivingInput& in) override {
    ++reads;
    in = {};
    in.throttle = -1;
  }
};

TEST_F(PlayerCar, DrivesFromTheKeysUntilAnotherSourceIsSet) {
  Input::state().keyDown(keys::UpArrow);
  Input::state().keyDown(keys::RightArrow);
  seconds(3);
  EXPECT_GT(vc->forwardSpeedKmh(), 10.0f) << "up arrow drives forward";
  EXPECT_GT(pos().x, 1.0f) << "right arrow steers towards +x";

  // An autopilot's source replaces the player: the held keys no longer count.
  Reverse autopilot;
  VehicleController::setInputSource(&autopilot);
  // Long enough to lose the forward speed gained in the first 3 s and then pick up speed
  // backwards.
  seconds(6);
  EXPECT_GT(autopilot.reads, 0);
  EXPECT_LT(vc->forwardSpeedKmh(), -2.0f) << "the source's reverse wins over the held up arrow";

  // Null hands the car back to the player. It also lets go of the autopilot, a local that ends
  // with this test.
  VehicleController::setInputSource(nullptr);
  // The driving keys are released first, or the held up arrow would push against the brake.
  Input::state().keyUp(keys::UpArrow);
  Input::state().keyUp(keys::RightArrow);
  Input::state().keyDown(keys::Space);
  seconds(4);
  EXPECT_LT(vc->speed(), 2.0f) << "back to the player: space brakes";
}

TEST_F(PlayerCar, GameCodeInputAndTheOnScreenControlsStillDrive) {
  auto* controls = engine->createObject("DrivingCanvas")->addComponent<vehicle::DrivingControls>();
  vc->controls.reset(controls);
  vc->input.throttle = 1;
  seconds(2);
  const float written = vc->forwardSpeedKmh();
  EXPECT_GT(written, 10.0f) << "what game code writes into input drives with no keys held";
  vc->input.throttle = 0;
  controls->BrakeDown();
  // The button gives reverse throttle, so the car first loses its speed and then backs away, which
  // takes longer than a plain stop.
  seconds(6);
  EXPECT_LT(vc->forwardSpeedKmh(), -2.0f) << "the on-screen brake slows, then reverses";
}

TEST_F(PlayerCar, FlipKeyRightsACarOnItsRoof) {
  vc->placeAt({2, 2, 2}, Quat::euler(0, 0, 180));
  seconds(2);
  ASSERT_TRUE(vc->upsideDown());
  // The key is read from the controller instead of being written out, so the test holds for
  // whichever key is configured.
  Input::state().tapKey(vc->flipBackKey);
  seconds(2);
  EXPECT_FALSE(vc->upsideDown());
  EXPECT_EQ(vc->wheelsOnGround(), 4);

  // A car that cannot be steered ignores the key.
  vc->placeAt({2, 2, 2}, Quat::euler(0, 0, 180));
  seconds(2);
  ASSERT_TRUE(vc->upsideDown());
  // Same position and same key as before: this flag is the one difference between the car that is
  // righted and the one that stays on its roof.
  vc->canControl = false;
  Input::state().tapKey(vc->flipBackKey);
  seconds(2);
  EXPECT_TRUE(vc->upsideDown());
}

TEST_F(PlayerCar, ChaseViewReachesTheCameraWhileItEasesOnly) {
  Object* camObj = engine->createObject("Main Camera");
  auto* cam = camObj->addComponent<Camera>();
  cam->fieldOfView = 50;
  camObj->addComponent<ChaseCameraView>()->targetTag = "Player";  // the car's tag
  engine->runFrames(1);
  // The camera was set to 50 above, so equality here means that the view has overwritten it.
  EXPECT_FLOAT_EQ(cam->fieldOfView, vc->fov) << "the chase view on its first frame";

  vc->targetFov = 72;
  float last = cam->fieldOfView;
  for (int i = 0; i < 4; ++i) {
    seconds(0.2);
    // Checked while the value is still moving, so the camera has to be written along the way and
    // not just at the end.
    EXPECT_FLOAT_EQ(cam->fieldOfView, vc->fov);
    EXPECT_GT(cam->fieldOfView, last) << "widens with the eased value";
    last = cam->fieldOfView;
  }
  seconds(4);
  EXPECT_NEAR(cam->fieldOfView, 72.0f, 0.1f);

  // At rest the camera belongs to whoever sets it directly.
  cam->fieldOfView = 80;
  // The ease towards 72 has run out by now, and the view must leave the directly set 80 alone.
  seconds(0.5);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 80.0f);

  vc->targetFov = 60;
  seconds(0.2);
  // Below 72 and not merely below 80: the new ease starts from the controller's own value, not
  // from what was put on the camera.
  EXPECT_LT(cam->fieldOfView, 72.0f) << "a new target takes the camera again";
  EXPECT_FLOAT_EQ(cam->fieldOfView, vc->fov);
}

}  // namespace
}  // namespace sl
