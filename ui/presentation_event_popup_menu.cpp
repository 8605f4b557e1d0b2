/*
 * Opens the battle pass from its button, then closes itself even without a hub.
 */
#include "ui/presentation_event_popup_menu.h"

#include "ui/menu_manager.h"

void PresentationEventPopupMenu::OnGo_Clicked() {
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayBattlePass();
  OnBack();
}

void PresentationEventPopupMenu::OnBack() { PopupMenu::OnBack(); }
