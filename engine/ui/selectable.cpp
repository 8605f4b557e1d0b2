/*
 * Decides whether a widget can be used, from its own flag, its canvas groups, its activity and the
 * event system's answer.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(gameObject()); }

bool Selectable::CanBeUsed() const {
  return IsActive() && IsInteractable() && EventSystem::Check(gameObject()) == InputResult::Delivered;
}

}  // namespace engine
