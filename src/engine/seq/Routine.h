#pragma once
// Timed sequences: C++20 coroutines returning eng::Routine, started on a component with
// StartRoutine. They may await only the engine's waits below.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

using RoutineId = std::uint32_t;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Until };

/// What a suspended sequence waits for; filled in by the awaitables, read by the scheduler.
struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;           // clock value for the two timed waits
  std::uint64_t frame = 0;    // frame in which the sequence suspended
  std::uint64_t step = 0;     // physics step in which the sequence suspended
  bool atEndOfFrame = false;  // suspended during the end-of-frame phase
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
/// Records the wait in the promise of the suspending sequence.
void Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition);

struct Await {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { Suspend(h, kind, seconds, std::move(condition)); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time (frozen at time scale 0); 0 still lets one frame pass.
inline detail::Await WaitSeconds(double s) { return {WaitKind::GameSeconds, s, {}}; }
/// Waits this many real seconds, whatever the time scale.
inline detail::Await WaitRealSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }
/// Resumes in the next frame, after the per-frame calls.
inline detail::Await NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
/// Resumes after this frame has been rendered.
inline detail::Await EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
/// Resumes in the next physics step, before it is simulated.
inline detail::Await NextPhysicsStep() { return {WaitKind::PhysicsStep, 0, {}}; }
/// Resumes in the first frame after this one in which the condition holds.
inline detail::Await WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0, std::move(condition)};
}

}  // namespace eng
