// The popup hub's feature screen openers. A popup whose own class is not built yet is kept as a
// plain popup: it is loaded once, shown and closed; the filling comes with its class. A missing
// template gives up cleanly (a log line from the loader, nothing shown).
#include "fights/battle_pass_intro_popup.h"
#include "fights/battle_pass_popup_menu.h"
#include "core/game_manager.h"
#include "core/data_helper.h"
#include "core/game_state.h"
#include "core/remote_config_reader.h"
#include "engine/json_parse.h"
#include "core/network_utils.h"
#include "core/timer.h"
#include "fights/game_mini_manager.h"
#include "fights/leader_board_popup_menu.h"
#include "fights/mini_games_popup_model.h"
#include "fights/minigames_menu.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_package_popup.h"
#include "progression/equipment_popup.h"
#include "progression/equipment_upgrade_popup.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "room/head_menu_shop.h"
#include "services/game_analytics_manager.h"
#include "services/game_review_manager.h"
#include "shop/game_iap_manager.h"
#include "shop/iap_manager.h"
#include "progression/submain_levelup_popup.h"
#include "shop/shop_popup_model.h"
#include "ui/char_profile_popup.h"
#include "ui/edit_name_popup_menu.h"
#include "ui/feedback_popup_menu.h"
#include "ui/new_league_popup_menu.h"
#include "ui/rating_popup_menu.h"
#include "ui/select_flag_popup_menu.h"
#include "ui/survey_popup_menu.h"
#include "ui/menu_manager.h"
#include "ui/popup_menu.h"
#include "ui/setting_menu.h"

namespace {

// Only an existing store manager with enableGameIAP false turns purchases off; when there is no
// store instance they count as on. InitShopPopupUI and ShowShop both ask here before anything of
// the shop is loaded.
bool StorePurchasesOn() {
  const IAPManager* store = IAPManager::Instance();
  return !store || store->enableGameIAP;
}

}  // namespace

// Without a host this answers false, so the battle pass methods fall back to the normal variant.
// InitBattlePass and DisplayBattlePass each ask on their own and must get the same answer, or the
// second would look in the slot the first did not fill.
bool MenuManager::BattlePassIsEvent() {
  const GameMiniManager* host = GameMiniManager::Instance();
  return host && host->isBattlePassEvent;
}

// Loads the popup into its slot if needed and moves it onscreen. The result is false only when
// nothing could be loaded; callers that hold a back or close callback use that to run it
// themselves, so the flow waiting on the popup goes on.
bool MenuManager::ShowSimplePopup(engine::Ref<PopupMenu>& slot, const char* name, bool front) {
  // Read before the load, because LoadPopupOnce fills the slot and afterwards a new popup could
  // not be told from an old one.
  const bool existed = static_cast<bool>(slot);
  PopupMenu* popup = LoadPopupOnce(slot, name, PopupTransform());
  if (!popup) return false;
  // A popup kept from an earlier opening may lie under others loaded since, so it is moved to the
  // end of its siblings, where it draws on top. A newly loaded one stays where the loader put it.
  if (front && existed) popup->transform().SetAsLastSibling();
  popup->MoveOnscreen(false);
  return true;
}

// ---- Shop --------------------------------------------------------------------------------------

