// The play scene's on-screen controls driven through the UI pointer path,
// as a finger would: the gas button drives the player's vehicle once the
// countdown has handed over the controls, and the nitro button holds the
// nitro key for as long as it is held.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/key_codes.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/driving_controls.h"
#include "profile/player_prefs_handler.h"
#include "first_level_scene.h"

namespace play::test {
namespace {

class HeldControls : public FirstLevelScene {
 protected:
  void SetUp() override {
    FirstLevelScene::SetUp();
    if (HasFatalFailure()) return;
    // The countdown hands over the controls at 5.19 s.
    engine.runFrames(60);
    EXPECT_FALSE(controls->activeInHierarchy()) << "hidden during the countdown";
    ASSERT_TRUE(sl::test::runUntilShown(engine, *controls, 10)) << "the countdown never showed the driving controls";
    player = engine.findWithTag("Player");
    ASSERT_NE(player, nullptr);
  }
  // The window point at the middle of a control (the window is the 1280 x 720 reference).
  sl::Vec2 middleOf(const char* path) {
    sl::Object* o = engine.find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    const sl::Vec2 c = sl::ui::layoutRectOf(*o).center();
    return {c.x, ui.screenSize().y - c.y};
  }
  void fingers(std::vector<sl::ui::PointerContact> contacts) { ui.setPointer({std::move(contacts), false}); }
  // How far the player went along its own forward axis during `seconds`.
  float forwardTravel(double seconds) {
    const sl::Vec3 from = player->transform().position();
    const sl::Vec3 ahead = player->transform().forward();
    engine.runFrames(static_cast<int>(seconds * 60));
    const sl::Vec3 d = player->transform().position() - from;
    return d.x * ahead.x + d.y * ahead.y + d.z * ahead.z;
  }

  sl::Object* player = nullptr;
};

TEST_F(HeldControls, HoldingTheGasButtonDrivesThePlayerForward) {
  auto* model = controls->getComponent<sl::vehicle::DrivingControls>();
  ASSERT_NE(model, nullptr);
  const float idle = forwardTravel(1.0);
  fingers({{1, middleOf("DrivingCanvas/Controls/Pad/Gas"), true}});
  const float driven = forwardTravel(2.0);
  EXPECT_TRUE(model->gas);
  EXPECT_GT(driven, 3.0f) << "idle travel " << idle;
  EXPECT_GT(driven, idle + 3.0f);
  fingers({{1, middleOf("DrivingCanvas/Controls/Pad/Gas"), false}});
  engine.runFrames(1);
  EXPECT_FALSE(model->gas) << "lifting the finger lets go of the gas";
}

TEST_F(HeldControls, TheNitroButtonHoldsTheNitroKeyWhileHeld) {
  const char* nos = "Canvas/HUD/NosButton";
  engine.find(nos)->setActive(true);  // shown as a nitro pickup shows it
  auto* handler = engine.find(nos)->findComponentByTypeName("NosHandler");
  ASSERT_NE(handler, nullptr);
  auto isNosAvailable = [&] { return handler->typeInfo()->field("isNosAvailable")->write(handler).get<bool>(); };
  auto* model = controls->getComponent<sl::vehicle::DrivingControls>();

  // Gas with one finger, nitro with another.
  fingers({{1, middleOf("DrivingCanvas/Controls/Pad/Gas"), true}, {2, middleOf(nos), true}});
  engine.runFrames(3);
  EXPECT_TRUE(sl::Input::touchKey(sl::keys::N));
  EXPECT_TRUE(isNosAvailable());
  EXPECT_TRUE(model->gas);
  engine.runFrames(20);
  EXPECT_TRUE(sl::Input::touchKey(sl::keys::N)) << "still held";

  fingers({{1, middleOf("DrivingCanvas/Controls/Pad/Gas"), true}, {2, middleOf(nos), false}});
  engine.runFrames(2);
  EXPECT_FALSE(sl::Input::touchKey(sl::keys::N));
  EXPECT_FALSE(isNosAvailable());
  EXPECT_TRUE(model->gas) << "the other finger still holds the gas";
}

}  // namespace
}  // namespace play::test
