#pragma once
// What the frame loop costs: the last scene load in milliseconds (wall
// clock: what the player waits), and per part of the frame the main thread's
// CPU time since the counters were last taken. Measuring is off until
// switched on (the game's executable does), since reading the thread's CPU
// clock costs a system call once a frame.
#include <cstdint>
#include <string>

namespace sl {

// The part of a frame a piece of work is counted in. A system says which it
// belongs to; behaviours' steps, delayed calls and routines are Behaviours;
// the drawing pass (behaviours drawing in immediate mode) is Drawing. The
// physics world's own work is Physics whoever asks for it: the simulation
// step and the trigger messages it sends, ray casts into the world, and the
// wheel, suspension and tyre model of a car run from its behaviour's fixed
// step (work a physics engine does within its own step).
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

// Splits the main thread's CPU time between the parts of the frames that
// ran. Reading the thread's CPU clock is a system call (about a microsecond
// here, as much as some whole headless frames cost), too dear to make at every
// switch or even every frame: a switch reads the monotonic clock (no system
// call) and adds the stretch to its part; about once a millisecond the CPU
// clock is read and the CPU time since the last reading is shared out among
// the parts by the time each ran. Pauses between frames (a console waiting
// for its next line) are no part's time and are left out of the sharing.
class FrameCostMeter {
 public:
  void start(FrameCost part);
  // Counts the time since the last switch to the part that ran, then runs `part`.
  void switchTo(FrameCost part) {
    if (part != current_) change(part);
  }
  // The part the time is counted in now.
  FrameCost current() const { return current_; }
  // Counts the last stretch and ends the frame.
  void finish();
  // The totals since the last take, every frame's share settled; then zero.
  FrameCostTotals take();

 private:
  static constexpr int kParts = 5;
  // The CPU clock is read once this much wall time has passed in frames.
  static constexpr std::int64_t kSettleEveryNanos = 1'000'000;
  // A gap between two frames longer than this is a pause.
  static constexpr std::int64_t kPauseNanos = 1'000'000;
  void change(FrameCost part);
  void settle();
  FrameCostTotals totals_;
  FrameCost current_ = FrameCost::Other;
  std::int64_t since_ = 0;           // monotonic nanoseconds at the last switch
  std::int64_t spent_[kParts] = {};  // nanoseconds per part since the last settling
  std::int64_t activeNanos_ = 0;     // frames and the short gaps between them, since then
  std::int64_t lastEnd_ = 0;         // monotonic nanoseconds at the last frame's end
  double cpuMark_ = 0;               // thread CPU microseconds at the last settling
  bool marked_ = false;
  bool running_ = false;
};

}  // namespace sl
