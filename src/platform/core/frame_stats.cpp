#include "platform/core/frame_stats.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace sl {
namespace {

std::int64_t monotonicNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

double threadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void FrameCostMeter::start(FrameCost part) {
  const std::int64_t now = monotonicNanos();
  if (!marked_) {
    cpuMark_ = threadCpuMicros();
    marked_ = true;
  } else if (now - lastEnd_ > kPauseNanos) {
    // What ran before the pause is settled now; the pause itself counts for
    // no part (what the thread did meanwhile is capped out in settle()).
    settle();
  } else {
    activeNanos_ += now - lastEnd_;
  }
  current_ = part;
  since_ = now;
  running_ = true;
}

void FrameCostMeter::change(FrameCost part) {
  if (!running_) return;
  const std::int64_t now = monotonicNanos();
  const std::int64_t spent = now - since_;
  spent_[static_cast<int>(current_)] += spent;
  activeNanos_ += spent;
  current_ = part;
  since_ = now;
}

void FrameCostMeter::finish() {
  if (!running_) return;
  change(FrameCost::Other);
  running_ = false;
  ++totals_.frames;
  lastEnd_ = since_;
  if (activeNanos_ >= kSettleEveryNanos) settle();
}

void FrameCostMeter::settle() {
  const double cpu = threadCpuMicros();
  double cpuSpent = cpu - cpuMark_;
  cpuMark_ = cpu;
  std::int64_t inParts = 0;
  for (std::int64_t s : spent_) inParts += s;
  const std::int64_t active = std::max(activeNanos_, inParts);
  activeNanos_ = 0;
  if (active <= 0 || cpuSpent <= 0) {
    for (auto& s : spent_) s = 0;
    return;
  }
  // One thread runs at most as long as the wall clock: CPU time beyond the
  // frames' own wall time was spent in a pause.
  cpuSpent = std::min(cpuSpent, static_cast<double>(active) / 1e3);
  const double perNano = cpuSpent / static_cast<double>(active);
  double* parts[kParts] = {};
  parts[static_cast<int>(FrameCost::Other)] = &totals_.otherMicros;
  parts[static_cast<int>(FrameCost::Physics)] = &totals_.physicsMicros;
  parts[static_cast<int>(FrameCost::Behaviours)] = &totals_.behavioursMicros;
  parts[static_cast<int>(FrameCost::Ui)] = &totals_.uiMicros;
  parts[static_cast<int>(FrameCost::Drawing)] = &totals_.drawingMicros;
  for (int i = 0; i < kParts; ++i) {
    *parts[i] += static_cast<double>(spent_[i]) * perNano;
    spent_[i] = 0;
  }
}

FrameCostTotals FrameCostMeter::take() {
  if (marked_ && !running_) settle();
  FrameCostTotals t = totals_;
  totals_ = {};
  return t;
}

}  // namespace sl
