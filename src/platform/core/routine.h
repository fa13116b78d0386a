#pragma once
// Routines: C++20 coroutines owned by a behaviour and resumed by the frame
// loop. A routine body returns Routine and awaits one of the waits below:
//
//   Routine Foo::countDown() {
//     co_await waitSeconds(1.0f);      // scaled game time
//     co_await nextFrame();
//     co_await waitRealSeconds(0.5f);  // unscaled
//     co_await endOfFrame();
//     co_await waitUntil([&] { return request.done(); });
//   }
//
// The body runs at once up to its first wait when the routine is started.
#include <coroutine>
#include <functional>
#include <memory>

namespace sl {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;              // game or real time to wake at
  long long frame = -1;          // frame in which the wait began
  std::function<bool()> ready;   // for Until: polled each frame
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { destroy(); h_ = o.h_; o.h_ = {}; }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  Handle release() { Handle h = h_; h_ = {}; return h; }
  bool done() const { return !h_ || h_.done(); }

 private:
  void destroy() { if (h_) { h_.destroy(); h_ = {}; } }
  Handle h_;
};

// Identifies a started routine; stays valid (and reads as finished) after it ends.
struct RoutineHandle {
  std::weak_ptr<char> token;
  bool running() const { return !token.expired(); }
};

// Awaitables.
struct RoutineWait {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

RoutineWait nextFrame();
RoutineWait waitSeconds(float scaledSeconds);
RoutineWait waitRealSeconds(float seconds);
RoutineWait endOfFrame();
// Polled once per frame (frame step 5) until it returns true. Web requests
// and other asynchronous work plug in through this.
RoutineWait waitUntil(std::function<bool()> ready);

}  // namespace sl
