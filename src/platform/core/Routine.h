#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

// A timed sequence: a C++20 coroutine that a behaviour starts with
// startRoutine(). It waits with `co_await wait(seconds)` (scaled game time) or
// `co_await nextFrame()`, and ends when its object is destroyed or
// deactivated. Take parameters by value: the frame outlives the call.
class Routine {
 public:
  struct promise_type {
    double resumeAt = 0.0;   // scaled game time to resume at
    bool waitFrame = false;  // resume on the next frame whatever the time
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept { handle.promise().waitFrame = true; }
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
inline WaitFrame nextFrame() { return WaitFrame{}; }

}  // namespace platform
