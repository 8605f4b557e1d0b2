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
  // Listeners may destroy each other or the object: hold handles, not pointers.
  std::vector<Ref<Component>> listeners;
  for (const auto& c : target.components())
    if (c && dynamic_cast<AnimationEventListener*>(c.get())) listeners.emplace_back(c.get());
  for (auto& ref : listeners) {
    Component* c = ref.Get();
    if (c) dynamic_cast<AnimationEventListener*>(c)->OnAnimationEvent(e);
  }
}

}  // namespace engine
