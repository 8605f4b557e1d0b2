#pragma once
// Frame-stepped routines as C++20 coroutines, owned by a component.
//
//   engine::Routine C_Save() {
//     co_await engine::NextFrame{};
//     co_await engine::WaitSeconds{1.0};          // scaled time
//     co_await engine::WaitRealtime{0.5};         // unscaled time
//     co_await engine::WaitUntil{[&] { return done; }};
//     co_await engine::EndOfFrame{};
//     co_await C_Other();                          // runs the other routine to its end
//   }
//   StartRoutine(C_Save());
//
// A routine runs at once up to its first wait, then advances at most one step a frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind : std::uint8_t { None, NextFrame, Scaled, Unscaled, Until, EndOfFrame, Child, NextFrameUntil };

struct RoutineId {
  std::uint32_t slot = 0;
  std::uint32_t gen = 0;
  bool Valid() const { return gen != 0; }
  bool operator==(const RoutineId&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;
    std::function<bool()> condition;
    RoutineId child;
    RoutineId self;
    Component* owner = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    template <typename Awaitable>
    Awaitable&& await_transform(Awaitable&& a) noexcept { return std::forward<Awaitable>(a); }
    struct ChildAwaiter;
    ChildAwaiter await_transform(Routine&& child) noexcept;
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct Routine::promise_type::ChildAwaiter {
  promise_type* parent;
  Routine child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() noexcept {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) noexcept {
  return ChildAwaiter{this, std::move(child)};
}

namespace detail {
template <WaitKind K>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    h.promise().wait = K;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
struct EndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().wait = WaitKind::Scaled;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().wait = WaitKind::Unscaled;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Checked once a frame after the updates; goes on in the first frame the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().wait = WaitKind::Until;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

// The same steps as `while (!condition()) co_await NextFrame{};` after a first false test: the
// condition is asked at the routine's turn among the next-frame waits, and the routine is resumed
// only in the frame it holds, so a long wait costs no resume a frame.
struct NextFrameUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().wait = WaitKind::NextFrameUntil;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    h.promise().wait = WaitKind::Until;
    h.promise().condition = [c = std::move(condition)] { return !c(); };
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
