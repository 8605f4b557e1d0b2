/*
 * Holds the on/off state of toggles and keeps those in a group exclusive. A click goes through
 * SetIsOn to Set, which writes the state and, if the group and the toggle are active, has the
 * group switch the others off before the toggle's own listeners run. Each side refers to the other
 * through a Ref: SetGroup registers the toggle, and OnDestroy removes it.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

Toggle::~Toggle() = default;

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (group) {
    group->Register(*this);
    if (isOn_ && IsActive()) group->NotifyToggleOn(*this);
  }
}

void Toggle::OnEnable() {
  // Coming back on while on wins the group, as a freshly shown tab would.
  if (ToggleGroup* g = group_.Get())
    if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(*this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  // Written before the group is asked, so AnyTogglesOn below sees the new state and, on switching
  // off, tells whether another toggle is on.
  isOn_ = on;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && IsActive()) {
    // The last toggle of a group without switch-off stays on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  // When the group has turned a switch-off back on, isOn_ differs from on and no event is sent.
  if (notify && isOn_ == on) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle& t) {
  for (auto& r : toggles_)
    if (r.Get() == &t) return;
  toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
  // Entries whose toggle is gone are dropped along the way.
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  for (Toggle* t : Toggles())
    if (t != &toggle && t->isOn_) {
      // Written directly and not through Set, so the group's rule is not applied again for each
      // toggle.
      t->isOn_ = false;
      if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const auto& r : toggles_)
    if (Toggle* t = r.Get()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->isOn_) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : Toggles())
    if (t->isOn_) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = allowSwitchOff;
  // Without this the last toggle on would refuse to go off; the old setting comes back after the
  // loop.
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) t->Set(false, sendCallback);
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  const auto toggles = Toggles();
  if (toggles.empty()) return;
  if (Toggle* first = GetFirstActiveToggle()) {
    // If several toggles start out on, the first one in registration order stays and the others go
    // off, with their listeners called.
    NotifyToggleOn(*first);
    return;
  }
  if (!allowSwitchOff) {
    toggles.front()->isOn_ = true;
    toggles.front()->onValueChanged.Invoke(true);
  }
}

}  // namespace engine
