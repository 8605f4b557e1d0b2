/*
 * Writes the given message into its label, and does nothing when no label is set.
 */
#pragma once
// One error line.
#include <string>

#include "engine/ref.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class ErrorPopupMenu : public PopupMenu {
 public:
  engine::Ref<engine::Text> m_error;

  void Set(const std::string& error) {
    if (m_error) m_error->SetText(error);
  }
};
