#pragma once
// What the frame loop costs: the last scene load in milliseconds (wall
// clock: what the player waits), and per part of the frame the main thread's
// CPU time since the counters were last taken. Measuring is off until
// switched on (the game's executable does), since reading the thread's CPU
// clock costs a system call a few times a frame.
#include <cstdint>
#include <string>

namespace sl {

// The part of a frame a piece of work is counted in. A system says which it
// belongs to; behaviours' steps, delayed calls and routines are Behaviours;
// the drawing pass (behaviours drawing in immediate mode) is Drawing.
enum class FrameCost { Other, Physics, Behaviours, Ui, Drawing };

struct FrameCostTotals {
  std::uint64_t frames = 0;
  double physicsMicros = 0;
  double behavioursMicros = 0;
  double uiMicros = 0;
  double drawingMicros = 0;
  double otherMicros = 0;  // input, scene switches' teardown and the rest
};

struct SceneLoadTime {
  std::string scene;        // "" before the first load
  double milliseconds = 0;  // building the scene and running its creation steps
};

// The calling thread's CPU time in microseconds.
double threadCpuMicros();

// Adds the CPU time between switches to the part that was running.
class FrameCostMeter {
 public:
  void start(FrameCost part);
  // Counts the time since the last switch to the part that ran, then runs `part`.
  void switchTo(FrameCost part) {
    if (part != current_) change(part);
  }
  // Counts the last stretch and ends the frame.
  void finish();
  FrameCostTotals& totals() { return totals_; }

 private:
  void change(FrameCost part);
  FrameCostTotals totals_;
  FrameCost current_ = FrameCost::Other;
  double since_ = 0;
  bool running_ = false;
};

}  // namespace sl
