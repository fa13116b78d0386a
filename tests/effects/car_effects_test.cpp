/*
 * Drives a simulated car over flat ground and checks which particles, tyre marks and camera shakes
 * come out of each manoeuvre. The tests set the controls or drop the car, step the engine in
 * frames of 1/60 s and then read the counts from the components. Momentary values such as the skid
 * have to be read during the manoeuvre, while the marks add up and can be counted afterwards. The
 * last part installs a port that records effect copies and shakes, and hands trigger contacts
 * straight to CarEffects.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "car_fixture.h"
#include "effects/engine_platform.h"
#include "platform/render/quality.h"

namespace effects {
namespace {

using test::CarOnGround;

TEST_F(CarOnGround, StraightDrivingRaisesDustButLeavesNoMarks) {
  // This second lets the car settle on its wheels after it is created above the ground. The zero
  // landings at the end show that settling does not count as one.
  seconds(1);
  speedUpTo(90);
  seconds(1);
  EXPECT_GT(vc->speed(), 85.0f);
  EXPECT_EQ(marks(), 0u);
  EXPECT_EQ(maxSkid(), 0.0f);
  EXPECT_EQ(particles("Smoke"), 0u);
  EXPECT_GT(particles("Dust"), 20u) << "four rolling wheels throw up dust";
  EXPECT_EQ(fx->landings, 0);
}

TEST_F(CarOnGround, AHardBrakeLeavesMarksAndSmoke) {
  seconds(1);
  speedUpTo(90);
  // speedUpTo leaves the throttle fully open, so the controls are cleared before braking.
  vc->input = {};
  vc->input.brake = 1;
  seconds(0.3);
  EXPECT_GT(maxSkid(), 0.0f);
  seconds(1.5);
  EXPECT_GT(marks(), 20u) << "four strips along the braking distance";
  EXPECT_GT(particles("Smoke"), 20u);
  // Standing still: the marks stay, no more are laid.
  seconds(3);
  EXPECT_LT(vc->speed(), 2.0f);
  EXPECT_EQ(maxSkid(), 0.0f);
  // The marks of the fixture take 30 s to fade, so none of them disappears during these few
  // seconds and equal counts mean that nothing was added.
  const std::size_t laid = marks();
  seconds(1);
  EXPECT_EQ(marks(), laid);
}

TEST_F(CarOnGround, AHardTurnAtSpeedLeavesMarks) {
  seconds(1);
  speedUpTo(100);
  // The throttle stays open from speedUpTo, so the car turns under power.
  vc->input.steer = 1;
  seconds(1.5);
  EXPECT_GT(maxSkid(), 0.0f);
  EXPECT_GT(marks(), 10u);
}

TEST_F(CarOnGround, MarksFadeAwayAndFollowTheParticleDensity) {
  auto* gm = car->find("Fx/Marks")->getComponent<sl::GroundMarks>();
  gm->fadeSeconds = 1;
  gm->maxSegments = 40;
  // A segment needs two marks on the same strip, so 100 marks make 99 segments before the cap of
  // 40 cuts them.
  for (int i = 0; i < 100; ++i) gm->mark(0, {0, 0, i * 0.5f}, {0, 1, 0}, {1, 0, 0});
  EXPECT_EQ(gm->segmentCount(), 40u) << "the oldest go past the cap";
  gm->age(0.1f, 0.5f);
  EXPECT_EQ(gm->segmentCount(), 20u) << "half the particle density, half the marks";
  // The ages add up: 0.1 + 1.0 s is past the fade time of 1 s.
  gm->age(1.0f, 0.5f);
  EXPECT_EQ(gm->segmentCount(), 0u) << "faded";
  // A lifted strip starts afresh: no segment joins the two stretches.
  gm->mark(1, {0, 0, 0}, {0, 1, 0}, {1, 0, 0});
  gm->mark(1, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
  // Without the lift, the marks at z = 1 and z = 3 would be joined and the count would be 3. Each
  // of the two remaining segments is a quad, hence four triangles below.
  gm->liftStrip(1);
  gm->mark(1, {0, 0, 3}, {0, 1, 0}, {1, 0, 0});
  gm->mark(1, {0, 0, 4}, {0, 1, 0}, {1, 0, 0});
  EXPECT_EQ(gm->segmentCount(), 2u);
  sl::MeshData md;
  gm->buildMesh(md);
  EXPECT_EQ(md.triangleCount(), 4u);
  for (const auto& v : md.vertices) EXPECT_NEAR(v.position.y, gm->lift, 1e-5f) << "laid just above the ground";
}

// Drops the car from `height` metres above where it rests and lets it settle.
void drop(CarOnGround& t, float height) {
  // The height is measured from the resting position, so the car has to settle before its position
  // is read.
  t.seconds(1);
  sl::Vec3 p = t.car->transform().position();
  t.vc->placeAt(p + sl::Vec3{0, height, 0}, sl::Quat::identity());
}

TEST_F(CarOnGround, AHardLandingThrowsSparksAndShakesTheCameraBriefly) {
  drop(*this, 5);
  bool shook = false;
  // The shake is short, so the loop goes frame by frame, for 1.5 s at most, and stops on the first
  // frame that shows it. At 9.8 m/s² a fall of 5 m ends at about 9.9 m/s, above the 8 expected
  // below.
  for (int i = 0; i < 90 && !shook; ++i) {
    seconds(1.0 / 60);
    shook = shake->strength > 0;
  }
  ASSERT_TRUE(shook);
  EXPECT_EQ(fx->hardLandings, 1);
  EXPECT_GT(fx->lastLanding, 8.0f) << "about sqrt(2 g h) down";
  EXPECT_GT(particles("Puff"), 10u);
  EXPECT_GT(particles("Sparks"), 10u);
  const sl::Vec3 at = camera->transform().position();
  seconds(0.1);
  EXPECT_GT(camera->shakeOffset.length() + camera->shakeTurn.length(), 0.0f);
  EXPECT_EQ(camera->transform().position(), at) << "only the drawn view moves";
  EXPECT_NE(camera->view().position, at);
  seconds(1.0);
  EXPECT_EQ(shake->strength, 0.0f) << "briefly";
  EXPECT_EQ(camera->shakeOffset, sl::Vec3{});
  EXPECT_EQ(camera->view().position, at);
}

TEST_F(CarOnGround, ASoftLandingPuffsWithoutSparksOrShake) {
  // A fall of 1.2 m ends near 4.8 m/s: enough for a landing, too slow for a hard one.
  drop(*this, 1.2f);
  seconds(1.5);
  EXPECT_EQ(fx->landings, 1);
  EXPECT_EQ(fx->hardLandings, 0);
  EXPECT_GT(fx->lastLanding, 3.0f);
  EXPECT_LT(fx->lastLanding, 7.0f);
  EXPECT_EQ(particles("Sparks"), 0u);
  EXPECT_EQ(shake->strength, 0.0f);
}

TEST_F(CarOnGround, BurstsFollowTheQualityLevelsParticleDensity) {
  sl::QualityLevels& q = sl::QualityLevels::global();
  // The quality levels are global, so the current one is kept and put back for the tests that
  // follow.
  const int was = q.current();
  auto& sparks = emitter("Sparks");
  q.set(0);
  sparks.emit(100);
  const std::size_t low = sparks.sim().count();
  sparks.clear();
  q.set(2);
  sparks.emit(100);
  const std::size_t high = sparks.sim().count();
  q.set(was);
  EXPECT_EQ(high, 100u);
  EXPECT_EQ(low, static_cast<std::size_t>(std::lround(100 * q.level(0).particleDensity)));
  EXPECT_LT(low, high);
}

}  // namespace
}  // namespace effects

namespace effects {
namespace {

// The engine's port, with the copies of effect templates and the shakes recorded.
struct RecordingSpawns : EnginePlatform {
  struct Spawn {
    std::string what;
    sl::Vec3 at;
    float lifetime;
  };
  std::vector<Spawn> spawns;
  std::vector<float> shakes;
  void spawn(const sl::TemplateRef& effect, sl::Vec3 at, sl::Quat, float lifetime) override {
    spawns.push_back({effect.path, at, lifetime});
  }
  void shakeCamera(float amount, float seconds) override { shakes.push_back(amount); }
};

struct Bursts : test::CarOnGround {
  RecordingSpawns port;
  void SetUp() override {
    // The port goes in before the car exists and comes out after the engine is gone, so the
    // components meet the recording port for their whole life.
    Platform::install(&port);
    CarOnGround::SetUp();
    fx->coinBurst = sl::TemplateRef{"fx/coin_burst"};
    fx->blast = sl::TemplateRef{"fx/blast"};
  }
  void TearDown() override {
    CarOnGround::TearDown();
    Platform::install(nullptr);
  }
  // The object has no collider; the tests pass it to triggerEntered themselves.
  sl::Object* thing(const char* name, const char* tag, sl::Vec3 at) {
    sl::Object* o = engine->createObject(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    return o;
  }
};

TEST_F(Bursts, ACoinBurstsWhereItWasTakenOnceAndAnExplosionPointBlastsOnceAfterTheDelay) {
  sl::Object* coin = thing("Coin01", "Coin", {2, 0, 30});
  fx->triggerEntered(*coin);
  fx->triggerEntered(*coin);  // a second collider of the car on the same coin
  ASSERT_EQ(port.spawns.size(), 1u);
  EXPECT_EQ(port.spawns[0].what, "fx/coin_burst");
  // The coin stands at y = 0, so the burst is placed 1.2 above its origin, whereas the blast
  // appears exactly at its point.
  EXPECT_EQ(port.spawns[0].at, (sl::Vec3{2, 1.2f, 30})) << "at the coin's disc";
  EXPECT_GT(port.spawns[0].lifetime, 0.5f) << "it removes itself";
  fx->triggerEntered(*thing("Checkpoint01", "Respawn", {0, 0, 40}));
  EXPECT_EQ(port.spawns.size(), 1u) << "other things burst nothing";

  sl::Object* point = thing("ExplosionPoint", "Explosion", {0, 0, 120});
  fx->triggerEntered(*point);
  fx->triggerEntered(*point);
  seconds(fx->blastDelay * 0.5);
  EXPECT_EQ(port.spawns.size(), 1u) << "the car blows up a moment after the contact";
  // With the half delay before it this makes 1.5 delays since the contact, so the blast is due
  // within this stretch.
  seconds(fx->blastDelay);
  ASSERT_EQ(port.spawns.size(), 2u) << "once";
  EXPECT_EQ(port.spawns[1].what, "fx/blast");
  EXPECT_EQ(port.spawns[1].at, (sl::Vec3{0, 0, 120}));
  ASSERT_EQ(port.shakes.size(), 1u);
  EXPECT_GT(port.shakes[0], 0.5f) << "a big shake";
  fx->triggerEntered(*point);
  seconds(1);
  EXPECT_EQ(port.spawns.size(), 2u);
}

}  // namespace
}  // namespace effects
