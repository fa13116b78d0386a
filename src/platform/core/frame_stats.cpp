#include "platform/core/frame_stats.h"

#include <ctime>

namespace sl {

double threadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void FrameCostMeter::start(FrameCost part) {
  current_ = part;
  since_ = threadCpuMicros();
  running_ = true;
}

void FrameCostMeter::change(FrameCost part) {
  if (!running_) return;
  const double now = threadCpuMicros();
  const double spent = now - since_;
  switch (current_) {
    case FrameCost::Physics: totals_.physicsMicros += spent; break;
    case FrameCost::Behaviours: totals_.behavioursMicros += spent; break;
    case FrameCost::Ui: totals_.uiMicros += spent; break;
    case FrameCost::Drawing: totals_.drawingMicros += spent; break;
    case FrameCost::Other: totals_.otherMicros += spent; break;
  }
  current_ = part;
  since_ = now;
}

void FrameCostMeter::finish() {
  if (!running_) return;
  change(FrameCost::Other);
  running_ = false;
  ++totals_.frames;
}

}  // namespace sl
