/*
 * Keeps one tab button's lock, selection and notification dot as flags and redraws its child
 * objects from them. A press enters at OnBtnSelected, which for the Shop route first compares the
 * connection with the lock, then shows the hint or goes on to PressThrough, which selects the
 * button and raises TabMenuButtonSelected. Locks have two sources: the level and tutorial rules,
 * run again by CheckUnlockCondition, and the connection or store locks, which set
 * noCheckUnlockCondition so that those runs leave them alone.
 */
#include "ui/menu_tab_btn_ui_handler.h"

#include "ads/monetizr_sponsored_manager.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/network_utils.h"
#include "fights/minigames_menu.h"
#include "fights/trivia_manager.h"
#include "progression/game_tutorial_manager.h"
#include "room/game_room_manager.h"
#include "shop/iap_manager.h"
#include "ui/main_menu.h"

namespace {

// With no game state the progress reads 0, so a gate above level 0 stays shut.
int Progress() {
  const GameState* state = GameManager::CurrentState();
  return state ? state->Progress : 0;
}

bool StorePurchasesOn() {
  const IAPManager* store = IAPManager::Instance();
  // A missing store manager counts as purchases on; only an existing one with enableGameIAP off
  // says no.
  return !store || store->enableGameIAP;
}

// The trivia shortcut's level in the minigame list (never reached without the strip).
int TriviaShortcutLevel() {
  const MinigamesMenu* strip = MinigamesMenu::Instance();
  // Without the strip the level is 100, which loses to any lower level in the std::min of
  // CheckLevelUnlockButtonMinigame.
  return strip ? strip->MinigameLevelSupported("Trivia") : MenuTabBtnUiHandler::kNoShortcutLevel;
}
bool TriviaShortcutReached() {
  const TriviaManager* trivia = TriviaManager::Instance();
  const MinigamesMenu* strip = MinigamesMenu::Instance();
  return trivia && trivia->Enable() && strip && strip->MinigameSupported("Trivia");
}

int SubmainTutorialLevel() {
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  // Level 11 stands in while there is no tutorial manager to ask.
  return tutorial ? tutorial->SubmainTutorialLevel : 11;
}

}  // namespace

// ---- Lifecycle ---------------------------------------------------------------------------------

void MenuTabBtnUiHandler::Start() {
  // The listeners capture a raw this, so their ids are kept for OnDestroy to remove them. If a
  // manager does not exist yet, nothing is subscribed and the id stays 0.
  if (GameTutorialManager* tutorial = GameTutorialManager::Instance())
    tutorialListener_ = tutorial->TutorialFinishInit.Add([this] { OnTutorialFinishInit(); });
  if (GameRoomManager* room = GameRoomManager::Instance())
    levelUpListener_ = room->LevelUpFinished.Add([this] { OnFinishedLevelUp(); });
  CheckUnlockCondition();
}

void MenuTabBtnUiHandler::OnDestroy() {
  if (GameTutorialManager* tutorial = GameTutorialManager::Instance(); tutorial && tutorialListener_)
    tutorial->TutorialFinishInit.Remove(tutorialListener_);
  if (GameRoomManager* room = GameRoomManager::Instance(); room && levelUpListener_)
    room->LevelUpFinished.Remove(levelUpListener_);
}

void MenuTabBtnUiHandler::OnEnable() {
  const MainMenu* screen = MainMenu::Instance();
  const bool tabOpen = screen && screen->IsOpenFullTabMenuPopup();
  // With no full tab popup open, or no main screen, Home is the selected tab. The flag is set even
  // on a locked button, whose redraw then does nothing.
  isSelected = tabOpen ? targetRoute == screen->currentOpenRoute : targetRoute == MenuTabRoute::Home;
  UpdateBtnView();
}

// Stops the wait as well as hiding the hint, so the hint is not still up when the button is
// enabled again.
void MenuTabBtnUiHandler::OnDisable() { DisableUnlockHint(); }

// ---- Look ------------------------------------------------------------------------------------

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void MenuTabBtnUiHandler::UpdateBtnView() {
  // While locked, the icons belong to LockButton; drawing here would bring iconNormal back over
  // the lock look.
  if (isButtonLocked) return;
  Show(selectedBg, isSelected);
  Show(iconSelected, isSelected);
  Show(nameOnSelected, isSelected);
  Show(iconNormal, !isSelected);
  // The two dots share one flag and split on the selection, so at most one of them is shown.
  Show(notiDot, isNotiEnable && !isSelected);
  Show(notiDot_Selected, isNotiEnable && isSelected);
}

// Only a change of selection moves the teaser: the dots are refreshed every second, and each
// re-check restarts the teaser's wait.
void MenuTabBtnUiHandler::TellSponsorSelection() {
  if (isButtonLocked) return;
  MonetizrSponsoredManager* sponsor = MonetizrSponsoredManager::Instance();
  if (!sponsor) return;
  if (isSelected)
    sponsor->HideTeaser();
  else if (sponsor->HasActiveCampaigns())
    sponsor->CheckAndActiveMonetizrFloatIcon();
}

