/*
 * Keeps a group icon's two callbacks and its focus object from setup until a tap. Clicking
 * switches the focus object on before running the confirm action, going back switches it off
 * before running the back action, and an absent object or action is skipped.
 */
#include "progression/group_economy_on_screen_item.h"

#include "progression/economy_on_screen_item.h"

void GroupEconomyOnScreenItem::Set(const std::string& taskName, std::function<void()> call, std::function<void()> back,
                                   engine::GameObject* groupFocus) {
  _confirmAction = std::move(call);
  _backAction = std::move(back);
  _groupFocus = groupFocus;
  EconomyOnScreenItem::SetUprightSprite(m_Icon.Get(), taskName);
}

// The two marks are opposites: one goes on as the other goes off.
void GroupEconomyOnScreenItem::Selected(bool value) {
  if (m_Selected) m_Selected->SetActive(value);
  if (m_Deselected) m_Deselected->SetActive(!value);
}

void GroupEconomyOnScreenItem::Clicked() {
  if (_groupFocus) _groupFocus->SetActive(true);
  if (_confirmAction) _confirmAction();
}

void GroupEconomyOnScreenItem::Back() {
  if (_groupFocus) _groupFocus->SetActive(false);
  if (_backAction) _backAction();
}