void MenuManager::InitShopPopupUI(MainMenu::PopupOpenFrom openFrom) {
  // Prepares the shop without moving it onscreen. Offline or with purchases off it returns
  // silently; the alerts for those cases belong to ShowShop, which tests the same two conditions
  // before calling.
  if (!NetworkUtils::HasConnection() || !StorePurchasesOn()) return;
  // The store data is refreshed before the popup is loaded, so Init and ShowView below run after
  // the update.
  if (GameManager* gm = GameManager::Instance(); gm && gm->GameIAPManager) gm->GameIAPManager->UpdateDataOnLoad();
  const bool created = !shopPopup;
  PopupMenu* shop = LoadPopupOnce(shopPopup, "ShopPopupModel", PopupUnderTopFooterTransform());
  // Init, the close subscription and the icon anchors belong to the first load only. The popup is
  // reused afterwards, and doing this at each opening would subscribe to the same popup again.
  if (shop && created) {
    shop->Init();
    SubscribeTabPopupClose(shop);
    // While the shop is open, money and diamonds fly to its own header.
    if (auto* header = shop->GetComponentInChildren<HeadMenuShop>(true)) {
      if (auto* money = header->ShopMoneyIconAnchor()) shopMoneyIconAnchor = &money->gameObject();
      if (auto* coin = header->ShopCoinIconAnchor()) shopCoinIconAnchor = &coin->gameObject();
      if (GameManager* gm = GameManager::Instance()) gm->headMenuShopObject = &header->gameObject();
    }
  }
  InitLoadingPopup();
  InitPurchaseNoticePopup(PurchasedPopupType::GiantMoneyPack);
  // The cast gives null both when the load failed and when the popup is of a plainer class, so one
  // test covers both.
  if (auto* model = dynamic_cast<ShopPopupModel*>(shop)) {
    // The shop's ticket counter is the ticket flights' target.
    if (engine::RectTransform* tickets = model->GetFreeTicketAmountRect()) shopTicketAmountAnchor = &tickets->gameObject();
    // Runs at every opening, not just the first, because openFrom can differ each time.
    model->ShowView(openFrom, nullptr, true);
  }
}

// Purchases are tested before the connection, so a player who is offline with purchases off sees
// only the unavailable alert, not two in a row.
void MenuManager::ShowShop(MainMenu::PopupOpenFrom openFrom) {
  if (!StorePurchasesOn()) {
    DisplayAlertIAPUnavailable();
    return;
  }
  if (!NetworkUtils::HasConnection()) {
    DisplayAlertNoInternetConnection();
    return;
  }
  InitShopPopupUI(openFrom);
  // InitShopPopupUI returns nothing, so the slot is what tells whether the shop was loaded. The
  // opening event below is sent only after this check and does not count a shop that failed to
  // load.
  PopupMenu* shop = shopPopup.Get();
  if (!shop) return;
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventIAPMoneyShopPopupShow();
  shop->MoveOnscreen(false);
}

// Does nothing until the shop has been loaded once; it does not load the shop itself. The same
// holds for ForceUpdateShopButtonsNotification and HideShop below.
void MenuManager::SnapContentOfShop(MainMenu::PopupOpenFrom openFrom) {
  if (auto* model = dynamic_cast<ShopPopupModel*>(shopPopup.Get())) model->SnapToContent(openFrom);
}

void MenuManager::ForceUpdateShopButtonsNotification() {
  if (auto* model = dynamic_cast<ShopPopupModel*>(shopPopup.Get())) model->ForceUpdateCoinNotificationOfShopButtons();
}

void MenuManager::HideShop() {
  if (PopupMenu* shop = shopPopup.Get()) shop->OnBack();
}

// A loaded shop stays in its slot after closing, so a filled slot does not mean an open shop.
// IsLive is asked first, and enabled() is reached only for a popup that passed it.
bool MenuManager::IsShopOpen() const {
  const PopupMenu* shop = shopPopup.Get();
  return IsLive(shop) && shop->enabled();
}

// ---- Equipment -----------------------------------------------------------------------------------

void MenuManager::InitEquipmentPopup(bool isNeedToActiveCam) {
  // Taken before the load so that the subscription and the hand-over to the equipment manager
  // happen once, for the popup just made.
  const bool created = !equipmentPopup;
  PopupMenu* popup = LoadPopupOnce(equipmentPopup, "EquipmentPopup", PopupUnderTopFooterTransform());
  if (!popup) return;
  if (created) {
    SubscribeTabPopupClose(popup);
    // EquipmentScreen reads the slot, so this works only after LoadPopupOnce has filled it. If the
    // loaded popup is not an EquipmentPopup, the manager receives null.
    if (EquipmentManager* rules = EquipmentManager::Instance()) rules->EquipmentPopup = EquipmentScreen();
  }
  InitLoadingPopup();
  InitPurchaseNoticePopup(PurchasedPopupType::GiantMoneyPack);
  // Refills the screen at each call; the flag is passed on to Set and is true when the call comes
  // from DisplayEquipmentPopup.
  if (EquipmentPopup* screen = EquipmentScreen()) screen->Set(isNeedToActiveCam);
}

