/*
 * Works out a wanted rate and loudness for four held voices from each car reading, eases the
 * current values towards them and sends them to the platform. The voices start on the first frame
 * that has a reading, not in onEnable, and their ids are kept until onDisable stops them. The
 * landing thump is a one-shot effect, driven by this class's own LandingWatch.
 */
#include "effects/car_sounds.h"

#include <algorithm>
#include <cmath>

#include "effects/platform_port.h"

namespace effects {

namespace {
// Eases `value` towards `target`, closing `rate` of the gap per second.
void ease(float& value, float target, float rate, float dt) {
  // The clamp stops a long frame from overshooting: at rate 10, a 0.02 s frame closes a fifth of
  // the gap and 0.1 s or more lands on the target.
  value += (target - value) * std::clamp(rate * dt, 0.0f, 1.0f);
}
}  // namespace

void CarSounds::startVoices() {
  // onFrame calls this every frame; the flag, not the ids, marks the voices as started, since an
  // id may be 0 when there is no voice.
  if (started_) return;
  started_ = true;
  engine_ = platform().startVoice(engineSound);
  squeal_ = platform().startVoice(squealSound);
  wind_ = platform().startVoice(windSound);
  nitro_ = platform().startVoice(nitroSound);
}

void CarSounds::stopVoices() {
  // Goes through pointers so that the members themselves are set back to 0.
  for (int* id : {&engine_, &squeal_, &wind_, &nitro_}) {
    platform().stopVoice(*id);
    *id = 0;
  }
  // Lets the next onFrame start the voices again once the car is enabled; with the gains at 0 they
  // fade in.
  started_ = false;
  engineGain = squeal = windLevel = nitroLevel = 0;
}

// Starts the pitch at idle, so it does not sweep up from an old or zero rate.
void CarSounds::onEnable() { engineRate = idleRate; }
void CarSounds::onDisable() { stopVoices(); }

void CarSounds::onFrame() {
  if (!platform().readCar(object(), car_)) return;
  startVoices();
  speedKmh = car_.speedKmh;
  const sl::Time& time = sl::gameTime();
  // Eased over real time, so a pause fades the car out instead of freezing it.
  const float dt = time.unscaledDelta;
  const bool paused = time.scale < 0.05f;
  const bool quiet = paused || car_.wrecked;

  // The limit of 1.2 lets the revs climb a little past topSpeed, up to 156 km/h with the default
  // of 130.
  const float speed = std::clamp(car_.speedKmh / std::max(1.0f, topSpeed), 0.0f, 1.2f);
  const float throttle = std::fabs(car_.throttle);
  const bool inAir = car_.wheelsDown() == 0;
  // Off the ground the wheels spin free: the revs follow the throttle alone.
  float wantRate = idleRate + (topRate - idleRate) * std::pow(speed, 0.85f) + throttleRate * throttle;
  // Taken as a maximum, so leaving the ground can raise the pitch but not lower it; full throttle
  // asks for topRate at any speed.
  if (inAir) wantRate = std::max(wantRate, idleRate + (topRate - idleRate) * throttle);
  // Slow motion lowers every pitch a little.
  wantRate *= 0.6f + 0.4f * std::sqrt(std::clamp(time.scale, 0.0f, 1.0f));
  // Full throttle at topSpeed gives 0.3 + 0.35 + 0.2 = 0.85 with the defaults.
  const float wantEngine = quiet ? 0 : std::min(1.0f, idleGain + throttleGain * throttle + speedGain * speed);

  float wantSqueal = 0;
  // The worst skidding wheel sets the squeal; the wheels are not added up.
  if (!inAir && !quiet)
    for (const WheelReading& w : car_.wheels) wantSqueal = std::max(wantSqueal, skidAmount(w, car_, skid_));
  // With the defaults, 80 km/h gives 0.5, which the air factor below raises to 0.7.
  const float wind = std::clamp((car_.speedKmh - windStart) / std::max(1.0f, topSpeed - windStart), 0.0f, 1.0f);
  const float wantWind = paused ? 0 : windGain * std::min(1.0f, wind * (inAir ? 1.4f : 1.0f));
  const float wantNitro = quiet || !car_.nitro ? 0 : nitroGain;

  ease(engineRate, wantRate, easing, dt);
  ease(engineGain, wantEngine, easing, dt);
  // A squeal starts at once and dies away quickly.
  squeal = wantSqueal * squealGain > squeal ? wantSqueal * squealGain : squeal;
  // The line above has already lifted squeal to at least the target, so this step can only lower
  // it.
  ease(squeal, wantSqueal * squealGain, easing * 1.5f, dt);
  ease(windLevel, wantWind, easing * 0.3f, dt);
  ease(nitroLevel, wantNitro, easing, dt);

  platform().setVoice(engine_, engineRate, engineGain);
  // The pitch follows the skid directly while the loudness is eased, so a dying squeal falls back
  // to its base pitch first.
  platform().setVoice(squeal_, 0.9f + 0.25f * wantSqueal, squeal);
  platform().setVoice(wind_, 0.8f + 0.5f * wind, windLevel);
  platform().setVoice(nitro_, 0.9f + 0.3f * speed, nitroLevel);

  // The watch gets the game's frame time, not the real time used for easing. It is stepped before
  // the conditions are tested, so flights are followed even while the thump is held back.
  if (auto fall = landing_.step(car_, time.frameDelta); fall && *fall >= softLanding && !quiet)
    platform().playEffect(landingSound, std::clamp(*fall / 10.0f, 0.3f, 1.0f));
}

void CarSounds::describe(sl::TypeBuilder<CarSounds>& t) {
  using C = CarSounds;
  // The fields from speedKmh on are working values that onFrame rewrites, not settings.
  t.field("engineSound", &C::engineSound)
      .field("squealSound", &C::squealSound)
      .field("windSound", &C::windSound)
      .field("nitroSound", &C::nitroSound)
      .field("landingSound", &C::landingSound)
      .field("idleRate", &C::idleRate)
      .field("topRate", &C::topRate)
      .field("topSpeed", &C::topSpeed)
      .field("throttleRate", &C::throttleRate)
      .field("idleGain", &C::idleGain)
      .field("throttleGain", &C::throttleGain)
      .field("speedGain", &C::speedGain)
      .field("squealGain", &C::squealGain)
      .field("windGain", &C::windGain)
      .field("windStart", &C::windStart)
      .field("nitroGain", &C::nitroGain)
      .field("softLanding", &C::softLanding)
      .field("easing", &C::easing)
      .field("speedKmh", &C::speedKmh)
      .field("engineRate", &C::engineRate)
      .field("engineGain", &C::engineGain)
      .field("squeal", &C::squeal)
      .field("windLevel", &C::windLevel)
      .field("nitroLevel", &C::nitroLevel);
}

}  // namespace effects
