/*
 * Checks two calculations on plain readings of the car, with no engine or physics: how much a
 * wheel skids, and when a flight ends in a landing. The readings are filled in by hand, so each
 * case changes just the values it is about. LandingWatch keeps state between steps, so the order
 * of its calls is part of the test.
 */
#include "effects/car_reading.h"

#include <gtest/gtest.h>

namespace effects {
namespace {

WheelReading rolling(float rollSpeed, float sideSlip = 0) {
  WheelReading w;
  w.contact = true;
  w.rollSpeed = rollSpeed;
  w.sideSlip = sideSlip;
  return w;
}

TEST(SkidAmount, SlidesOnlyWhenTheTyreDoes) {
  CarReading car;
  struct Case {
    const char* what;
    WheelReading wheel;
    float brake;
    bool skids;
  };
  // Slips sideways far enough to skid on the ground, and its case brakes fully too; only the
  // missing contact keeps it at zero.
  WheelReading air = rolling(20, 6);
  air.contact = false;
  WheelReading handbrake = rolling(12);
  // The brake is set on the wheel alone; the car's own brake stays 0 in this case.
  handbrake.brake = 6000;
  // A slip of 0.8 is below the 1.0 that passes as a gentle curve, so it is the lowered grip that
  // makes this wheel skid.
  WheelReading overGrip = rolling(12, 0.8f);
  overGrip.grip = 0.6f;
  const Case cases[] = {
      {"straight at speed", rolling(30, 0.2f), 0, false},
      {"a gentle curve", rolling(25, 1.0f), 0, false},
      {"sliding sideways", rolling(25, 3.0f), 0, true},
      {"sliding the other way", rolling(25, -3.0f), 0, true},
      {"a hard brake at speed", rolling(20), 1, true},
      {"a light brake", rolling(20), 0.3f, false},
      {"a hard brake almost stopped", rolling(2), 1, false},
      {"the handbrake at speed", handbrake, 0, true},
      {"asking more than the grip", overGrip, 0, true},
      {"in the air", air, 1, false},
  };
  for (const Case& c : cases) {
    car.brake = c.brake;
    const float a = skidAmount(c.wheel, car);
    EXPECT_EQ(a > 0, c.skids) << c.what << ": " << a;
    EXPECT_LE(a, 1.0f) << c.what;
  }
  car.brake = 0;
  EXPECT_GT(skidAmount(rolling(25, 4), car), skidAmount(rolling(25, 2), car)) << "a wider slide skids more";
}

// Puts the first wheelsDown of four wheels on the ground; a negative vy means falling.
CarReading carWith(int wheelsDown, float vy) {
  CarReading c;
  c.wheels.resize(4);
  for (int i = 0; i < wheelsDown; ++i) c.wheels[static_cast<std::size_t>(i)].contact = true;
  c.velocity = {0, vy, 10};
  return c;
}

TEST(LandingWatch, ReportsTheFallOfATouchDownAfterTimeInTheAir) {
  LandingWatch w;
  EXPECT_FALSE(w.step(carWith(4, 0), 0.1f)) << "driving is not landing";
  // A flight of 0.6 s, falling faster and faster.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(w.step(carWith(0, -1.5f * i), 0.1f));
  EXPECT_TRUE(w.airborne());
  auto fall = w.step(carWith(2, -0.5f), 0.1f);  // the suspension already took some of it
  ASSERT_TRUE(fall);
  EXPECT_FLOAT_EQ(*fall, 7.5f) << "the fastest fall of the flight";
  EXPECT_FALSE(w.step(carWith(4, 0), 0.1f)) << "once per landing";

  // A hop shorter than the minimum is not a landing.
  EXPECT_FALSE(w.step(carWith(0, -1), 0.1f));
  EXPECT_FALSE(w.step(carWith(4, 0), 0.1f));
}

}  // namespace
}  // namespace effects
