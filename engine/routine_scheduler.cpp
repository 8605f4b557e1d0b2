#include "engine/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_guard.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  // The routine ends; its owner and the frame go on.
  LogCaughtException("A routine");
}

bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  RoutineScheduler& scheduler = Engine::Current().routines();
  const RoutineId id = scheduler.Start(parent->owner, std::move(child));
  if (!scheduler.IsRunning(id)) return false;  // finished at once: the parent goes on
  parent->wait = WaitKind::Child;
  parent->child = id;
  return true;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

std::int64_t RoutineScheduler::Frame() const { return time_ ? time_->frameCount : 0; }

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineId id) {
  if (id.gen == 0 || id.slot >= slots_.size()) return nullptr;
  Slot& s = slots_[id.slot];
  return s.handle && s.gen == id.gen ? &s : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineId id) const {
  return const_cast<RoutineScheduler*>(this)->Find(id);
}

bool RoutineScheduler::IsRunning(RoutineId id) const { return Find(id) != nullptr; }

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  if (++nextGen_ == 0) nextGen_ = 1;
  const RoutineId id{index, nextGen_};
  Slot& s = slots_[index];
  s = Slot{};
  s.handle = h;
  s.owner = owner;
  s.gen = id.gen;
  h.promise().self = id;
  h.promise().owner = owner;
  if (owner) owner->routines_.push_back(id);
  ++running_;
  Resume(id);
  return id;
}

void RoutineScheduler::Resume(RoutineId id) {
  if (Slot* s = Find(id)) Resume(id, s);
}

void RoutineScheduler::Resume(RoutineId id, Slot* s) {
  if (s->resuming) return;
  s->resuming = true;
  Routine::Handle h = s->handle;
  h.promise().wait = WaitKind::None;
  h.resume();
  s = &slots_[id.slot];  // resuming may have grown the slot list
  s->resuming = false;
  if (s->stopRequested || h.done()) {
    Finish(id);
    return;
  }
  s->suspendedFrame = Frame();
  Queue(id);
}

void RoutineScheduler::Queue(RoutineId id) {
  auto& p = slots_[id.slot].handle.promise();
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame:
    case WaitKind::NextFrameUntil:
      nextFrame_.push_back(id);
      break;
    case WaitKind::Scaled:
      scaled_.push({(time_ ? time_->time : 0) + p.seconds, order_++, id});
      break;
    case WaitKind::Unscaled:
      unscaled_.push({(time_ ? time_->unscaledTime : 0) + p.seconds, order_++, id});
      break;
    case WaitKind::Until:
    case WaitKind::Child:
      polled_.push_back(id);
      break;
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back(id);
      break;
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  Slot* s = Find(id);
  if (!s) return;
  if (s->resuming) {
    s->stopRequested = true;  // it ends at its next wait
    return;
  }
  Finish(id);
}

void RoutineScheduler::Finish(RoutineId id) {
  Slot* s = Find(id);
  if (!s) return;
  Routine::Handle h = s->handle;
  const bool waitingOnChild = !h.done() && h.promise().wait == WaitKind::Child;
  const RoutineId child = h.promise().child;
  Component* owner = s->owner;
  s->handle = {};
  s->owner = nullptr;
  free_.push_back(id.slot);
  --running_;
  if (owner) std::erase(owner->routines_, id);
  h.destroy();
  if (waitingOnChild) Stop(child);
}

void RoutineScheduler::RunTimed(TimedHeap& heap, double now) {
  const std::int64_t frame = Frame();
  std::vector<Timed> later;
  while (!heap.empty() && heap.top().at <= now) {
    const Timed t = heap.top();
    heap.pop();
    const Slot* s = Find(t.id);
    if (!s) continue;
    if (s->suspendedFrame >= frame) {
      later.push_back(t);  // waited in this very frame: one step a frame
      continue;
    }
    Resume(t.id);
  }
  for (const Timed& t : later) heap.push(t);
}

