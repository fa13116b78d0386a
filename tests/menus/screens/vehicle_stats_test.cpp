// The showroom's bars from a vehicle's handling values.
#include "menus/vehicle_stats.h"

#include <gtest/gtest.h>

#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_types.h"

namespace menus::test {
namespace {

VehicleHandling base() { return {1200, 3200, 126, 10.5f, 0.09f, 9}; }

// Each bar answers its own handling values, the right way round, and only
// those: a change that should not move a bar leaves it as it was.
TEST(VehicleBars, EachBarFollowsItsHandlingValuesTheRightWay) {
  const VehicleBars b = barsFor(base());
  for (float v : {b.speed, b.acceleration, b.handling}) {
    EXPECT_GT(v, 0.1f);
    EXPECT_LT(v, 0.9f);
  }
  struct Case {
    const char* what;
    void (*change)(VehicleHandling&);
    int speed, acceleration, handling;  // +1 rises, -1 falls, 0 stays
  };
  const Case cases[] = {
      {"higher top speed", [](VehicleHandling& h) { h.maxSpeed = 140; }, +1, 0, 0},
      {"stronger engine", [](VehicleHandling& h) { h.engineForce = 4500; }, 0, +1, 0},
      {"heavier chassis", [](VehicleHandling& h) { h.mass = 1900; }, 0, -1, 0},
      {"more tyre grip", [](VehicleHandling& h) { h.frictionSlip = 12.5f; }, 0, 0, +1},
      {"slides that settle sooner", [](VehicleHandling& h) { h.gripRelaxation = 0.06f; }, 0, 0, +1},
      {"less steering at speed", [](VehicleHandling& h) { h.highSpeedSteerAngle = 6; }, 0, 0, -1},
  };
  auto dir = [](float after, float before) { return after > before + 1e-6f ? 1 : after < before - 1e-6f ? -1 : 0; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VehicleHandling h = base();
    c.change(h);
    const VehicleBars a = barsFor(h);
    EXPECT_EQ(dir(a.speed, b.speed), c.speed);
    EXPECT_EQ(dir(a.acceleration, b.acceleration), c.acceleration);
    EXPECT_EQ(dir(a.handling, b.handling), c.handling);
  }
}

TEST(VehicleBars, StayWithinEmptyAndFullForAnyValues) {
  const VehicleHandling extremes[] = {
      {0, 0, 0, 0, 0, 0}, {100, 1e6f, 1000, 100, 0.001f, 90}, {1e5f, 1, 10, 1, 5, -10}, {-5, -5, -5, -5, -5, -5}};
  for (const VehicleHandling& h : extremes) {
    const VehicleBars b = barsFor(h);
    for (float v : {b.speed, b.acceleration, b.handling}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
  }
  EXPECT_FLOAT_EQ(barsFor({100, 1e6f, 1000, 100, 0.001f, 90}).overall(), 1.0f);
  EXPECT_FLOAT_EQ(barsFor({0, 0, 0, 0, 5, 0}).overall(), 0.0f) << "no mass: no acceleration";
}

// A template's values are read from its components; what it leaves out is the
// car controller's own initial value; a template that is no vehicle is refused.
TEST(VehicleHandlingOf, ReadsTheTemplateAndTakesTheControllersInitialValuesForTheRest) {
  sl::registerVehicleTypes();
  const sl::Json car = sl::Json::parse(R"({"name": "Car", "components": [
      {"type": "RigidBody", "mass": 900},
      {"type": "BoxCollider", "size": [2, 1, 4]},
      {"type": "VehicleController", "engineForce": 4000, "maxSpeed": 135, "frictionSlip": 12}]})");
  std::string why;
  auto h = handlingOf(car, &why);
  ASSERT_TRUE(h) << why;
  EXPECT_FLOAT_EQ(h->mass, 900);
  EXPECT_FLOAT_EQ(h->engineForce, 4000);
  EXPECT_FLOAT_EQ(h->maxSpeed, 135);
  EXPECT_FLOAT_EQ(h->frictionSlip, 12);
  const sl::VehicleController initial;
  EXPECT_FLOAT_EQ(h->gripRelaxation, initial.gripRelaxation);
  EXPECT_FLOAT_EQ(h->highSpeedSteerAngle, initial.highSpeedSteerAngle);

  const char* notVehicles[][2] = {
      {R"({"name": "Crate", "components": [{"type": "RigidBody", "mass": 40}]})", "no VehicleController"},
      {R"({"name": "Ghost", "components": [{"type": "VehicleController"}]})", "no RigidBody"},
      {R"([1, 2])", "not an object"}};
  for (const auto& c : notVehicles) {
    why.clear();
    EXPECT_FALSE(handlingOf(sl::Json::parse(c[0]), &why));
    EXPECT_EQ(why, c[1]);
  }
}

}  // namespace
}  // namespace menus::test
