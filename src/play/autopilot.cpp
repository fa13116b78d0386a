/*
 * Turns a list of path points into throttle, steering, brake and nitro, and feeds them to the
 * vehicle controller as its input source. planDrive works only from the line, the vehicle state
 * and the tuning, with the cursor as its memory between calls. read gathers that state, calls
 * planDrive, lets steerAtPrey override the result, and puts the stuck recovery on top. The command
 * stays in last_, from which onFrame presses or releases the nitro key, because nitro goes through
 * the touch input and not through DrivingInput.
 */
#include "play/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_state.h"
#include "platform/vehicle/driving_controls.h"
#include "play/enemies.h"

namespace play {

namespace {

constexpr float kDeg2Rad = 3.14159265f / 180.0f;

// Ignores height, so a car high above the line in a jump measures its look-ahead along the ground.
// nearestIn uses the full distance instead.
float flatDistance(sl::Vec3 a, sl::Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Nearest point by full distance within [from, to).
int nearestIn(const std::vector<PathPoint>& path, sl::Vec3 p, int from, int to, float& best) {
  // Stays -1, with best at the float maximum, when the clamped range is empty. On a tie the lower
  // index wins, because the comparison is strict.
  int found = -1;
  best = std::numeric_limits<float>::max();
  from = std::max(from, 0);
  to = std::min(to, static_cast<int>(path.size()));
  for (int i = from; i < to; ++i) {
    float d = sl::distance(path[static_cast<std::size_t>(i)].position, p);
    if (d < best) {
      best = d;
      found = i;
    }
  }
  return found;
}

}  // namespace

DriveCommand planDrive(const std::vector<PathPoint>& path, int& cursor, const VehicleState& v,
                       const AutopilotTuning& tuning) {
  DriveCommand cmd;
  if (path.empty()) {
    cmd.offPath = true;
    return cmd;
  }
  const int n = static_cast<int>(path.size());

  // Where on the line are we: near the last place first, then anywhere.
  float best = 0;
  // The window reaches further ahead than behind and keeps the cursor from snapping to another
  // stretch where the line passes close to itself. With cursor 50 it covers points 47 to 63, as
  // the end is exclusive; nearestIn clamps both ends to the path.
  int near = cursor >= 0 ? nearestIn(path, v.position, cursor - 3, cursor + 14, best) : -1;
  if (near < 0 || best > 20) {
    float all = 0;
    int anywhere = nearestIn(path, v.position, 0, n, all);
    if (near < 0 || all < best) {
      near = anywhere;
      best = all;
    }
  }
  // Stored before the off-path return, so progress() follows the nearest point even while the car
  // just rolls on.
  cursor = near;
  if (best > tuning.offPathDistance) {
    // Nowhere near the line (a set piece moved the vehicle): roll straight on.
    cmd.offPath = true;
    cmd.throttle = 0.5f;
    return cmd;
  }

  // Steer at the first point at least the look-ahead distance away.
  const float speed = std::max(0.0f, v.forwardSpeed);
  // With the default tuning, 20 m/s looks 8 + 0.4 * 20 = 16 m ahead. A car rolling backwards
  // counts as standing still.
  const float ahead = tuning.lookAhead + tuning.lookAheadPerSpeed * speed;
  // The walk starts at the nearest point and stops at the last one, so near the end of the line
  // the target may be closer than the look-ahead distance.
  int target = cursor;
  while (target + 1 < n && flatDistance(path[static_cast<std::size_t>(target)].position, v.position) < ahead) ++target;
  sl::Vec3 to = path[static_cast<std::size_t>(target)].position - v.position;
  float side = sl::dot(to, v.right), front = sl::dot(to, v.forward);
  // Right on top of the target the bearing means nothing, and in the air the wheels cannot steer;
  // both leave steer at 0.
  if (v.grounded && (std::fabs(side) > 1e-3f || std::fabs(front) > 1e-3f)) {
    float angle = std::atan2(side, front);
    float kmh = speed * 3.6f;
    float t = tuning.highSpeed > 0 ? std::clamp(kmh / tuning.highSpeed, 0.0f, 1.0f) : 0.0f;
    // The full steering angle shrinks linearly with speed. With 30 and 8 degrees and highSpeed
    // 120, 60 km/h gives t = 0.5 and 19 degrees, so a target 9.5 degrees to the right asks for
    // steer 0.5.
    float maxAngle = (tuning.steerAngle + (tuning.highSpeedSteerAngle - tuning.steerAngle) * t) * kDeg2Rad;
    cmd.steer = maxAngle > 0 ? std::clamp(angle / maxAngle, -1.0f, 1.0f) : 0.0f;
  }

  // Wanted speed: the next point's, lowered so that slower points ahead can
  // still be reached braking at brakeDecel.
  const int next = std::min(cursor + 1, n - 1);
  float want = path[static_cast<std::size_t>(next)].speed;
  float along = 0;
  // Looks about 120 m ahead, counted from the next point and not from the car. A point for 10 m/s
  // lying 25 m further on, at 6 m/s² of braking, allows sqrt(100 + 2 * 6 * 25) = 20 m/s at the
  // next point.
  for (int i = next; i + 1 < n && along < 120; ++i) {
    along += sl::distance(path[static_cast<std::size_t>(i)].position, path[static_cast<std::size_t>(i + 1)].position);
    float vi = path[static_cast<std::size_t>(i + 1)].speed;
    want = std::min(want, std::sqrt(vi * vi + 2 * tuning.brakeDecel * along));
  }

  float err = want - v.forwardSpeed;
  if (err > 0) {
    // By default 1 m/s too slow gives 0.55, and from 2.5 m/s on the throttle is full.
    cmd.throttle = std::clamp(0.25f + err * tuning.speedGain, 0.0f, 1.0f);
  } else if (err < -1.5f) {
    // Up to 1.5 m/s too fast the car keeps a light throttle, so it does not flip between gas and
    // brake around the wanted speed. At 2 m/s too fast the default brake is 0.5.
    cmd.brake = std::clamp(-err * tuning.brakeGain, 0.0f, 1.0f);
  } else {
    cmd.throttle = 0.15f;
  }
  cmd.nitro = path[static_cast<std::size_t>(next)].nitro && err > 1.0f && v.grounded;
  return cmd;
}

// ---------------------------------------------------------------- behaviour

Autopilot::~Autopilot() {
  // Puts the earlier source back only while this one is installed, so a source set by someone else
  // in the meantime is kept.
  if (sl::VehicleController::inputSource() == this) sl::VehicleController::setInputSource(previous_);
}

void Autopilot::onEnable() {
  // Without this check a repeated enable would store this object as its own predecessor, and
  // disabling would then restore it instead of the earlier source.
  if (sl::VehicleController::inputSource() != this) {
    previous_ = sl::VehicleController::inputSource();
    sl::VehicleController::setInputSource(this);
  }
}

void Autopilot::onDisable() {
  // Released first, or the key would stay pressed with nobody left to let it go.
  setNitro(false);
  if (sl::VehicleController::inputSource() == this) sl::VehicleController::setInputSource(previous_);
  previous_ = nullptr;
}

sl::VehicleController* Autopilot::vehicle() {
  if (!vehicle_) {
    if (sl::Object* player = sl::engine().findWithTag("Player"))
      vehicle_.reset(player->getComponent<sl::VehicleController>());
  }
  return vehicle_.get();
}

AutopilotPath* Autopilot::path() {
  if (!path_) path_.reset(sl::engine().findFirst<AutopilotPath>());
  return path_.get();
}

bool Autopilot::controlsShown() {
  if (!controlsSearched_ || !controls_) {
    controls_.reset(sl::engine().findFirst<sl::vehicle::DrivingControls>(true));
    controlsSearched_ = true;
  }
  // A scene without on-screen controls is always driving.
  if (!controls_) return true;
  return controls_->object().activeInHierarchy();
}

void Autopilot::setNitro(bool on) {
  // Press and release are sent only on a change, so a held key gets one press.
  if (on == nitroHeld_) return;
  nitroHeld_ = on;
  if (on) sl::Input::state().touchPress(nitroKey);
  else sl::Input::state().touchRelease(nitroKey);
}

void Autopilot::onFrame() { setNitro(driving_ && last_.nitro); }

void Autopilot::read(sl::DrivingInput& in) {
  sl::VehicleController* car = vehicle();
  AutopilotPath* line = path();
  in = {};
  driving_ = car && controlsShown();
  if (!driving_) {
    // While not driving, the car is held on full brake. Clearing last_ makes onFrame release
    // nitro, and clearing still_ keeps a countdown from counting as being stuck.
    in.brake = 1;
    last_ = {};
    still_ = 0;
    return;
  }
  // Taken from the car on each driving step, because the steer command is a fraction of the
  // vehicle's own limit.
  tuning.steerAngle = car->maxSteerAngle;
  tuning.highSpeedSteerAngle = car->highSpeedSteerAngle;
  tuning.highSpeed = car->highSpeed;

  VehicleState state;
  const sl::Transform& t = car->transform();
  state.position = t.position();
  state.forward = t.forward();
  state.right = t.right();
  state.forwardSpeed = car->forwardSpeedKmh() / 3.6f;
  state.grounded = car->wheelsOnGround() > 0;
  // Without a line the plan is all zeros and the car coasts. Being a named vector, it also lets
  // the choice below bind by reference instead of copying the points.
  static const std::vector<PathPoint> kNoLine;
  last_ = planDrive(line ? line->points : kNoLine, cursor_, state, tuning);
  // Hunting only at speed: a slow car that meets an enemy is wrecked by it.
  if (line && line->huntDistance > 0 && state.grounded && state.forwardSpeed > 9)
    steerAtPrey(state, line->huntDistance, last_);

  // Stuck against something: back up a little, or put the car on its wheels.
  const float dt = sl::engine().time().stepLength;
  // Backs up for one second with the steering mirrored, so that the nose still swings towards the
  // target. The early return keeps still_ from growing meanwhile.
  if (reversing_ > 0) {
    reversing_ -= dt;
    in.throttle = -1;
    in.steer = -last_.steer;
    return;
  }
  if (std::fabs(state.forwardSpeed) < 1.0f && last_.throttle > 0) still_ += dt;
  else still_ = 0;
  if (still_ > stuckSeconds) {
    still_ = 0;
    if (car->upsideDown()) {
      // Asked for in this one step only, as the input is cleared on every read. A car still on its
      // roof asks again after another stuckSeconds.
      in.flipBack = true;
    } else {
      reversing_ = 1.0f;
      sl::Log::info("Autopilot: stuck, backing up");
    }
  }
  in.throttle = last_.throttle;
  in.steer = last_.steer;
  in.brake = last_.brake;
}

bool Autopilot::steerAtPrey(const VehicleState& v, float range, DriveCommand& cmd) const {
  const EnemyChaser* prey = nullptr;
  // Serves as both the range limit and the running minimum. The heading test below compares
  // against 0.35 * d, so an enemy 20 m away must lie more than 7 m along the forward axis, and no
  // division by a zero distance is needed.
  float best = range;
  for (const EnemyChaser* e : sl::engine().findAll<EnemyChaser>()) {
    if (e->isDead) continue;
    const sl::Vec3 to = e->transform().position() - v.position;
    const float d = std::sqrt(to.x * to.x + to.z * to.z);
    // Ahead only (within about 70 degrees): one behind is met on a later pass.
    if (d < best && sl::dot(to, v.forward) > 0.35f * d) {
      best = d;
      prey = e;
    }
  }
  if (!prey) return false;
  const sl::Vec3 to = prey->transform().position() - v.position;
  const float angle = std::atan2(sl::dot(to, v.right), sl::dot(to, v.forward));
  const float kmh = std::max(0.0f, v.forwardSpeed) * 3.6f;
  const float t = tuning.highSpeed > 0 ? std::clamp(kmh / tuning.highSpeed, 0.0f, 1.0f) : 0.0f;
  const float maxAngle = (tuning.steerAngle + (tuning.highSpeedSteerAngle - tuning.steerAngle) * t) * kDeg2Rad;
  cmd.steer = maxAngle > 0 ? std::clamp(angle / maxAngle, -1.0f, 1.0f) : 0.0f;
  // Fast enough to kill it, never so fast that the turn is lost.
  cmd.brake = 0;
  // The brake planned for the line is dropped, while nitro and offPath keep what planDrive set.
  cmd.throttle = v.forwardSpeed < 15 ? 1.0f : 0.2f;
  return true;
}

Autopilot* Autopilot::attach() {
  sl::Object* o = sl::engine().createObject("Autopilot");
  return o->addComponent<Autopilot>();
}

void Autopilot::describe(sl::TypeBuilder<Autopilot>& t) {
  t.field("nitroKey", &Autopilot::nitroKey).field("stuckSeconds", &Autopilot::stuckSeconds);
  auto& f = t.info().fields;
  // The tuning values sit one level below the component, so each gets its own reader and writer
  // built from a member pointer. The pointer is captured by value because the stored functions
  // outlive this call.
  auto tune = [&f](const char* name, float AutopilotTuning::*m) {
    f.push_back({name,
                 [m](sl::Tracked* s, const sl::Json& j, sl::LoadContext& ctx) {
                   sl::FieldCodec<float>::read(static_cast<Autopilot*>(s)->tuning.*m, j, ctx);
                 },
                 [m](const sl::Tracked* s) { return sl::Json(static_cast<const Autopilot*>(s)->tuning.*m); }});
  };
  // The three steering limits are not registered, since read overwrites them from the car.
  tune("lookAhead", &AutopilotTuning::lookAhead);
  tune("lookAheadPerSpeed", &AutopilotTuning::lookAheadPerSpeed);
  tune("brakeDecel", &AutopilotTuning::brakeDecel);
  tune("speedGain", &AutopilotTuning::speedGain);
  tune("brakeGain", &AutopilotTuning::brakeGain);
  tune("offPathDistance", &AutopilotTuning::offPathDistance);
}

void AutopilotPath::describe(sl::TypeBuilder<AutopilotPath>& t) {
  t.field("title", &AutopilotPath::title)
      .field("points", &AutopilotPath::points)
      .field("tourSeconds", &AutopilotPath::tourSeconds)
      .field("huntDistance", &AutopilotPath::huntDistance);
}

}  // namespace play

namespace sl {

void FieldCodec<play::PathPoint, void>::read(play::PathPoint& v, const Json& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("position"))
    codec_detail::fail(ctx, "a path point is {\"position\": [x, y, z], \"speed\": s, \"nitro\": bool}");
  play::PathPoint p;
  FieldCodec<Vec3>::read(p.position, j["position"], ctx);
  if (j.contains("speed")) p.speed = codec_detail::number(j["speed"], ctx);
  if (j.contains("nitro")) FieldCodec<bool>::read(p.nitro, j["nitro"], ctx);
  // Written as a negated comparison so that NaN is refused along with negative speeds.
  if (!(p.speed >= 0)) codec_detail::fail(ctx, "a path point's speed is 0 or more");
  v = p;
}

Json FieldCodec<play::PathPoint, void>::write(const play::PathPoint& v) {
  return Json{{"position", FieldCodec<Vec3>::write(v.position)}, {"speed", v.speed}, {"nitro", v.nitro}};
}

}  // namespace sl
