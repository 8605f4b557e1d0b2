/*
 * Fills one row per value, hides the rows left over and ignores values beyond the last row; Update
 * closes the popup once _timeRemaining has run down to 0.
 */
#include "ui/text_timer_popup_menu.h"

#include "engine/ui/text.h"

void TextTimerPopupMenu::Set(const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < optionals.size(); ++i) {
    engine::GameObject* row = optionals[i].Get();
    if (!row) continue;
    row->SetActive(i < values.size());
    if (i >= values.size()) continue;
    if (auto* label = row->GetComponentInChildren<engine::Text>(true)) label->SetText(values[i]);
  }
}

void TextTimerPopupMenu::Update() {
  PopupMenu::Update();
  if (_timeRemaining <= 0 && gameObject().activeInHierarchy()) MoveOffscreen(nullptr);
}
