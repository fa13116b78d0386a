#pragma once
// The autopilot behind --autoplay: drives the player's vehicle along the
// racing line that every level template carries (an AutopilotPath on the
// level's root), at the speeds the line asks for, holding the nitro key where
// the line says so. It feeds the vehicle controller as its input source, so
// it drives through the same controls a player uses, and only while the
// driving controls are shown (not during the countdown, after a win or while
// the respawn offer is up).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/vehicle/vehicle_controller.h"

namespace sl::vehicle {
class DrivingControls;
}

namespace play {

// One point of a racing line: where, how fast (metres per second) and
// whether to hold nitro on the way to it.
struct PathPoint {
  sl::Vec3 position{};
  float speed = 20;
  bool nitro = false;
};

// The racing line of a level, in world space (level templates are copied at
// the origin). Data only.
class AutopilotPath : public sl::Component {
 public:
  std::string title;
  std::vector<PathPoint> points;
  // More than 0: the line is a tour of a world without a goal (free ride),
  // and an autoplay run ends after driving it this many seconds of game time.
  float tourSeconds = 0;
  // More than 0: the level is won by running enemies down (the arena); the
  // autopilot leaves the line to ram a living enemy ahead within this many
  // metres, and finds the line again afterwards.
  float huntDistance = 0;
  static void describe(sl::TypeBuilder<AutopilotPath>& t);
};

// How the autopilot turns a racing line into controls.
struct AutopilotTuning {
  float lookAhead = 8;            // metres ahead at rest
  float lookAheadPerSpeed = 0.4f; // more metres per metre per second
  float brakeDecel = 6;           // m/s² it plans to brake with for slower points ahead
  float speedGain = 0.3f;         // throttle per m/s below the wanted speed
  float brakeGain = 0.25f;        // brake per m/s above it
  float steerAngle = 30;          // degrees of the vehicle's steering at rest
  float highSpeedSteerAngle = 8;  // degrees at highSpeed
  float highSpeed = 120;          // km/h
  float offPathDistance = 40;     // farther than this from the line: just roll on
};

// What to do this step.
struct DriveCommand {
  float throttle = 0;
  float steer = 0;
  float brake = 0;
  bool nitro = false;
  bool offPath = false;
};

// The vehicle's state the plan needs.
struct VehicleState {
  sl::Vec3 position{};
  sl::Vec3 forward{0, 0, 1};
  sl::Vec3 right{1, 0, 0};
  float forwardSpeed = 0;  // m/s along forward
  bool grounded = true;
};

// Follows the line: `cursor` is the index of the nearest point, kept between
// calls and searched near its last value (the whole line when the vehicle is
// far from there, e.g. after a respawn).
DriveCommand planDrive(const std::vector<PathPoint>& path, int& cursor, const VehicleState& v,
                       const AutopilotTuning& tuning);

class Autopilot : public sl::Behaviour, public sl::DrivingInputSource {
 public:
  AutopilotTuning tuning;
  int nitroKey = 110;         // the key the on-screen nitro button holds
  float stuckSeconds = 2.5f;  // this long nearly still while driving: back up or flip

  ~Autopilot() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  void read(sl::DrivingInput& in) override;

  // Index of the nearest point of the line (-1 before the first step).
  int progress() const { return cursor_; }
  bool driving() const { return driving_; }
  const DriveCommand& lastCommand() const { return last_; }

  // Puts an autopilot on a new object of the loaded scene.
  static Autopilot* attach();
  static void describe(sl::TypeBuilder<Autopilot>& t);

 private:
  sl::VehicleController* vehicle();
  AutopilotPath* path();
  // Steers `cmd` at the nearest living enemy ahead within `range` metres; whether there was one.
  bool steerAtPrey(const VehicleState& v, float range, DriveCommand& cmd) const;
  bool controlsShown();
  void setNitro(bool on);

  sl::Ref<sl::VehicleController> vehicle_;
  sl::Ref<AutopilotPath> path_;
  sl::Ref<sl::vehicle::DrivingControls> controls_;
  bool controlsSearched_ = false;
  sl::DrivingInputSource* previous_ = nullptr;
  int cursor_ = -1;
  bool driving_ = false;
  bool nitroHeld_ = false;
  float still_ = 0;
  float reversing_ = 0;
  DriveCommand last_;
};

}  // namespace play

namespace sl {
template <>
struct FieldCodec<play::PathPoint, void> {
  static void read(play::PathPoint& v, const Json& j, LoadContext& ctx);
  static Json write(const play::PathPoint& v);
};
}  // namespace sl
