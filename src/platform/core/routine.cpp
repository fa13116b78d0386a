/*
 * Builds the waits a routine can await and, when the routine suspends, stamps them with the
 * current frame and clock and stores them in the coroutine's promise. An exception that leaves a
 * routine body is logged here and goes no further.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine stopped by an error: ") + e.what());
  } catch (...) {
    Log::error("routine stopped by an unknown error");
  }
}

void RoutineWait::await_suspend(Routine::Handle h) noexcept {
  WaitState s = std::move(state);
  if (Engine::hasCurrent()) {
    Time& t = Engine::current().time();
    // Between frames, the wait began "in" the frame just finished.
    s.frame = static_cast<long long>(t.frameCount) - (t.inFrame ? 0 : 1);
    // until arrives as a duration and becomes a wake time: waitSeconds(2) begun at gameTime 10
    // stores 12.
    if (s.kind == WaitKind::ScaledSeconds) s.until += t.gameTime;
    if (s.kind == WaitKind::RealSeconds) s.until += t.realTime;
  }
  h.promise().wait = std::move(s);
}

RoutineWait nextFrame() { return {WaitState{WaitKind::NextFrame, 0, -1, {}}}; }
RoutineWait waitSeconds(float s) { return {WaitState{WaitKind::ScaledSeconds, s, -1, {}}}; }
RoutineWait waitRealSeconds(float s) { return {WaitState{WaitKind::RealSeconds, s, -1, {}}}; }
RoutineWait endOfFrame() { return {WaitState{WaitKind::EndOfFrame, 0, -1, {}}}; }
RoutineWait waitUntil(std::function<bool()> ready) {
  return {WaitState{WaitKind::Until, 0, -1, std::move(ready)}};
}

}  // namespace sl
