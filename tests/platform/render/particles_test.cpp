/*
 * Steps a particle simulation by hand with fixed time steps and checks counts, positions and
 * streaks against figures worked out from its settings. No renderer is involved: each test fills a
 * ParticleSettings, builds a ParticleSim from it and passes the emitter's position and rotation to
 * step or emitNow. Those that look at where particles are read them back through appendBillboards.
 * Emission and life are separate states here: a stopped sim no longer emits but counts as playing
 * until its last particle dies.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/particles.h"

namespace sl {
namespace {

TEST(ParticleSim, PlayStopAndIsPlaying) {
  ParticleSettings s;
  s.rate = 100;
  s.lifetime = 0.5f;
  ParticleSim p(s);
  EXPECT_FALSE(p.isPlaying());
  p.play();
  // 30 steps of 1/60 s make 0.5 s, so a rate of 100 gives about 50 particles; the check for more
  // than 20 leaves a wide margin.
  for (int i = 0; i < 30; ++i) p.step(1 / 60.0f, {}, Quat::identity());
  EXPECT_TRUE(p.isPlaying());
  std::size_t live = p.count();
  EXPECT_GT(live, 20u);
  // Playing again while playing does not restart or add a burst.
  p.play();
  EXPECT_EQ(p.count(), live);

  p.stop();
  EXPECT_FALSE(p.isEmitting());
  EXPECT_TRUE(p.isPlaying()) << "live particles still run out";
  // One second of steps is twice the 0.5 s lifetime, so the particles alive at stop() have run out
  // by the end.
  for (int i = 0; i < 60; ++i) p.step(1 / 60.0f, {}, Quat::identity());
  EXPECT_EQ(p.count(), 0u);
  EXPECT_FALSE(p.isPlaying());

  p.play();
  p.step(0.1f, {}, Quat::identity());
  p.stop(true);
  EXPECT_EQ(p.count(), 0u);
  EXPECT_FALSE(p.isPlaying());
}

TEST(ParticleSim, BurstsOneShotsAndQualityDensity) {
  ParticleSettings s;
  s.rate = 0;
  s.burst = 40;
  s.looping = false;
  s.duration = 0.2f;
  s.lifetime = 5;
  ParticleSim full(s), thin(s);
  full.play();
  thin.play();
  // 20 steps of 0.05 s last 1 s: past the 0.2 s duration, so emission has ended, but well within
  // the 5 s lifetime, so the burst is still there to count. The density scales the burst: 40 *
  // 0.25 = 10.
  for (int i = 0; i < 20; ++i) {
    full.step(0.05f, {}, Quat::identity(), 1.0f);
    thin.step(0.05f, {}, Quat::identity(), 0.25f);
  }
  EXPECT_EQ(full.count(), 40u);
  EXPECT_EQ(thin.count(), 10u);
  EXPECT_FALSE(full.isEmitting()) << "a one-shot ends after its duration";
}

TEST(ParticleSim, ParticlesLeaveAlongTheEmittersForward) {
  ParticleSettings s;
  s.spread = 0;
  s.speed = 10;
  s.rate = 60;
  ParticleSim p(s);
  p.play();
  Quat right = Quat::euler(0, 90, 0);  // forward becomes +x
  for (int i = 0; i < 10; ++i) p.step(1 / 60.0f, {0, 0, 0}, right);
  std::vector<Billboard> out;
  p.appendBillboards(out);
  ASSERT_FALSE(out.empty());
  for (const auto& b : out) {
    EXPECT_GE(b.position.x, 0);
    EXPECT_NEAR(b.position.z, 0, 1e-3f);
  }
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

TEST(ParticleSim, BurstsOnDemandInheritMotionAndStreak) {
  ParticleSettings s;
  s.rate = 0;
  s.spread = 0;
  s.speed = 2;
  s.lifetime = 5;
  s.stretch = 0.1f;
  s.inheritVelocity = 0.5f;
  ParticleSim p(s);
  p.emitNow(40, {}, Quat::identity(), 0.25f);
  EXPECT_EQ(p.count(), 10u) << "thinned by the density, without playing";
  EXPECT_FALSE(p.isEmitting());
  p.stop(true);
  // An emitter moving at 20 m/s along x: its particles keep half of that.
  p.step(0.1f, {0, 0, 0}, Quat::identity());
  p.step(0.1f, {2, 0, 0}, Quat::identity());
  p.emitNow(1, {2, 0, 0}, Quat::identity());
  // The emitter's speed comes from the step before emitNow: 2 m in 0.1 s. The particle starts at x
  // = 2 and moves 10 * 0.1 = 1 m in this step, which gives x = 3.
  p.step(0.1f, {4, 0, 0}, Quat::identity());
  std::vector<Billboard> out;
  p.appendBillboards(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].position.x, 3.0f, 1e-3f) << "10 m/s of the emitter's 20 for 0.1 s";
  EXPECT_NEAR(out[0].position.z, 0.2f, 1e-3f) << "and its own 2 m/s forward";
  EXPECT_NEAR(out[0].stretch.x, 1.0f, 1e-3f) << "a streak of velocity x 0.1 s";
  EXPECT_NEAR(out[0].stretch.z, 0.2f, 1e-3f);
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

TEST(ParticleSim, ARingStartsParticlesAroundTheForwardAxisAndLeavesItsMiddleClear) {
  ParticleSettings s;
  s.rate = 0;
  s.spread = 0;
  s.speed = 5;
  s.lifetime = 5;
  s.ringRadius = 2;
  ParticleSim p(s);
  const Vec3 origin{1, 2, 3};
  p.emitNow(64, origin, Quat::lookRotation({1, 0, 0}));
  p.stop();
  p.step(0.1f, origin, Quat::lookRotation({1, 0, 0}));
  std::vector<Billboard> out;
  p.appendBillboards(out);
  ASSERT_EQ(out.size(), 64u);
  // On a ring of radius 2 a point on the diagonal has both offsets at about 1.41 and counts on two
  // sides, so the four counts may add up to more than 64.
  int up = 0, down = 0, left = 0, right = 0;
  for (const Billboard& b : out) {
    const Vec3 d = b.position - origin;
    EXPECT_NEAR(d.x, 0.5f, 1e-3f) << "moving along the emitter's forward at 5 m/s";
    EXPECT_NEAR(std::sqrt(d.y * d.y + d.z * d.z), 2.0f, 1e-3f) << "on the ring, not inside it";
    up += d.y > 0.5f;
    down += d.y < -0.5f;
    left += d.z > 0.5f;
    right += d.z < -0.5f;
  }
  EXPECT_GT(std::min(std::min(up, down), std::min(left, right)), 5) << "all the way round";
}

}  // namespace
}  // namespace sl