void MenuTabBtnUiHandler::Select() {
  if (isButtonLocked) return;
  // Pressing Home twice leaves it selected, while pressing Shop twice selects it and then clears
  // it again.
  isSelected = (targetRoute == MenuTabRoute::Home || targetRoute == MenuTabRoute::None) ? true : !isSelected;
  UpdateBtnView();
  TellSponsorSelection();
}

void MenuTabBtnUiHandler::ForceSelect() {
  if (isButtonLocked) return;
  // Unlike Select this never toggles, so repeated calls leave the button selected.
  isSelected = true;
  UpdateBtnView();
  TellSponsorSelection();
}

void MenuTabBtnUiHandler::Deselect() {
  // Has no lock test: a locked button still drops its flag, while the redraw and the sponsor call
  // return early.
  isSelected = false;
  UpdateBtnView();
  TellSponsorSelection();
}

void MenuTabBtnUiHandler::SetNotification(bool isEnable, int /*quantity*/, bool toggleNotiOnClick) {
  if (isButtonLocked) {
    // The flag is dropped, not kept for later, so an old dot does not turn up after an unlock.
    isNotiEnable = false;
    return;
  }
  isNotiEnable = isEnable;
  isToggleOffNotiOnClick = toggleNotiOnClick;
  UpdateBtnView();
}

void MenuTabBtnUiHandler::ToggleOffNotiIfNeeded() {
  // Only a dot set with toggleNotiOnClick goes away on a press; others stay until SetNotification
  // changes them.
  if (!isToggleOffNotiOnClick) return;
  isNotiEnable = false;
  UpdateBtnView();
}

// ---- Press -----------------------------------------------------------------------------------

void MenuTabBtnUiHandler::OnBtnSelected() {
  // The connection is read afresh on each Shop press, since it may have changed since the button
  // was last locked or unlocked.
  if (targetRoute == MenuTabRoute::Shop) {
    const bool online = NetworkUtils::HasConnection();
    if (!online && !isButtonLocked) {
      // Does not return: the button is now locked, so the test below shows the no-connection hint
      // for this same press.
      LockButtonOnNoInternet(true);
    } else if (online && isButtonLocked) {
      GameManager* gm = GameManager::Instance();
      // The store's answer may come after the button is destroyed, hence the Ref and the test
      // inside the closure.
      engine::Ref<MenuTabBtnUiHandler> self(this);
      auto afterStore = [self] {
        MenuTabBtnUiHandler* me = self.Get();
        if (!me) return;
        me->LockButtonOnNoInternet(false);
        me->PressThrough();
      };
      if (gm)
        gm->EnsureInitIAPManager(afterStore);
      else
        afterStore();
      // The press is finished by afterStore. Going on from here would show the hint on a button
      // that is about to be unlocked.
      return;
    }
  }
  if (isButtonLocked) {
    ShowUnlockHint();
    return;
  }
  PressThrough();
}

void MenuTabBtnUiHandler::PressThrough() {
  ToggleOffNotiIfNeeded();
  Select();
  // Raised last, so listeners already see the new selection and the cleared dot.
  TabMenuButtonSelected.Invoke(this, targetRoute);
}

// ---- Locks -----------------------------------------------------------------------------------

void MenuTabBtnUiHandler::LockButtonOnNoInternet(bool isLock) {
  // Both special locks share this flag, so a repeated call does nothing, and a connection lock
  // placed over a store lock keeps the store's hint.
  if (isLock == noCheckUnlockCondition) return;
  noCheckUnlockCondition = isLock;
  if (isLock) {
    LockButton();
    // Set before SetUnlockHintText, which prefers this message to the level text.
    customHintMessage = kNoInternetHint;
    SetUnlockHintText();
    isNotiEnable = false;
  } else if (StorePurchasesOn()) {
    UnlockButton();
  }
}

void MenuTabBtnUiHandler::LockButtonOnNoIAPAvailable(bool isLock) {
  if (isLock == noCheckUnlockCondition) return;
  noCheckUnlockCondition = isLock;
  if (!isLock) return;  // the level rules or the connection unlock it later
  LockButton();
  customHintMessage = kIAPUnavailableHint;
  SetUnlockHintText();
  isNotiEnable = false;
}

void MenuTabBtnUiHandler::CheckUnlockCondition() {
  if (noCheckUnlockCondition) return;
  // IsButtonUnlocked answers true for Shop, so without this return a level-up while offline would
  // unlock it.
  if (targetRoute == MenuTabRoute::Shop && (!NetworkUtils::HasConnection() || !StorePurchasesOn())) return;
  if (IsButtonUnlocked())
    UnlockButton();
  else
    LockButton();
}

