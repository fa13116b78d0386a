// The rails along the decks hold: a car driven at speed and then steered
// full left on a deck of the shipped content, high over the fail volume,
// runs into the left rail and stays on the deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "autopilot_run.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/vehicle/vehicle_controller.h"
#include "play/game_controller.h"

namespace play::test {
namespace {

// Full throttle; straight for `straightSteps` physics steps, then full left.
class FullLeft : public sl::DrivingInputSource {
 public:
  explicit FullLeft(int straightSteps) : straight_(straightSteps) {}
  void read(sl::DrivingInput& in) override {
    in = {};
    in.throttle = 1;
    in.steer = steps_++ < straight_ ? 0.0f : -1.0f;
  }

 private:
  int straight_;
  int steps_ = 0;
};

// The first level of an environment whose course starts on a straight
// 16 m deck (rails 8 m either side of the line): Destruction's street among
// the towers, 40 m over the paving, and Sky Track's deck among the clouds.
class Rails : public GamePlayRun, public ::testing::WithParamInterface<int> {};

TEST_P(Rails, ACarSteeredFullLeftAtSpeedStaysOnTheDeck) {
  start(GetParam(), 0, 0);
  sl::Object* controls = engine.find("DrivingCanvas/Controls");
  ASSERT_NE(controls, nullptr);
  ASSERT_TRUE(sl::test::runUntilShown(engine, *controls, 10));
  sl::Object* car = engine.findWithTag("Player");
  ASSERT_NE(car, nullptr);
  auto* vehicle = car->getComponent<sl::VehicleController>();
  ASSERT_NE(vehicle, nullptr);
  const float deckY = car->transform().position().y;

  FullLeft driver(60 * 3);  // three seconds straight, over 50 km/h
  sl::DrivingInputSource* before = sl::VehicleController::inputSource();
  sl::VehicleController::setInputSource(&driver);
  float lowest = std::numeric_limits<float>::max(), leftmost = 0, fastest = 0;
  for (int i = 0; i < 60 * 6; ++i) {
    engine.runFrames(1);
    const sl::Vec3 p = car->transform().position();
    lowest = std::min(lowest, p.y);
    leftmost = std::min(leftmost, p.x);
    fastest = std::max(fastest, vehicle->forwardSpeedKmh());
  }
  sl::VehicleController::setInputSource(before);

  EXPECT_GT(fastest, 50.0f) << "the car never got up to speed";
  EXPECT_LT(leftmost, -5.0f) << "the car never reached the left edge";
  EXPECT_GT(leftmost, -8.0f) << "the car went past the rail";
  EXPECT_GT(lowest, deckY - 1.0f) << "the car left the deck";
  ASSERT_NE(GameController::Instance(), nullptr);
  EXPECT_EQ(GameController::Instance()->heartImage, 3) << "the car fell into the fail volume";
  for (const auto& l : sl::Log::lines()) EXPECT_EQ(l.text.rfind("position Count", 0), std::string::npos) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Environments, Rails, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("Destruction") : std::string("SkyTrack");
                         });

}  // namespace
}  // namespace play::test
