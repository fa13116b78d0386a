#pragma once
// Game clock state, read by game code through Engine::time().
#include <cstdint>

namespace sl {

struct Time {
  static constexpr float kDefaultStepLength = 0.02f;
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  float scale = 1.0f;                    // 1 normal; 0 stops scaled time
  float stepLength = kDefaultStepLength;  // physics step, re-read at every step
  double gameTime = 0;                   // sum of scaled frame times
  double realTime = 0;                   // unscaled seconds since start
  float frameDelta = 0;                  // this frame's scaled time
  float unscaledDelta = 0;               // this frame's real time (clamped)
  std::uint64_t frameCount = 0;
  bool inPhysicsStep = false;
  bool inFrame = false;  // between the start and the end of Engine::frame

  // Scaled time of the current step: the step length inside a physics step,
  // the frame time elsewhere.
  float delta() const { return inPhysicsStep ? stepLength : frameDelta; }
};

// Frame-time sources: a fixed step for headless runs and tests, the wall
// clock for windowed play.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous call (the first call returns the fixed or a nominal step).
  virtual double tick() = 0;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
  double tick() override { return step_; }

 private:
  double step_;
};

class RealClock : public Clock {
 public:
  RealClock();
  double tick() override;

 private:
  std::int64_t last_;
};

}  // namespace sl
