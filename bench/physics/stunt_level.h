#pragma once
// The "stunt-level" workload: a level of static boxes and ramps and coin
// triggers, drawn from one linear congruential sequence, one raycast car that
// drives with full throttle and a slight steer, an air probe every step and a
// rule that puts a stuck or flipped car back at the start. The same work is
// run three ways:
//   direct   written straight against Bullet
//   engine   scene objects, components and behaviours run by the frame loop
//            over the engine's physics system
//   layer    the engine's physics world without scene objects
// All three drive the engine's own car model (vehicle::RaycastCar) with the
// same tuning and build the same Bullet objects in the same order, so their
// simulations match step for step and their results agree.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/vehicle/raycast_car.h"

namespace stunt {

constexpr float kStep = 0.02f;
constexpr float kProbeLength = 3.8f;
constexpr float kRespawnTurn = 2.39996f;  // radians between the headings of two respawns
constexpr int kStuckSteps = 50;
constexpr int kMinStepsBetweenSpawns = 100;
constexpr float kFieldHalfSize = 200;     // metres: the level spans [-200, 200] in x and z
constexpr float kClearRadius = 25;        // no box within this distance of the start

struct BoxSpec {
  sl::Vec3 position;
  sl::Vec3 halfExtents;
  sl::Quat rotation;  // yaw about y, then a ramp's pitch about its own x
  // The rotation as a transform keeps it (normalised): what every run hands
  // Bullet, to the last bit.
  sl::Quat storedRotation() const { return rotation.normalized(); }
};

struct Level {
  std::vector<BoxSpec> boxes;  // every other one a ramp
  std::vector<sl::Vec3> coins;
  int colliders() const { return static_cast<int>(boxes.size() + coins.size()) ; }
};

// The level with `boxes` boxes and `coins` coins. The sequence draws the
// boxes first, so a level with more coins keeps the same boxes.
Level makeLevel(int boxes, int coins);
// A level of `colliders` colliders in all: one box for every five coins.
Level makeLevelOf(int colliders);

constexpr sl::Vec3 kStart{0, 1.3f, 0};
constexpr sl::Vec3 kChassisHalfExtents{1, 0.5f, 2};
constexpr float kChassisMass = 1200;
constexpr float kChassisDamping = 0.1f;
constexpr float kCoinRadius = 1;

// The car: four wheels, engine force on the rear pair, a small steering
// angle (it drives wide circles), no anti-roll and no rolling brake.
sl::vehicle::CarTuning carTuning();
constexpr sl::vehicle::DriveInput kDrive{1, 1, 0, false};
// Where the car starts again after its n-th respawn (the heading turns by a
// golden angle each time, so the car tries new ways out).
sl::physics::Pose respawnPose(long n);

struct Result {
  long steps = 0, entries = 0, exits = 0, airborne = 0, respawns = 0;
  sl::Vec3 position{};
  // The chassis position at the start of every step, folded into one number:
  // equal only when two runs drove the very same path.
  std::uint64_t path = 14695981039346656037ull;
  void trace(sl::Vec3 p);
  double cpuSeconds = 0;
};

// Decides when the car is put back at the start.
struct RespawnRule {
  int stuck = 0;
  int sinceSpawn = 0;
  // Called once per step with the car's speed (m/s) and the world y of its
  // up axis; true when the car must respawn now.
  bool check(float speed, float upY);
};

// Whether two runs of the same level did the same: coin entries and exits
// within 1 % (at least 1), respawns within 1, airborne steps within 1 %, and
// the final positions within half a metre. `why` names what differs.
bool agree(const Result& a, const Result& b, std::string& why);
// Whether every count, the path and the final position are exactly the same
// (the runs matched step for step).
bool sameOutcome(const Result& a, const Result& b);

Result runDirect(const Level& level, long steps);
// fixedLevel: the level's colliders are marked fixed (they do not follow
// their objects); without it they follow every move their transforms report,
// as colliders from scene files do.
Result runEngine(const Level& level, long steps, bool fixedLevel);
Result runLayer(const Level& level, long steps);

double cpuNow();

}  // namespace stunt
