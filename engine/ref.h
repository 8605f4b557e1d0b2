#pragma once
// Handles to engine objects that read as gone once the object is destroyed.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

struct LifeToken {
  bool alive = true;
};

namespace detail {
// What a handle to nothing points at: never alive and owned by no one, so a handle always has a
// token to read and copying an empty one counts nothing.
inline const LifeToken deadToken{false};
inline std::shared_ptr<const LifeToken> DeadToken() noexcept {
  return std::shared_ptr<const LifeToken>(std::shared_ptr<const LifeToken>(), &deadToken);
}
}  // namespace detail

// Base of everything the engine can destroy: game objects and components.
class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->alive = false; }

  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 protected:
  friend class Engine;
  void MarkDead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = p->Token();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}
  Ref(const Ref&) = default;
  Ref& operator=(const Ref&) = default;
  // A handle moved from reads as empty, as one reset does.
  Ref(Ref&& o) noexcept : ptr_(o.ptr_), token_(std::exchange(o.token_, detail::DeadToken())) {}
  Ref& operator=(Ref&& o) noexcept {
    ptr_ = o.ptr_;
    token_ = std::exchange(o.token_, detail::DeadToken());
    return *this;
  }

  // The token is never null (an empty handle holds the dead one): one read says whether it lives.
  T* Get() const { return token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    ptr_ = nullptr;
    token_ = detail::DeadToken();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const LifeToken> token_ = detail::DeadToken();
};

}  // namespace engine