void MenuManager::DisplayEquipmentPopup() {
  InitEquipmentPopup(true);
  if (PopupMenu* popup = equipmentPopup.Get()) popup->MoveOnscreen(false);
}

// The typed view of the equipment slot: null before the first load or when the popup has another
// class. The forwarding methods below depend on that null to do nothing, so they can be called at
// any time.
EquipmentPopup* MenuManager::EquipmentScreen() const { return dynamic_cast<EquipmentPopup*>(equipmentPopup.Get()); }

void MenuManager::SelectEquipmentPopupTab(int index) {
  if (EquipmentPopup* screen = EquipmentScreen()) screen->SelectPopupActive(index);
}

void MenuManager::ManualSelectOutfitItem(int index) {
  if (EquipmentPopup* screen = EquipmentScreen()) screen->ManualSelectOutfitItem(index);
}

void MenuManager::EnableEquipmentPopupGridLayout(bool isEnable) {
  if (EquipmentPopup* screen = EquipmentScreen()) screen->EnableContentGridLayout(isEnable);
}

void MenuManager::CheckBuyItemTutorial(bool isInTutorial) {
  if (EquipmentPopup* screen = EquipmentScreen()) screen->CheckTutorial(isInTutorial);
}

void MenuManager::CheckUpgradeItemTutorial(bool isInTutorial) {
  if (EquipmentPopup* screen = EquipmentScreen()) screen->CheckUpgradeTutorial(isInTutorial);
}

// Turns the screen's selected index into the player's own item record. Null comes back when the
// screen is not loaded or there is no game state, so callers must test the result.
EquipmentItemProperty* MenuManager::GetEquipmentSelecting() {
  const EquipmentPopup* screen = EquipmentScreen();
  GameState* state = GameManager::CurrentState();
  return screen && state ? state->GetEquipmentItem(screen->SelectingEquipmentItemIndex) : nullptr;
}

void MenuManager::DisplayEquipmentUpgradePopup(const EquipmentDataSet& itemSet, EquipmentItem* equipmentItem,
                                               bool isFirstTimeOpen) {
  // The same bring-to-front rule as ShowSimplePopup, repeated here because the popup has to be
  // filled by Set before it moves onscreen, while ShowSimplePopup moves it at once.
  const bool existed = static_cast<bool>(equipmentUpgradePopup);
  auto* popup = dynamic_cast<EquipmentUpgradePopup*>(LoadPopupOnce(equipmentUpgradePopup, "EquipmentUpgradePopup", PopupTransform()));
  if (!popup) return;
  if (existed) popup->transform().SetAsLastSibling();
  InitLoadingPopup();
  InitPurchaseNoticePopup(PurchasedPopupType::GiantMoneyPack);
  popup->Set(itemSet, equipmentItem, isFirstTimeOpen);
  popup->MoveOnscreen(false);
}

void MenuManager::HideUpgradeItemEquipToolButton() {
  if (auto* popup = dynamic_cast<EquipmentUpgradePopup*>(equipmentUpgradePopup.Get())) popup->HideEquipToolBtn();
}

// Closes the screen through its back action, then switches the room's 3D equipment avatar off. If
// the screen was never loaded, the avatar is left as it is.
void MenuManager::HideEquipment() {
  PopupMenu* popup = equipmentPopup.Get();
  if (!popup) return;
  popup->OnBack();
  if (GameRoomManager* room = GameRoomManager::Instance()) room->ActiveEquipment3DAvatar(false);
}

// The two old totals are the player's income and speed bonuses from before the new item.
// GrantPurchase reads them before it adds the item and passes them here for the comparison. Set
// also receives the parent transform, and no MoveOnscreen call is made here.
void MenuManager::DisplayEquipmentUnlockPopup(const EquipmentDataSet& itemSet, float oldTotalIncomeVal,
                                              float oldTotalSpeedVal) {
  const bool existed = static_cast<bool>(equipmentPackagePopup);
  auto* popup = dynamic_cast<EquipmentPackagePopup*>(LoadPopupOnce(equipmentPackagePopup, "EquipmentPackagePopup", PopupTransform()));
  if (!popup) return;
  if (existed) popup->transform().SetAsLastSibling();
  popup->Set(itemSet, oldTotalIncomeVal, oldTotalSpeedVal, PopupTransform());
}

