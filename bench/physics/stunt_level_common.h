#pragma once
// The "stunt-level-1k" workload: its level, drawn from one linear
// congruential sequence, and its result line. Both runs (straight on Bullet
// and through the engine) build the level from this.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace stunt {

constexpr int kBoxes = 200;
constexpr int kCoins = 1000;
constexpr int kSteps = 30000;
constexpr float kStep = 0.02f;
constexpr float kProbeLength = 3.8f;
constexpr float kRespawnTurn = 2.39996f;
constexpr int kStuckSteps = 50;
constexpr int kMinStepsBetweenSpawns = 100;

struct Lcg {
  std::uint32_t s = 12345;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<double>(s) / 4294967296.0);
  }
};

struct BoxSpec {
  float x, y, z;
  float hx, hy, hz;
  float yaw, pitch;  // radians: yaw about y, then pitch about the box's own x
};

struct Level {
  std::vector<BoxSpec> boxes;
  std::vector<float> coins;  // x, y, z per coin
};

inline Level makeLevel() {
  Level L;
  Lcg r;
  for (int i = 0; i < kBoxes; ++i) {
    float x, z;
    do {
      x = (r.next() * 2 - 1) * 200;
      z = (r.next() * 2 - 1) * 200;
    } while (x * x + z * z <= 625);
    float yaw = r.next() * 2 * 3.14159265358979f;
    BoxSpec b{};
    b.x = x;
    b.z = z;
    b.yaw = yaw;
    if (i % 2 == 0) {
      b.hx = 1.5f + r.next() * 2;
      b.hy = 0.25f;
      b.hz = 3 + r.next() * 3;
      b.pitch = 0.15f + r.next() * 0.2f;
      b.y = b.hz * std::sin(b.pitch);
    } else {
      b.hx = 1 + r.next() * 3;
      b.hy = 0.5f + r.next() * 1.5f;
      b.hz = 1 + r.next() * 3;
      b.pitch = 0;
      b.y = b.hy;
    }
    L.boxes.push_back(b);
  }
  for (int i = 0; i < kCoins; ++i) {
    float x = (r.next() * 2 - 1) * 200;
    float z = (r.next() * 2 - 1) * 200;
    L.coins.insert(L.coins.end(), {x, 1.0f, z});
  }
  return L;
}

struct Result {
  long steps = 0, entries = 0, exits = 0, airborne = 0, respawns = 0;
  float x = 0, y = 0, z = 0;
  double cpuSeconds = 0;
};

// Decides when the car is put back at the start.
struct RespawnRule {
  int stuck = 0;
  int sinceSpawn = 0;
  // Called once per step; true when the car must respawn now.
  bool check(float speed, float upY) {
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
};

inline double cpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline void print(const char* mode, const Result& r) {
  std::printf(
      "{\"workload\":\"stunt-level-1k\",\"mode\":\"%s\",\"steps\":%ld,\"trigger_entries\":%ld,"
      "\"trigger_exits\":%ld,\"airborne_steps\":%ld,\"respawns\":%ld,\"position\":[%.3f,%.3f,%.3f],"
      "\"cpu_seconds\":%.3f}\n",
      mode, r.steps, r.entries, r.exits, r.airborne, r.respawns, r.x, r.y, r.z, r.cpuSeconds);
  std::fflush(stdout);
}

}  // namespace stunt