void RoutineScheduler::RunFrameNow() {
  const std::int64_t frame = Frame();
  enum class Test { Ready, Waiting, Ended };
  // A next-frame test, asked where the routine's own test would run and as if it ran there: a
  // stop from inside ends the routine at its next wait (this one when the test is false, the one
  // after its resume when true), and a throw or an empty test ends it with the routine's log.
  const auto test = [&](RoutineId id, Slot* s) {
    auto& p = s->handle.promise();
    s->resuming = true;
    bool ready = false, failed = false;
    try {
      ready = p.condition();
    } catch (...) {
      LogCaughtException("A routine");  // as the routine's own test would end it
      failed = true;
    }
    s = Find(id);  // the test may have grown the slot list
    if (!s) return Test::Ended;
    s->resuming = false;
    if (failed || (s->stopRequested && !ready)) {
      Finish(id);
      return Test::Ended;
    }
    if (ready) return Test::Ready;
    s->suspendedFrame = frame;
    return Test::Waiting;
  };
  if (!nextFrame_.empty()) {
    // Walked from a spare vector swapped in, so that it does not allocate in a frame.
    std::vector<RoutineId> list = TakeSpare();
    list.swap(nextFrame_);
    // What the walk keeps or queues again goes back in the order it comes.
    for (const RoutineId& id : list) {
      Slot* s = Find(id);
      if (!s) continue;
      if (s->suspendedFrame >= frame) {
        nextFrame_.push_back(id);
        continue;
      }
      if (s->handle.promise().wait == WaitKind::NextFrameUntil) {
        const Test t = test(id, s);
        if (t == Test::Ended) continue;
        if (t == Test::Waiting) {
          nextFrame_.push_back(id);
          continue;
        }
        s = Find(id);
      }
      Resume(id, s);
    }
    GiveSpare(std::move(list));
  }
  const double scaledNow = time_ ? time_->time : 0, unscaledNow = time_ ? time_->unscaledTime : 0;
  if (Due(scaled_, scaledNow)) RunTimed(scaled_, scaledNow);
  if (Due(unscaled_, unscaledNow)) RunTimed(unscaled_, unscaledNow);
  if (!polled_.empty()) {
    std::vector<RoutineId> list = TakeSpare();
    list.swap(polled_);
    for (const RoutineId& id : list) {
      Slot* s = Find(id);
      if (!s) continue;
      if (s->suspendedFrame >= frame) {
        polled_.push_back(id);
        continue;
      }
      auto& p = s->handle.promise();
      bool ready;
      if (p.wait == WaitKind::Child) {
        ready = !IsRunning(p.child);
      } else if (!p.condition) {
        ready = true;
      } else {
        // Held here while it runs: the call may stop this routine and free its frame.
        auto condition = std::move(p.condition);
        ready = condition();
        if (Slot* still = Find(id)) still->handle.promise().condition = std::move(condition);
      }
      if (!Find(id)) continue;
      if (ready) Resume(id);
      else polled_.push_back(id);
    }
    GiveSpare(std::move(list));
  }
}

std::vector<RoutineId> RoutineScheduler::TakeSpare() {
  std::vector<RoutineId> list = std::move(spare_);
  list.clear();
  return list;
}

void RoutineScheduler::GiveSpare(std::vector<RoutineId> list) {
  list.clear();
  if (list.capacity() > spare_.capacity()) spare_ = std::move(list);
}

void RoutineScheduler::RunEndOfFrameNow() {
  std::vector<RoutineId> list;
  list.swap(endOfFrame_);
  for (const RoutineId& id : list) Resume(id);
}

void RoutineScheduler::StopAll() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].handle) {
      slots_[i].stopRequested = false;
      slots_[i].resuming = false;
      Finish({i, slots_[i].gen});
    }
  nextFrame_.clear();
  polled_.clear();
  endOfFrame_.clear();
  scaled_ = {};
  unscaled_ = {};
}

}  // namespace engine