// Asks only IsLive, without the enabled() test that IsShopOpen adds.
bool MenuManager::IsEquipmentOpen() const { return IsLive(equipmentPopup.Get()); }

// ---- Battle pass ---------------------------------------------------------------------------------

void MenuManager::InitBattlePass(std::function<void()> finish) {
  // Read once and used for both the slot and the template name, so the two cannot disagree. Each
  // variant keeps its own slot, and loading one does not replace the other.
  const bool event = BattlePassIsEvent();
  engine::Ref<PopupMenu>& slot = event ? battlePassEventPopup : battlePassPopup;
  const bool created = !slot;
  PopupMenu* popup = LoadPopupOnce(slot, event ? "BattlePassEventPopup" : "BattlePassPopup", PopupUnderTopFooterTransform());
  if (popup && created) SubscribeTabPopupClose(popup);
  // Called whether or not the popup loaded, so a start-up chain that waits on this step is not
  // stopped by a missing template.
  if (finish) finish();
}

void MenuManager::DisplayBattlePass() {
  InitBattlePass(nullptr);
  auto* popup = dynamic_cast<BattlePassPopupMenu*>((BattlePassIsEvent() ? battlePassEventPopup : battlePassPopup).Get());
  if (!popup) return;
  GameManager* gm = GameManager::Instance();
  // The flag is cleared only once there is a popup to show, and before the main menu checks its
  // battle pass notification, so that check runs with the new value.
  if (gm && gm->GameState) gm->GameState->IsFirstDailyTournament = false;
  if (MainMenu* screen = MainMenu::Instance()) screen->CheckNotificationBattlePass();
  // Every opening rebuilds the ladder from the saved progress and claims, before it shows.
  popup->ShowBattlePassPopup();
  popup->MoveOnscreen(false);
}

void MenuManager::HideBattlePass() {
  // Only the event variant closes from here; the normal one closes with its own back button.
  if (PopupMenu* popup = battlePassEventPopup.Get()) popup->OnBack();
}

// Both slots are asked, whichever variant is current, since a popup of the other variant may still
// be open after the event state changes.
bool MenuManager::IsBattlePassOpen() const {
  return IsLive(battlePassEventPopup.Get()) || IsLive(battlePassPopup.Get());
}

void MenuManager::DisplayBattlePassIntroPopup(std::function<void()> onClosePopup) {
  // When the intro cannot be loaded, its close callback runs at once, as if the player had already
  // closed it; otherwise the intro receives the callback and this method no longer holds it.
  if (!ShowSimplePopup(battlePassIntroPopup, "BattlePassIntro", false)) {
    if (onClosePopup) onClosePopup();
    return;
  }
  if (auto* intro = dynamic_cast<BattlePassIntroPopup*>(battlePassIntroPopup.Get())) intro->Set(std::move(onClosePopup));
}

// ---- Minigames -----------------------------------------------------------------------------------

void MenuManager::InitMiniGamesPopup() {
  const bool created = !miniGamesPopup;
  PopupMenu* popup = LoadPopupOnce(miniGamesPopup, "MiniGamesPopupModel", PopupUnderTopFooterTransform());
  // An already loaded popup needs nothing more here: the subscription and Init are for the first
  // load, and ShowView refreshes it at each display.
  if (!popup || !created) return;
  SubscribeTabPopupClose(popup);
  if (auto* model = dynamic_cast<MiniGamesPopupModel*>(popup)) model->Init();
}

void MenuManager::DisplayMiniGamesPopup() {
  InitMiniGamesPopup();
  PopupMenu* popup = miniGamesPopup.Get();
  if (!popup) return;
  if (auto* model = dynamic_cast<MiniGamesPopupModel*>(popup)) model->ShowView();
  // Comes after the load, because CheckMinigamesNotification returns early while the popup's slot
  // is empty.
  CheckMinigamesNotification();
  popup->MoveOnscreen(false);
}

