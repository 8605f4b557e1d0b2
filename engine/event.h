#pragma once
// Multicast delegate: listeners are added and removed by the id that Add returns.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  ListenerId Add(Handler h) {
    const ListenerId id = ++next_;
    handlers_.push_back({id, std::move(h)});
    return id;
  }
  void Remove(ListenerId id) {
    for (auto& e : handlers_)
      if (e.id == id) e.id = 0;  // removed lazily: Invoke may be iterating
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : handlers_) e.id = 0;
    if (depth_ == 0) handlers_.clear();
  }
  bool Empty() const {
    for (const auto& e : handlers_)
      if (e.id) return false;
    return true;
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : handlers_) n += e.id ? 1 : 0;
    return n;
  }
  // Listeners added during a call are not called until the next one.
  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (handlers_[i].id == 0) continue;
      Handler h = handlers_[i].fn;  // a copy: the listener may remove itself
      h(args...);
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    Handler fn;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> handlers_;
  ListenerId next_ = 0;
  int depth_ = 0;
};

}  // namespace engine
