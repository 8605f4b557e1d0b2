#include "engine/animation_clip.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {

AnimationClip& AnimationClip::AddEvent(AnimationEvent e) {
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, std::string stringParameter) {
  AnimationEvent e;
  e.time = time;
  e.functionName = std::move(functionName);
  e.stringParameter = std::move(stringParameter);
  return AddEvent(std::move(e));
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
