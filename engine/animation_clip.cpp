#include "engine/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"

namespace engine {

AnimationClip& AnimationClip::AddEvent(AnimationEvent e) {
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  static std::uint64_t stamps = 0;
  at = events_.insert(at, std::move(e));
  at->stamp.value_ = ++stamps;
  eventsRevision_ = NextEventsRevision();
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, std::string stringParameter) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(functionName);
  e.stringParameter = std::move(stringParameter);
  return AddEvent(std::move(e));
}

double AnimationClip::EventsAfterBound(double from) const {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  if (events_.empty()) return kNone;
  const double after = from + kTimeSlack;
  const double len = length;
  // The same times as the walk works out, so the bound compares with them exactly.
  if (!isLooping() || len <= 0) {
    double least = kNone;
    for (const auto& e : events_)
      if (e.time > after && e.time < least) least = e.time;
    return least;
  }
  if (std::isnan(from) || !std::isfinite(len) || events_.front().time < 0) return -kNone;
  // Passes k and k+1 are looked at; every time of a later pass is at least (k+2)*len, as the
  // walk rounds it (event times are not negative).
  const long long first = from < 0 ? 0 : static_cast<long long>(from / len);
  double least = static_cast<double>(first + 2) * len;
  const double base = static_cast<double>(first) * len, next = static_cast<double>(first + 1) * len;
  for (const auto& e : events_) {
    const double at = base + e.time, then = next + e.time;
    if (at > after && at < least) least = at;
    if (then > after && then < least) least = then;
  }
  return least;
}

void AnimationEventListeners::Send(GameObject& target, const AnimationEvent& e) {
  if (sending_) {
    // A listener made the same player send again: the list in use stays as it is.
    SendAnimationEvent(target, e);
    return;
  }
  if (!Matches(target)) {
    target_ = &target;
    slots_.Take(target);
    listeners_.clear();
    for (const auto& c : target.components())
      if (auto* listener = c ? dynamic_cast<AnimationEventListener*>(c.get()) : nullptr)
        listeners_.push_back({listener, c->Token().get()});
    matchedAt_ = LayoutGeneration();
  }
  struct Sending {
    bool& flag;
    explicit Sending(bool& f) : flag(f) { flag = true; }
    ~Sending() { flag = false; }
  } sending(sending_);
  for (const Listener& l : listeners_)
    if (l.token->alive) l.listener->OnAnimationEvent(e);
}

bool AnimationEventListeners::Matches(const GameObject& target) {
  if (target_ != &target) return false;
  if (matchedAt_ == LayoutGeneration()) return true;  // no component anywhere came or went since
  if (!slots_.Holds(target)) return false;
  matchedAt_ = LayoutGeneration();
  return true;
}

void SendAnimationEvent(GameObject& target, const AnimationEvent& e) {
  // Listeners may destroy each other or the object: hold handles, not pointers. An object has a
  // few listeners, so they are held on the stack (events fire on every training pass).
  constexpr std::size_t kInline = 8;
  std::pair<Ref<Component>, AnimationEventListener*> inlineListeners[kInline];
  std::vector<std::pair<Ref<Component>, AnimationEventListener*>> more;
  std::size_t count = 0;
  for (const auto& c : target.components()) {
    auto* listener = c ? dynamic_cast<AnimationEventListener*>(c.get()) : nullptr;
    if (!listener) continue;
    if (count < kInline) inlineListeners[count++] = {Ref<Component>(c.get()), listener};
    else more.emplace_back(Ref<Component>(c.get()), listener);
  }
  const auto raise = [&](const std::pair<Ref<Component>, AnimationEventListener*>& entry) {
    if (entry.first.Get()) entry.second->OnAnimationEvent(e);
  };
  for (std::size_t i = 0; i < count; ++i) raise(inlineListeners[i]);
  for (const auto& entry : more) raise(entry);
}

}  // namespace engine
