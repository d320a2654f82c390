/*
 * Links coroutine bodies to the scheduler: each co_await stores a wait record in the promise and
 * suspends, and the scheduler reads that record to decide when to resume. A Routine owns its
 * coroutine frame until Release gives it away.
 */
#pragma once
// Per-frame routines as C++ coroutines: `co_await NextFrame{}`, `co_await WaitSeconds{t}`,
// `co_await EndOfFrame{}`. A routine belongs to a component and dies with it.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};
struct EndOfFrame {};

/// What a suspended routine waits for.
struct RoutineWait {
  enum Kind { Frame, Seconds, FrameEnd } kind = Frame;
  float seconds = 0;
  double elapsed = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Nothing in the body runs until the first resume, so a routine can be destroyed unstarted.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Keeps the finished frame alive so that done() can still be asked; whoever holds the handle
    // must destroy it.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    std::suspend_always await_transform(NextFrame) {
      wait = {RoutineWait::Frame, 0, 0};
      return {};
    }
    std::suspend_always await_transform(WaitSeconds w) {
      wait = {RoutineWait::Seconds, w.seconds, 0};
      return {};
    }
    std::suspend_always await_transform(EndOfFrame) {
      wait = {RoutineWait::FrameEnd, 0, 0};
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  // The caller takes over destroying the frame.
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

}  // namespace engine
