#pragma once
// The sound of the player's car, on the car itself: an engine whose pitch
// climbs with the speed (and jumps ahead with the throttle, or in the air
// where the wheels spin free) and whose loudness follows the throttle; tyres
// that squeal while they skid; wind that rises with speed and in the air; a
// rush while the nitro burns; and a thump on landings. The engine, squeal,
// wind and nitro are held voices of the sound player, whose rate and gain
// are set every frame; a wrecked car, a paused game and a disabled car fall
// silent.
#include <string>

#include "effects/car_reading.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace effects {

class CarSounds : public sl::Behaviour {
 public:
  std::string engineSound = "EngineLoop";
  std::string squealSound = "TyreSqueal";
  std::string windSound = "Wind";
  std::string nitroSound = "NitroWhoosh";
  std::string landingSound = "LandingThump";

  float idleRate = 0.8f;       // engine rate standing still
  float topRate = 2.7f;        // at topSpeed
  float topSpeed = 130;        // km/h
  float throttleRate = 0.35f;  // extra rate at full throttle (revving)
  float idleGain = 0.3f;       // engine loudness at idle, off the throttle
  float throttleGain = 0.35f;  // added at full throttle
  float speedGain = 0.2f;      // added at topSpeed
  float squealGain = 0.55f;    // at a full skid
  float windGain = 0.5f;       // at topSpeed (and more in the air)
  float windStart = 30;        // km/h
  float nitroGain = 0.6f;
  float softLanding = 3.0f;    // m/s down for a thump; full thump at 10
  float easing = 10;           // share of the gap to the wanted sound closed per second

  // Read for tests and the console: the car's last speed and what the
  // voices were last asked for.
  float speedKmh = 0;
  float engineRate = 0, engineGain = 0, squeal = 0, windLevel = 0, nitroLevel = 0;

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  static void describe(sl::TypeBuilder<CarSounds>& t);

 private:
  void startVoices();
  void stopVoices();
  CarReading car_;
  LandingWatch landing_;
  SkidRule skid_;
  int engine_ = 0, squeal_ = 0, wind_ = 0, nitro_ = 0;
  bool started_ = false;
};

}  // namespace effects
