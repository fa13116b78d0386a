// The level, the car and the rules that every run of the workload shares.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "stunt_level.h"

namespace stunt {

using namespace sl;

namespace {

// The state wraps modulo 2^32 and starts from a fixed seed, so each new generator repeats the same
// sequence. Values run from 0 up to 1, and rounding to float can yield exactly 1.
struct Lcg {
  std::uint32_t s = 12345;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<double>(s) / 4294967296.0);
  }
};

}  // namespace

// Equal counts give equal levels, because a fresh generator is drawn from in a fixed order.
// Adding, dropping or reordering a draw changes everything placed after it.
Level makeLevel(int boxes, int coins) {
  Level L;
  Lcg r;
  for (int i = 0; i < boxes; ++i) {
    float x, z;
    // Draws again until the centre lies outside the clear circle, so the number of draws per box
    // varies.
    do {
      x = (r.next() * 2 - 1) * kFieldHalfSize;
      z = (r.next() * 2 - 1) * kFieldHalfSize;
    } while (x * x + z * z <= kClearRadius * kClearRadius);
    float yaw = r.next() * 2 * kPi;
    BoxSpec b{};
    float pitch = 0;
    if (i % 2 == 0) {
      b.halfExtents = {1.5f + r.next() * 2, 0.25f, 3 + r.next() * 3};
      pitch = 0.15f + r.next() * 0.2f;
      // Lifts the centre so that the middle of the ramp's low end sits at ground height: half
      // length 4 and pitch 0.25 give 4 * 0.247, about 0.99.
      b.position = {x, b.halfExtents.z * std::sin(pitch), z};
    } else {
      b.halfExtents = {1 + r.next() * 3, 0.5f + r.next() * 1.5f, 1 + r.next() * 3};
      b.position = {x, b.halfExtents.y, z};
    }
    b.rotation = Quat::axisAngle({0, 1, 0}, yaw * kRad2Deg) * Quat::axisAngle({1, 0, 0}, pitch * kRad2Deg);
    L.boxes.push_back(b);
  }
  for (int i = 0; i < coins; ++i) {
    float x = (r.next() * 2 - 1) * kFieldHalfSize;
    float z = (r.next() * 2 - 1) * kFieldHalfSize;
    L.coins.push_back({x, 1.0f, z});
  }
  return L;
}

Level makeLevelOf(int colliders) {
  // Rounds a sixth to the nearest whole: 1200 gives 200 boxes and 1000 coins, 3 gives 1 and 2, and
  // 2 gives no box.
  int boxes = (colliders + 3) / 6;
  return makeLevel(boxes, colliders - boxes);
}

vehicle::CarTuning carTuning() {
  vehicle::CarTuning t = vehicle::CarTuning::fourWheels(0.9f, -0.3f, 1.4f, 0.4f);
  t.engineForce = 1500;
  t.maxSpeed = 1e9f;
  t.maxSteerAngle = t.highSpeedSteerAngle = 0.03f * kRad2Deg;
  t.antiRoll = 0;
  t.rollingBrake = 0;
  return t;
}

physics::Pose respawnPose(long n) {
  return {kStart, Quat::axisAngle({0, 1, 0}, static_cast<float>(n) * kRespawnTurn * kRad2Deg)};
}

// Must run once per step, since it counts calls. One good step resets the stuck count; if the car
// is stuck before the minimum spacing has passed, the count keeps growing and the respawn comes as
// soon as the spacing allows.
bool RespawnRule::check(float speed, float upY) {
  ++sinceSpawn;
  if (speed < 1.0f || upY < 0.3f) ++stuck;
  else stuck = 0;
  if (stuck >= kStuckSteps && sinceSpawn >= kMinStepsBetweenSpawns) {
    stuck = 0;
    sinceSpawn = 0;
    return true;
  }
  return false;
}

bool agree(const Result& a, const Result& b, std::string& why) {
  why.clear();
  char line[160];
  auto counts = [&](const char* what, long x, long y, long slack) {
    if (std::labs(x - y) <= slack) return;
    std::snprintf(line, sizeof line, "%s%s %ld vs %ld", why.empty() ? "" : ", ", what, x, y);
    why += line;
  };
  // The slack is one percent of the first result's count, at least 1: 250 allows 2, 50 allows 1.
  auto share = [](long x) { return std::max(1L, std::labs(x) / 100); };
  counts("steps", a.steps, b.steps, 0);
  counts("coin entries", a.entries, b.entries, share(a.entries));
  counts("coin exits", a.exits, b.exits, share(a.exits));
  counts("airborne steps", a.airborne, b.airborne, share(a.airborne));
  counts("respawns", a.respawns, b.respawns, 1);
  float d = (a.position - b.position).length();
  // Written as a negation so that a NaN distance counts as disagreement.
  if (!(d <= 0.5f)) {
    std::snprintf(line, sizeof line, "%sfinal positions %.2f m apart", why.empty() ? "" : ", ", d);
    why += line;
  }
  return why.empty();
}

void Result::trace(Vec3 p) {
  for (float f : {p.x, p.y, p.z}) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Works on the raw bits and multiplies after each one, so the order of the values matters and
    // even 0 and -0 differ.
    path = (path ^ bits) * 1099511628211ull;
  }
}

bool sameOutcome(const Result& a, const Result& b) {
  return a.steps == b.steps && a.entries == b.entries && a.exits == b.exits && a.airborne == b.airborne &&
         a.respawns == b.respawns && a.path == b.path && a.position == b.position;
}

// Counts the calling thread's CPU time only, so work done on other threads isn't included. Only
// differences between two readings are meaningful.
double cpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace stunt
