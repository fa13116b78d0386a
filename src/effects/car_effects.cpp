/*
 * Turns each frame's car reading into particles, tyre marks, camera shakes and spawned bursts, all
 * through platform(). onFrame fills car_, goes through the wheels and then feeds landing_, which
 * hands a touch-down to landed. Trigger contacts arrive separately: a coin bursts at once, while
 * an explosion only stores its place and Blast follows after a delay. Fractions of particles are
 * carried per wheel from frame to frame, so low rates still emit at high frame rates.
 */
#include "effects/car_effects.h"

#include <algorithm>
#include <cmath>

#include "effects/platform_port.h"

namespace effects {

namespace {
// Whole particles due from a running debt.
int take(float& debt) {
  // The cast drops the fraction, which stays in the debt for a later frame: at 0.75 particles a
  // frame, four calls return 0, 1, 1, 1.
  const int n = static_cast<int>(debt);
  debt -= static_cast<float>(n);
  return n;
}
// Particles leave the ground upwards and back from the car.
sl::Quat upAndBack(sl::Vec3 forward) {
  // With a level forward this already has length 1 (0.8 and 0.6); on a slope it does not, which is
  // why it is normalised below.
  sl::Vec3 dir = sl::Vec3{0, 1, 0} * 0.8f - forward * 0.6f;
  return sl::Quat::lookRotation(dir.normalized(), forward);
}
}  // namespace

void CarEffects::onFrame() {
  if (!platform().readCar(object(), car_)) return;
  const float dt = sl::gameTime().frameDelta;
  const std::size_t n = car_.wheels.size();
  // Skids start from zero each frame, but the debts are only resized: clearing them would lose the
  // fractions still owed.
  skids.assign(n, 0);
  dustDebt_.resize(n, 0);
  smokeDebt_.resize(n, 0);
  const float speed = car_.velocity.length();
  for (std::size_t i = 0; i < n; ++i) {
    const WheelReading& w = car_.wheels[i];
    const int strip = static_cast<int>(i);
    // A wrecked car counts as not skidding, so its wheels take the branch that lifts the marks.
    const float amount = car_.wrecked ? 0 : skidAmount(w, car_, skid);
    skids[i] = amount;
    if (amount > 0) {
      // Even a faint skid marks clearly: an amount of 0.25 gives strength 0.7, a full skid 1.0.
      if (sl::Object* m = marks.get()) platform().markGround(*m, strip, w.point, w.normal, w.side, 0.6f + 0.4f * amount);
      smokeDebt_[i] += smokePerSecond * amount * dt;
      if (sl::Object* s = smoke.get())
        platform().emitParticles(*s, w.point + w.normal * 0.25f, upAndBack(car_.forward), take(smokeDebt_[i]));
    } else if (sl::Object* m = marks.get()) {
      platform().liftMark(*m, strip);
    }
    if (w.contact && speed > dustStartSpeed && !car_.wrecked) {
      // With the defaults, 17 m/s gives 0.5, so 15 particles a second per wheel. The lower limit
      // on the divisor keeps it positive when both speeds are set equal.
      const float k = std::clamp((speed - dustStartSpeed) / std::max(0.1f, dustFullSpeed - dustStartSpeed), 0.0f, 1.0f);
      dustDebt_[i] += dustPerSecond * k * dt;
      if (sl::Object* d = dust.get())
        platform().emitParticles(*d, w.point + w.normal * 0.1f, upAndBack(car_.forward), take(dustDebt_[i]));
    }
  }
  // Fed on each frame that has a reading, because the watch adds up air time from the frames it is
  // given.
  if (auto fall = landing_.step(car_, dt)) landed(car_, *fall);
}

void CarEffects::landed(const CarReading& car, float fall) {
  // Recorded even for a soft touch-down, which is not counted in landings.
  lastLanding = fall;
  if (fall < softLanding) return;
  ++landings;
  // Where the car came down: the middle of the wheels that touch.
  sl::Vec3 at{}, normal{};
  int down = 0;
  for (const WheelReading& w : car.wheels)
    if (w.contact) {
      at += w.point;
      normal += w.normal;
      ++down;
    }
  // Guards the division below; the watch itself reports a landing only with a wheel down.
  if (down == 0) return;
  at = at / static_cast<float>(down);
  normal = normal.normalized();
  // With the defaults, a fall of 3 m/s gives 0.43 and a puff of 11 particles; from 10.5 m/s the
  // factor stays at 1.5, which gives 39.
  const float hard = std::clamp(fall / hardLanding, 0.3f, 1.5f);
  const sl::Quat up = sl::Quat::lookRotation(normal, car.forward);
  if (sl::Object* p = landingPuff.get())
    platform().emitParticles(*p, at + normal * 0.2f, up, static_cast<int>(std::lround(puffParticles * hard)));
  if (fall >= hardLanding) {
    ++hardLandings;
    if (sl::Object* s = sparks.get()) platform().emitParticles(*s, at + normal * 0.1f, up, sparkParticles);
    // The strength is 0.3 at hardLanding and, with the defaults, reaches its cap of 1 at 17 m/s.
    platform().shakeCamera(std::min(1.0f, 0.3f + (fall - hardLanding) * shakePerMs), 0.45f);
  }
}

void CarEffects::onTriggerEnter(sl::Collider& other) {
  if (sl::Object* o = platform().colliderObject(other)) triggerEntered(*o);
}

void CarEffects::triggerEntered(sl::Object& other) {
  const std::string& tag = other.tag();
  if (tag == "Coin") {
    // The coin is gone at the end of this frame; its burst stays where it
    // was. (A car touching one coin with two colliders bursts it once.)
    if (lastCoin_.get() == &other) return;
    lastCoin_.reset(&other);
    platform().spawn(coinBurst, other.transform().position() + sl::Vec3{0, 1.2f, 0}, sl::Quat::identity(), 1.5f);
  } else if (tag == "Explosion" && !blasted_) {
    blasted_ = true;  // the car blows up once
    // Copied now, so Blast does not need the other object to exist after the delay.
    blastAt_ = other.transform().position();
    invoke("Blast", blastDelay);
  }
}

void CarEffects::Blast() {
  platform().spawn(blast, blastAt_, sl::Quat::identity(), 6.0f);
  platform().shakeCamera(blastShake, 0.9f);
}

void CarEffects::describe(sl::TypeBuilder<CarEffects>& t) {
  using C = CarEffects;
  t.field("dust", &C::dust)
      .field("smoke", &C::smoke)
      .field("landingPuff", &C::landingPuff)
      .field("sparks", &C::sparks)
      .field("marks", &C::marks)
      .field("coinBurst", &C::coinBurst)
      .field("blast", &C::blast)
      .field("blastDelay", &C::blastDelay)
      .field("dustPerSecond", &C::dustPerSecond)
      .field("dustStartSpeed", &C::dustStartSpeed)
      .field("dustFullSpeed", &C::dustFullSpeed)
      .field("smokePerSecond", &C::smokePerSecond)
      .field("puffParticles", &C::puffParticles)
      .field("sparkParticles", &C::sparkParticles)
      .field("softLanding", &C::softLanding)
      .field("hardLanding", &C::hardLanding)
      .field("shakePerMs", &C::shakePerMs)
      .field("blastShake", &C::blastShake)
      .field("lastLanding", &C::lastLanding)
      .field("landings", &C::landings)
      .field("hardLandings", &C::hardLandings)
      .op("Blast", &C::Blast);
}

}  // namespace effects