void MenuManager::HideMiniGamePopup() {
  PopupMenu* popup = miniGamesPopup.Get();
  if (!popup) return;
  // The notification state is refreshed on the way out too, before the popup closes.
  CheckMinigamesNotification();
  popup->OnBack();
}

void MenuManager::SetMinigamePopupScrollToEnd() {
  if (auto* model = dynamic_cast<MiniGamesPopupModel*>(miniGamesPopup.Get())) model->ScrollToEnd();
}

// This and the next two methods act on the MinigamesMenu strip, a separate object from the popup,
// and do nothing while no strip exists.
void MenuManager::ForceShowPunchTutorialMiniGame() {
  if (MinigamesMenu* strip = MinigamesMenu::Instance()) strip->ForceShowPunchTutorial();
}

void MenuManager::HideMiniGame() {
  if (MinigamesMenu* strip = MinigamesMenu::Instance()) strip->HideMinigames(false);
}

void MenuManager::ContinueEnableMinigame() {
  if (MinigamesMenu* strip = MinigamesMenu::Instance()) strip->ContinueEnableMinigame();
}

bool MenuManager::IsMiniGamesPopupOpen() const { return IsLive(miniGamesPopup.Get()); }

// First lets the strip recompute its own notifications, then copies its punch and hammer flags to
// the popup a tenth of a second later.
void MenuManager::CheckMinigamesNotification() {
  if (!dynamic_cast<MiniGamesPopupModel*>(miniGamesPopup.Get())) return;
  MinigamesMenu* strip = MinigamesMenu::Instance();
  if (!strip) return;
  strip->CheckNotification();
  // The delayed call outlives this method, so it holds references, not raw pointers. Either object
  // may be gone after 0.1 seconds, and the callback tests both before touching them.
  engine::Ref<MinigamesMenu> stripRef(strip);
  engine::Ref<PopupMenu> popupRef(miniGamesPopup);
  Timer::DelayedCall(0.1f, [stripRef, popupRef] {
    auto* model = dynamic_cast<MiniGamesPopupModel*>(popupRef.Get());
    if (model && stripRef) model->ActiveNotification(stripRef->IsActivePunchNotification(), stripRef->IsActiveHammerNotification());
  }, this);
}

// ---- Leaderboards, profile, settings and the other screens ---------------------------------------

void MenuManager::DisplayLeaderBoard(LeaderBoardTitleIndex titleIndex, LeagueIndex leagueIndex, int score,
                                     int highScore, bool isAutoShow, std::function<void()> back,
                                     bool isCheckLeagueChange) {
  // On a failed load, back runs here and the method ends. On success it is moved into OnSetup, so
  // it is handed to exactly one place.
  if (!ShowSimplePopup(leaderBoardPopup, "leaderBoardPopup", true)) {
    if (back) back();
    return;
  }
  if (auto* popup = dynamic_cast<LeaderBoardPopupMenu*>(leaderBoardPopup.Get()))
    popup->OnSetup(titleIndex, leagueIndex, score, highScore, isAutoShow, std::move(back), isCheckLeagueChange);
}

void MenuManager::DisplayLeaderBoardMain() {
  // Only while the punch board's league text names a league.
  GameManager* gm = GameManager::Instance();
  const GameState* state = gm ? gm->GameState : nullptr;
  // The order of the tests matters: the list is checked for being empty before its entry 0 is
  // read. Without a league in that entry, nothing is loaded or shown.
  if (!state || state->lsLeaderBoardProfile.empty() || !ParseLeagueIndex(state->lsLeaderBoardProfile[0].league)) return;
  const bool created = !leaderBoardMainPopup;
  PopupMenu* popup = LoadPopupOnce(leaderBoardMainPopup, "leaderBoardMainPopup", PopupTransform());
  if (!popup) return;
  if (created) SubscribeTabPopupClose(popup);
  popup->MoveOnscreen(false);
  // Tab 0 is selected at each opening, whatever tab was left selected the last time.
  if (auto* board = dynamic_cast<LeaderBoardPopupMenu*>(popup)) board->OnClickTabLeaderBoard(0);
}

