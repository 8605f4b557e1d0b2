/*
 * Shows and hides a button's two look objects, as opposites in Active and together in ActiveAll.
 */
#include "ui/button_handler.h"

#include "core/hb_utils.h"

void ButtonHandler::Active(bool value) {
  HbUtils::SetActiveIfNot(m_active.Get(), value);
  HbUtils::SetActiveIfNot(m_deactive.Get(), !value);
}

void ButtonHandler::ActiveAll(bool value) {
  HbUtils::SetActiveIfNot(m_active.Get(), value);
  HbUtils::SetActiveIfNot(m_deactive.Get(), value);
}
