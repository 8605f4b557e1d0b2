#pragma once
// Animation clips as the players see them: a name, a length, a wrap mode and timed events.
//
// Nothing is sampled; a clip is the timing of an animation. Its events reach the components on
// the playing object that implement AnimationEventListener, and the player's own event.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component_slots.h"
#include "engine/ref.h"

namespace engine {

class Component;
class GameObject;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// Which event of a clip an event is, while the clip holds it: unique, and set when the clip takes
// the event. A clip's events are read-only, so a listener may keep what it read from an event's
// texts under its stamp. A copy is unstamped (0), since its texts may change; a move carries it.
class AnimationEventStamp {
 public:
  AnimationEventStamp() = default;
  AnimationEventStamp(const AnimationEventStamp&) noexcept {}
  AnimationEventStamp(AnimationEventStamp&& o) noexcept : value_(o.value_) { o.value_ = 0; }
  AnimationEventStamp& operator=(const AnimationEventStamp&) noexcept {
    value_ = 0;
    return *this;
  }
  AnimationEventStamp& operator=(AnimationEventStamp&& o) noexcept {
    value_ = o.value_;
    o.value_ = 0;
    return *this;
  }
  std::uint64_t value() const { return value_; }

 private:
  friend class AnimationClip;
  std::uint64_t value_ = 0;
};

// One event of a clip: the receiver's function name and the parameters it is called with.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
  AnimationEventStamp stamp;
};

class AnimationClip {
 public:
  // Tolerance on event times; a player starting a clip looks back further than this.
  static constexpr double kTimeSlack = 1e-6;
  static constexpr double kStartLookBack = 1e-5;

  AnimationClip() : eventsRevision_(NextEventsRevision()) {}
  AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default)
      : name(std::move(name)), length(length < 0 ? 0 : length), wrapMode(wrapMode), eventsRevision_(NextEventsRevision()) {}

  static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop ? WrapMode::Loop : WrapMode::Default);
  }

  std::string name;
  float length = 0;
  WrapMode wrapMode = WrapMode::Default;

  bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
  // Events stay sorted by time (equal times keep the order they were added in).
  AnimationClip& AddEvent(AnimationEvent e);
  // Shorthand for the common form: a function called with one text.
  AnimationClip& AddEvent(float time, std::string functionName, std::string stringParameter = {});
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Calls `raise` for each event whose time of play lies in (from, to], counting from the clip's
  // start in seconds of play (from < 0 includes the events at 0). Both ends are taken a hair
  // late, so that frames of 1/60 s summed to a clip's end reach the events there. Looping clips repeat their
  // events once per pass; others raise each event at most once. Stops early when `raise` returns
  // false (the player went away).
  template <typename F>
  bool ForEachEventBetween(double from, double to, F&& raise) const;

  // A time of play no event after `from` comes before: for every f >= from, ForEachEventBetween(f, to)
  // raises nothing while to + kTimeSlack < EventsAfterBound(from). Infinity when no event is ahead;
  // minus infinity when it cannot tell (the walk must be made). Depends on the events, length and
  // wrap mode only.
  double EventsAfterBound(double from) const;
  // Unique among all clips and moved on by every AddEvent, so a bound can be kept against it.
  std::uint64_t eventsRevision() const { return eventsRevision_; }

 private:
  static std::uint64_t NextEventsRevision() {
    static std::uint64_t next = 0;
    return ++next;
  }

  std::vector<AnimationEvent> events_;
  std::uint64_t eventsRevision_;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

// Implemented by components that receive the animation events of players on their object.
class AnimationEventListener {
 public:
  virtual ~AnimationEventListener() = default;
  virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

// Sends an event to every listener component on the object, disabled ones included, as the
// engine's message sending does; listeners destroyed by an earlier one are skipped.
void SendAnimationEvent(GameObject& target, const AnimationEvent& e);

// SendAnimationEvent for a player that sends to one object over and over: the listeners are found
// once and the object's components are only compared with those seen then before each send (every
// one the same live component, in the same place), so a send looks at no component's type. No
// component comes or goes without moving LayoutGeneration, so while it stands not even that.
class AnimationEventListeners {
 public:
  void Send(GameObject& target, const AnimationEvent& e);

 private:
  struct Listener {
    AnimationEventListener* listener = nullptr;
    const LifeToken* token = nullptr;  // its component's, held by slots_
  };
  bool Matches(const GameObject& target);

  const GameObject* target_ = nullptr;
  ComponentSlots slots_;             // target_'s components when the listeners were found
  std::vector<Listener> listeners_;  // in slot order
  std::uint64_t matchedAt_ = 0;      // LayoutGeneration when slots_ last matched target_
  bool sending_ = false;
};

template <typename F>
bool AnimationClip::ForEachEventBetween(double from, double to, F&& raise) const {
  if (events_.empty() || to <= from) return true;
  const double len = length;
  if (!isLooping() || len <= 0) {
    for (const auto& e : events_)
      if (e.time > from + kTimeSlack && e.time <= to + kTimeSlack)
        if (!raise(e)) return false;
    return true;
  }
  // Pass k holds the event times k*len + e.time; walk the passes the interval touches.
  long long pass = from < 0 ? 0 : static_cast<long long>(from / len);
  for (; static_cast<double>(pass) * len <= to + kTimeSlack; ++pass) {
    for (const auto& e : events_) {
      const double at = static_cast<double>(pass) * len + e.time;
      if (at > from + kTimeSlack && at <= to + kTimeSlack)
        if (!raise(e)) return false;
    }
  }
  return true;
}

}  // namespace engine