// Closes only the main board. The one opened by DisplayLeaderBoard has its own slot and is not
// touched.
void MenuManager::HideLeaderBoard() {
  if (PopupMenu* popup = leaderBoardMainPopup.Get()) popup->OnBack();
}

void MenuManager::DisplayNewLeague(LeaderBoardTitleIndex titleIndex, LeagueIndex leagueIndex,
                                   const engine::Sprite* spriteCurLeague, const engine::Sprite* spriteNextLeague,
                                   int stepIncrease, std::function<void()> back) {
  if (!ShowSimplePopup(newLeaguePopup, "newLeaguePopup", false)) {
    if (back) back();
    return;
  }
  // Shown, then set up: the set-up records the promotion.
  if (auto* popup = dynamic_cast<NewLeaguePopupMenu*>(newLeaguePopup.Get()))
    popup->OnSetup(static_cast<int>(titleIndex), static_cast<int>(leagueIndex), spriteCurLeague, spriteNextLeague,
                   stepIncrease, std::move(back));
}

void MenuManager::DisplayEditName(const std::string& curName, int lengthName, const engine::Sprite* spriteFlag,
                                  std::function<void(const std::string&, const std::string&)> ok) {
  if (!ShowSimplePopup(editNamePopup, "EditNamePopup", true)) return;
  auto* popup = dynamic_cast<EditNamePopupMenu*>(editNamePopup.Get());
  if (!popup) return;
  // The popup is given a callback that closes the popup itself, so the callback holds a reference
  // and tests it, in case the popup is gone by then.
  engine::Ref<EditNamePopupMenu> ref(popup);
  popup->OnSetup(curName, lengthName, spriteFlag, std::move(ok), [ref] {
    if (ref) ref->MoveOffscreen();
  });
}

void MenuManager::DisplaySelectFlag(const engine::Sprite* spriteFlag, std::function<void(const engine::Sprite*)> ok) {
  if (!ShowSimplePopup(selectFlagPopup, "selectFlagPopup", true)) return;
  if (auto* popup = dynamic_cast<SelectFlagPopupMenu*>(selectFlagPopup.Get())) popup->OnSetup(spriteFlag, std::move(ok));
}

void MenuManager::DisplayCharProfilePopup() {
  PopupMenu* popup = LoadPopupOnce(charProfilePopup, "MainCharProfilePopup", PopupTransform());
  // A profile that is already visible is left alone, neither refilled nor moved in again, so a
  // second tap does not restart it.
  if (!popup || popup->gameObject().activeInHierarchy()) return;
  if (auto* profile = dynamic_cast<CharProfilePopup*>(popup)) profile->Set();
  popup->MoveOnscreen(false);
}

void MenuManager::HideCharProfilePopup() {
  if (PopupMenu* popup = charProfilePopup.Get()) popup->OnBack();
}

void MenuManager::DisplaySettingPopup() {
  SettingMenu* popup = LoadPopupOnce(settingPopup, "SettingPopup", PopupTransform());
  // The same guard as for the profile popup. Here the slot already has the concrete type, so no
  // cast is needed before Display.
  if (!popup || popup->gameObject().activeInHierarchy()) return;
  popup->MoveOnscreen(false);
  popup->Display();
}

void MenuManager::DisplayRating(std::function<void()> back, std::function<void()> afterShowPopupAct) {
  // Asked before the review manager, which counts the opening.
  if (HasOpenPopup()) return;
  if (!RatingGateOpens(back)) return;
  const GameReviewManager* review = GameReviewManager::Instance();
  // The name of the previous function is read only after the gate has let the popup through, and
  // is empty when there is no review manager.
  ShowRatingPopup(review ? review->GetPreviousFunction() : std::string(), std::move(back));
  if (afterShowPopupAct) afterShowPopupAct();
}

// The manual route does not ask whether another popup is open and passes no previous function, but
// goes through the same gate as DisplayRating.
void MenuManager::DisplayRatingManual(std::function<void()> back) {
  if (RatingGateOpens(back)) ShowRatingPopup("", std::move(back));
}

