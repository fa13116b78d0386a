// Air time probe, slow-motion zones and the parachute.
#include "vehicle_fixture.h"

namespace vehicle_test {
namespace {

using Zones = VehiclePlay;

// One probe situation: the distance to the ground, whether the game is already won, and the
// airborne flag expected after one step.
struct ProbeCase {
  float groundDistance;
  bool won;
  bool inAir;
};

class AirProbe : public VehiclePlay, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(AirProbe, FixedLengthProbeMarksTheVehicleAirborne) {
  buildPlayScene();
  Object* v = engine.createObject("Car");
  v->addComponent<AirTime>();
  port.groundDistance = GetParam().groundDistance;
  state->isGameWin = GetParam().won;
  // Starting from the opposite of the expected value makes the case fail if the probe writes
  // nothing.
  state->isPlayerInAir = !GetParam().inAir;
  steps(1);
  EXPECT_EQ(state->isPlayerInAir, GetParam().inAir);
  EXPECT_FLOAT_EQ(port.probeLengths.back(), 3.8f);
}

// The first two cases lie on either side of the 3.8 probe length. The third has ground far out of
// reach, yet a won game must still read as not airborne.
INSTANTIATE_TEST_SUITE_P(Cases, AirProbe,
                         ::testing::Values(ProbeCase{3.7f, false, false}, ProbeCase{3.9f, false, true},
                                           ProbeCase{50, true, false}),
                         [](const auto& i) {
                           // The win is checked first, because the third case also has inAir false
                           // and would otherwise be named Ground, the name of the first.
                           return std::string(i.param.won ? "AfterWin" : i.param.inAir ? "NoGround" : "Ground");
                         });

TEST_F(Zones, FiftyStepsInTheAirShowOneSecondOfAirTime) {
  buildPlayScene();
  auto* label = engine.createObject("AirLabel")->addComponent<sl::ui::Text>();
  game->TimeInAir.reset(label);
  engine.createObject("Car")->addComponent<AirTime>();
  port.groundDistance = 100;
  steps(1);  // the probe marks the car airborne; the display counts from the next step
  // Fifty steps of 0.02 s make exactly the one second expected in both the label and the timer.
  steps(50);
  EXPECT_EQ(label->text, "1");
  EXPECT_FLOAT_EQ(game->levelTimer, 1.0f);
}

TEST_F(Zones, SlowMotionZoneForThePlayerOnly) {
  buildPlayScene();
  buildCar(false);
  auto* zone = engine.createObject("Zone")->addComponent<SlowMo>();
  // The crate has no player tag, so it must leave time alone.
  zone->triggerEntered(*engine.createObject("Crate"));
  EXPECT_FLOAT_EQ(engine.time().scale, 1);
  zone->triggerEntered(*car);
  EXPECT_FLOAT_EQ(engine.time().scale, 0.25f);
  // The step length shrinks with the scale, 0.25 x 0.02 = 0.005, so a real frame of 0.02 s still
  // holds one physics step.
  EXPECT_FLOAT_EQ(engine.time().stepLength, 0.005f);
  steps(1);
  EXPECT_NEAR(engine.time().frameDelta, 0.005, 1e-6);
  zone->triggerExited(*car);
  EXPECT_FLOAT_EQ(engine.time().scale, 1);
  EXPECT_FLOAT_EQ(engine.time().stepLength, 0.02f);
}

// Zones do not count who is inside: the last entry sets the scale, and any exit by the player puts
// it back to 1, even though the car is still in zone B here.
TEST_F(Zones, LeavingOneOfTwoOverlappingZonesRestoresNormalTime) {
  buildCar(false);
  auto* a = engine.createObject("A")->addComponent<SlowMo>();
  auto* b = engine.createObject("B")->addComponent<SlowMo>();
  b->slowmoValue = 0.5f;
  a->triggerEntered(*car);
  b->triggerEntered(*car);
  EXPECT_FLOAT_EQ(engine.time().scale, 0.5f);
  a->triggerExited(*car);
  EXPECT_FLOAT_EQ(engine.time().scale, 1);
}

struct ChuteCase {
  float kmh;
  bool opens;
};

class Parachute : public VehiclePlay, public ::testing::WithParamInterface<ChuteCase> {};

// The handler is checked in order: closed after the first frame, closed for a foreign tag, decided
// by speed on entry, unchanged while inside, closed on exit.
TEST_P(Parachute, OpensFromFiftyKilometresAnHourAndClosesOnLeaving) {
  buildCar(false);
  Object* chute = engine.createObject("Chute", car);
  auto* p = car->addComponent<ParachuteHandle>();
  p->parachuteAnim.reset(chute);
  // A second vehicle controller later in the scene is not the one asked.
  engine.createObject("OtherCar")->addComponent<FakeVehicleController>()->kmh = 200;
  steps(1);
  EXPECT_FALSE(chute->activeSelf());
  car->getComponent<FakeVehicleController>()->kmh = GetParam().kmh;
  // The tag has to keep this exact spelling, since it is the one the opening case relies on.
  Object* zone = tagged("Zone", "Paachute");
  // The speed is already set, so in the 50 km/h case only the tag can be what keeps the chute
  // closed.
  p->triggerEntered(*tagged("Other", "Respawn"));
  EXPECT_FALSE(chute->activeSelf());
  p->triggerEntered(*zone);
  EXPECT_EQ(chute->activeSelf(), GetParam().opens);
  car->getComponent<FakeVehicleController>()->kmh = 120;
  steps(1);
  EXPECT_EQ(chute->activeSelf(), GetParam().opens) << "speed is checked on entry only";
  p->triggerExited(*zone);
  EXPECT_FALSE(chute->activeSelf());
}

// 49 and 50 pin the limit as inclusive. The speed is cast to int for the name because a float
// would print with a decimal point, which GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Speeds, Parachute, ::testing::Values(ChuteCase{49, false}, ChuteCase{50, true}),
                         [](const auto& i) { return std::to_string(static_cast<int>(i.param.kmh)) + "kmh"; });

}  // namespace
}  // namespace vehicle_test
