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

  // While a call runs, a new listener waits beside the list, so the list a call walks never moves
  // under the listener it is running.
  ListenerId Add(Handler h) {
    const ListenerId id = ++next_;
    if (depth_ == 0) {
      handlers_.push_back({id, std::move(h)});
    } else {
      added_.push_back({id, std::move(h)});
      pending_ = true;
    }
    return id;
  }
  void Remove(ListenerId id) {
    for (auto& e : handlers_)
      if (e.id == id) e.id = 0;  // removed lazily: Invoke may be iterating
    for (auto& e : added_)
      if (e.id == id) e.id = 0;
    pending_ = true;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : handlers_) e.id = 0;
    for (auto& e : added_) e.id = 0;
    pending_ = true;
    if (depth_ == 0) Compact();
  }
  bool Empty() const { return Count() == 0; }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : handlers_) n += e.id ? 1 : 0;
    for (const auto& e : added_) n += e.id ? 1 : 0;
    return n;
  }
  // Listeners added during a call are not called until the next one.
  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = handlers_.size();
    const std::size_t waiting = added_.size();
    // In place: nothing is added to or erased from this list until the outermost call ends.
    for (std::size_t i = 0; i < n; ++i)
      if (handlers_[i].id != 0) handlers_[i].fn(args...);
    // A call made from a listener also reaches those added before it began; that list may still
    // grow, so each is run from a copy.
    for (std::size_t i = 0; i < waiting; ++i) {
      if (added_[i].id == 0) continue;
      Handler h = added_[i].fn;
      h(args...);
    }
    if (--depth_ == 0 && pending_) Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    Handler fn;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    for (Entry& e : added_)
      if (e.id != 0) handlers_.push_back(std::move(e));
    added_.clear();
    pending_ = false;
  }
  std::vector<Entry> handlers_;
  std::vector<Entry> added_;  // added while a call runs, in order
  ListenerId next_ = 0;
  int depth_ = 0;
  bool pending_ = false;  // something was removed or added since the last compaction
};

}  // namespace engine
