#pragma once
// The callable a delayed call keeps: like std::function<void()>, but a small capture (a pooled
// copy's handle and its pool, say) is held in place instead of on the heap. Move-only.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

class TimerAction {
 public:
  TimerAction() noexcept = default;
  TimerAction(std::nullptr_t) noexcept {}

  // Any callable taking nothing; one that reads as false (an empty std::function, a null function
  // pointer) makes an empty action, as it made an empty std::function.
  template <typename F, typename D = std::decay_t<F>,
            typename = std::enable_if_t<!std::is_same_v<D, TimerAction> && std::is_invocable_v<D&>>>
  TimerAction(F&& f) {
    if constexpr (MayBeEmpty<D>())
      if (!f) return;
    if constexpr (Fits<D>()) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
      ops_ = &kInline<D>;
    } else {
      ::new (static_cast<void*>(buf_)) D*(new D(std::forward<F>(f)));
      ops_ = &kHeap<D>;
    }
  }

  TimerAction(TimerAction&& o) noexcept : ops_(o.ops_) {
    if (ops_) ops_->move(buf_, o.buf_);
    o.ops_ = nullptr;
  }
  TimerAction& operator=(TimerAction&& o) noexcept {
    if (this != &o) {
      Reset();
      ops_ = o.ops_;
      if (ops_) ops_->move(buf_, o.buf_);
      o.ops_ = nullptr;
    }
    return *this;
  }
  TimerAction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  TimerAction(const TimerAction&) = delete;
  TimerAction& operator=(const TimerAction&) = delete;
  ~TimerAction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  void operator()() { ops_->invoke(buf_); }

  void Reset() noexcept {
    if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(buf_);
  }

 private:
  static constexpr std::size_t kSize = 48;
  static constexpr std::size_t kAlign = alignof(std::max_align_t);

  struct Ops {
    void (*invoke)(void*);
    void (*move)(void* to, void* from);  // leaves `from` destroyed
    void (*destroy)(void*);
  };

  // Only a pointer or a std::function can be empty: a lambda's test would be its conversion to a
  // function pointer, always true.
  template <typename T>
  struct IsFunction : std::false_type {};
  template <typename R, typename... A>
  struct IsFunction<std::function<R(A...)>> : std::true_type {};
  template <typename D>
  static constexpr bool MayBeEmpty() {
    return std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsFunction<D>::value;
  }

  template <typename D>
  static constexpr bool Fits() {
    return sizeof(D) <= kSize && alignof(D) <= kAlign && std::is_nothrow_move_constructible_v<D>;
  }

  template <typename D>
  static constexpr Ops kInline{
      [](void* p) { (*static_cast<D*>(p))(); },
      [](void* to, void* from) {
        D* f = static_cast<D*>(from);
        ::new (to) D(std::move(*f));
        f->~D();
      },
      [](void* p) { static_cast<D*>(p)->~D(); }};

  template <typename D>
  static constexpr Ops kHeap{
      [](void* p) { (**static_cast<D**>(p))(); },
      [](void* to, void* from) { ::new (to) D*(*static_cast<D**>(from)); },
      [](void* p) { delete *static_cast<D**>(p); }};

  alignas(kAlign) unsigned char buf_[kSize];
  const Ops* ops_ = nullptr;
};
