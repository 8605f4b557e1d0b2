/*
 * Offers two ways out after a defeat, home or the tournament tab. Both first have the minigame
 * host, if there is one, reset the boss minigame, and both end by moving the popup offscreen. The
 * tournament way waits in between and switches the main menu's tab. The template's buttons report
 * the click to analytics before they act.
 */
#include "ui/lose_popup_v2.h"

#include "core/timer.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "fights/game_mini_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_tab_btn_ui_handler.h"

void LosePopupV2::BackHome() {
  if (GameMiniManager* host = GameMiniManager::Instance()) host->ResetMinigameBoss(true);
  MoveOffscreen(nullptr);
}

void LosePopupV2::GoTournamentMenu() {
  if (GameMiniManager* host = GameMiniManager::Instance()) host->ResetMinigameBoss(true);
  engine::Ref<LosePopupV2> self(this);
  // The tab is opened 0.2 s after the reset; if the popup is destroyed in the meantime, the switch
  // is dropped as well.
  Timer::DelayedCall(0.2f, [self] {
    if (!self) return;
    if (MainMenu* screen = MainMenu::Instance())
      if (MenuTabBtnUiHandler* button = screen->GetTabMenuBtn(MenuTabRoute::Tournament)) {
        button->Select();
        screen->OpenTabMenu(button, MenuTabRoute::Tournament, MainMenu::PopupOpenFrom::TabMenu, nullptr, false);
      }
    // This stands outside the lookups, so the popup closes even when the main menu or its
    // tournament button is not there.
    self->MoveOffscreen(nullptr);
  }, this);
}

void LosePopupV2::FireAnalyticsEventPopupClick(const std::string& clickPosition) {
  // Without an analytics manager the click goes unreported and the button still works.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventPopupClick("levelup_story_fight", clickPosition);
}

void LosePopupV2::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<LosePopupV2>();
    engine::GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText("YOU LOST");
    engine::Ref<LosePopupV2> ref(popup);
    auto* home = engine::GameObject::Create("BackHome", &root)->AddComponent<engine::Button>();
    home->onClick.Add([ref] {
      if (!ref) return;
      ref->FireAnalyticsEventPopupClick("home");
      ref->BackHome();
    });
    auto* tournament = engine::GameObject::Create("Tournament", &root)->AddComponent<engine::Button>();
    tournament->onClick.Add([ref] {
      if (!ref) return;
      ref->FireAnalyticsEventPopupClick("tournament");
      ref->GoTournamentMenu();
    });
  });
}