void MenuManager::ShowRatingPopup(const std::string& previousFunction, std::function<void()> back) {
  // The gate has already loaded the popup into this slot, so this call finds it there and only
  // moves it in; that is why the result is not used.
  ShowSimplePopup(ratingPopup, "ratingPopup", false);
  if (auto* popup = dynamic_cast<RatingPopupMenu*>(ratingPopup.Get())) popup->OnSetup(previousFunction, std::move(back));
}

bool MenuManager::RatingGateOpens(const std::function<void()>& back) {
  auto* review = GameReviewManager::Instance();
  if (!review) return false;
  // The popup is loaded before the gate counts an opening, so a missing popup uses none up.
  if (!LoadPopupOnce(ratingPopup, "ratingPopup", PopupTransform())) {
    if (back) back();
    return false;
  }
  // Comes last because it counts: each earlier return leaves the count of openings as it was.
  return review->CheckShowRating();
}

void MenuManager::DisplayFeedback(std::function<void()> back) {
  if (!ShowSimplePopup(feedbackPopup, "FeedbackPopup", false)) {
    if (back) back();
    return;
  }
  if (auto* popup = dynamic_cast<FeedbackPopupMenu*>(feedbackPopup.Get())) popup->OnSetup(std::move(back));
}

void MenuManager::DisplayStatusDLCPopup() { ShowSimplePopup(statusDLCPopup, "StatusDLCPopup", false); }

void MenuManager::HideStatusDLCPopup() {
  if (PopupMenu* popup = statusDLCPopup.Get()) popup->OnBack();
}

// Shows each configured survey once, by its id. With "a1" stored and "a1" in the config nothing
// happens; when the config changes to "a2" the survey shows and "a2" is stored.
void MenuManager::CheckShowSurvey() {
  const std::string text = RemoteConfigReader::ValueOf("config_survey");
  if (text.empty()) return;
  const nlohmann::json doc = engine::ParseJson(text);
  // The tests must stay in this order: on a const document, reading a missing key is not allowed,
  // and get throws for a value that is not a string. Any other shape gives an empty id, which ends
  // the method below.
  const std::string id = doc.is_object() && doc.contains("id") && doc["id"].is_string() ? doc["id"].get<std::string>() : "";
  // When another popup is open the stored id is left unchanged, so a later call can still show
  // this survey.
  if (id.empty() || DataHelper::GetString(kSurveyShownKey, "") == id || HasOpenPopup()) return;
  std::vector<SurveyQuestion> questions = SurveyPopupMenu::ParseQuestions(text);
  if (questions.empty()) return;
  // The id is stored only after the popup was really shown. With a missing template the survey
  // stays unseen and can be tried again.
  if (DisplaySurveyPopup(std::move(questions))) DataHelper::SetString(kSurveyShownKey, id);
}

bool MenuManager::DisplaySurveyPopup(std::vector<SurveyQuestion> questions) {
  auto* popup = dynamic_cast<SurveyPopupMenu*>(LoadPopupOnce(surveyPopup, "SurveyPopup", PopupTransform()));
  if (!popup) return false;
  popup->transform().SetAsLastSibling();
  popup->Set(std::move(questions));
  popup->MoveOnscreen(false);
  return true;
}

void MenuManager::DisplayCheatPopup() {
  // Activated directly, without the opening animation.
  if (PopupMenu* popup = LoadPopupOnce(cheatPopup, "CheatPopup", PopupTransform())) popup->gameObject().SetActive(true);
}

void MenuManager::DisplaySubmainLevelUpPopup(std::function<void(SubmainLevelupPopup*)> init) {
  auto* popup = dynamic_cast<SubmainLevelupPopup*>(LoadPopupOnce(submainLevelUpPopup, "SubMainLevelUp", PopupTransform()));
  if (!popup) return;
  // The caller fills the popup through init before it moves onscreen, so it does not appear with
  // unset contents. If the load fails, init is not called.
  if (init) init(popup);
  popup->MoveOnscreen(false);
}

void MenuManager::UpdateMapUI(int progress, bool reinit) {
  if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateMap(progress, reinit, true);
}