bool MenuTabBtnUiHandler::IsButtonUnlocked() const {
  switch (targetRoute) {
    case MenuTabRoute::Equipment: return CheckTutorialToUnlockButtonMenu(NewTutorialName::EquipmentTutorial);
    case MenuTabRoute::Tournament: return CheckTutorialToUnlockButtonMenu(NewTutorialName::BattlePassTutorial);
    case MenuTabRoute::MiniGames:
      // Any one of three ways opens the tab: the minigame tutorial's rule, the trivia shortcut, or
      // the submain tutorial level.
      return CheckTutorialToUnlockButtonMenu(NewTutorialName::MinigameTutorial) || TriviaShortcutReached() ||
             Progress() >= SubmainTutorialLevel();
    default: return true;
  }
}

bool MenuTabBtnUiHandler::CheckTutorialToUnlockButtonMenu(NewTutorialName name) {
  const GameState* state = GameManager::CurrentState();
  // A finished tutorial opens the tab whatever the level. Otherwise the level must be reached: for
  // a tutorial at level 5, progress 4 stays locked and 5 opens.
  if (state && state->IsTutorialFinished(name)) return true;
  return Progress() >= CheckLevelUnlockTutorialButtonMenu(name);
}

int MenuTabBtnUiHandler::CheckLevelUnlockTutorialButtonMenu(NewTutorialName name) {
  // A tutorial the table does not define gates nothing.
  const auto definition = MainDatabase::GetNewTutorialSystem(name);
  return definition ? definition->Level : 0;
}

int MenuTabBtnUiHandler::CheckLevelUnlockButtonMinigame() {
  // The hint names the earliest of the three ways in: levels 8, 100 and 11 give 8.
  return std::min({CheckLevelUnlockTutorialButtonMenu(NewTutorialName::MinigameTutorial), TriviaShortcutLevel(),
                   SubmainTutorialLevel()});
}

void MenuTabBtnUiHandler::UnlockButton() {
  isButtonLocked = false;
  Show(lockIcon, false);
  // A selected button keeps iconNormal hidden, because iconSelected takes its place.
  Show(iconNormal, !isSelected);
  Show(iconGrayScale, false);
}

void MenuTabBtnUiHandler::LockButton() {
  isButtonLocked = true;
  Show(lockIcon, true);
  Show(iconNormal, false);
  Show(iconGrayScale, true);
}

// ---- Hint ------------------------------------------------------------------------------------

void MenuTabBtnUiHandler::SetUnlockHintText() {
  if (!unlockHintText) return;
  if (!customHintMessage.empty()) {
    unlockHintText->SetText(customHintMessage);
    return;
  }
  // Routes without a level rule of their own fall back to level 1 in the text.
  int level = 1;
  switch (targetRoute) {
    case MenuTabRoute::Equipment: level = CheckLevelUnlockTutorialButtonMenu(NewTutorialName::EquipmentTutorial); break;
    case MenuTabRoute::Tournament: level = CheckLevelUnlockTutorialButtonMenu(NewTutorialName::BattlePassTutorial); break;
    case MenuTabRoute::MiniGames: level = CheckLevelUnlockButtonMinigame(); break;
    default: break;
  }
  unlockHintText->SetText(kUnlockHintPrefix + std::to_string(level));
}

void MenuTabBtnUiHandler::ShowUnlockHint() {
  // Ends a hint still on screen first; otherwise the older routine would hide the new hint before
  // its full time.
  DisableUnlockHint();
  if (!unlockHint || !gameObject().activeInHierarchy()) return;
  // The hint reads the level rules as they stand now.
  if (customHintMessage.empty()) SetUnlockHintText();
  hintRoutine_ = StartRoutine(C_ShowUnlockHint());
}

engine::Routine MenuTabBtnUiHandler::C_ShowUnlockHint() {
  if (unlockHint) unlockHint->SetActive(true);
  co_await engine::WaitSeconds{kHintSeconds};
  // Tested again after the wait, as the hint object may have gone meanwhile.
  if (unlockHint) unlockHint->SetActive(false);
}

void MenuTabBtnUiHandler::DisableUnlockHint() {
  if (hintRoutine_.Valid()) StopRoutine(hintRoutine_);
  // Cleared so that a later call does not stop the same routine twice.
  hintRoutine_ = {};
  if (unlockHint) unlockHint->SetActive(false);
}

void MenuTabBtnUiHandler::OnTutorialFinishInit() {
  CheckUnlockCondition();
  SetUnlockHintText();
}

void MenuTabBtnUiHandler::OnFinishedLevelUp() { CheckUnlockCondition(); }

// The state passed in is ignored; the rules read the current game state themselves.
void MenuTabBtnUiHandler::OnTutorialStateChanged(int) { CheckUnlockCondition(); }
