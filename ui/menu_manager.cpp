/*
 * The hub that loads popups, tracks which are open and switches groups of screen objects. Popups
 * are looked up in PopupMenuDict, which both the open check and HideAllPopup walk. Work that must
 * wait goes through LateUpdate: it applies a group request left by DisplayGroup and moves the
 * alert queue on once the current notice is gone. The offline earning flow runs from
 * DisplayOfflineEarningPopup, through a claim or a watched ad, to
 * ReceiveOfflineEarningRewardProcess, which pays and closes the popup. Managers are fetched
 * through Instance() at each use and checked for null, so a missing one skips its step.
 */
#include "ui/menu_manager.h"

#include "fights/minigames_menu.h"

#include <algorithm>
#include <memory>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "core/time_utils.h"
#include "core/timer.h"
#include "fights/lucky_spin_manager.h"
#include "room/cat_hud.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "services/game_analytics_manager.h"
#include "ui/offline_earning_popup.h"
#include "ui/confirm_popup_menu.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "ui/top_and_footer_view.h"
#include "ui/under_top_and_footer_view.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_guard.h"
#include "engine/time.h"

// ---- Start-up ------------------------------------------------------------------------------

void MenuManager::LoadingStartGame() {
  _hasOpenMenu = false;
  GameManager* gm = GameManager::Instance();
  isDebugConsoleCreated = false;
  // Needs both the manager's switch and a configured template; the flag stays false when
  // instantiation yields nothing.
  if (gm && gm->IsEnableDebugConsole && !m_debugConsole.empty()) {
    auto& resources = engine::Engine::Current().resources();
    isDebugConsoleCreated = resources.Instantiate(m_debugConsole, &gameObject()) != nullptr;
  }
  CheckingNoAdButtonsStatus(false);
  if (::TopAndFooterView* frame = topAndFooterView.Get()) frame->ToggleAdsBanner(false);
  if (::UnderTopAndFooterView* area = underTopAndFooterView.Get()) area->AdjustHeight(false);
  // The listener captures a bare `this`, which is why OnDestroy resets state_ before the hub goes
  // away.
  state_.WhenLoaded([this](GameState& state) {
    state_.Listen(state, &GameState::AdFreeTicketsChanged, [this](int) { UpdateFreeTicketUIAmount(); });
  });
  // A configured survey is offered once play has begun and the first popups had their turn.
  if (gm) {
    // The hub can be destroyed during either wait, for loading to finish or for the delay to run
    // out, so the reference is checked after both.
    engine::Ref<MenuManager> self(this);
    gm->CallbackWhenLoadGameDone.Add([self] {
      if (self) Timer::DelayedCall(kSurveyDelaySeconds, [self] {
        if (self) self->CheckShowSurvey();
      }, self.Get());
    });
  }
}

void MenuManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  lastRemoteConfigOnline = isOnline;
  ++remoteConfigUpdateCalls;
  if (MinigamesMenu* strip = MinigamesMenu::Instance()) strip->RemoteConfigUpdate(isOnline);
  if (finish) finish();
}

void MenuManager::InitFullScreenMenuPopups() {
  InitShopPopupUI(MainMenu::PopupOpenFrom::TabMenu);
  InitEquipmentPopup(false);
  InitBattlePass(nullptr);
  InitMiniGamesPopup();
}

void MenuManager::LateUpdate() {
  // Only one request is kept. Two stacking DisplayGroup calls before this point leave just the
  // later one to apply, even when they name different groups.
  if (_visibleGroup) ApplyVisibleGroup();
  // An alert closed some other way than its answers (HideAllPopup) ends its turn.
  const auto kept = purchaseNotices_.find(PurchasedPopupType::Default);
  ConfirmPopupMenu* notice = kept != purchaseNotices_.end() ? kept->second.Get() : nullptr;
  const bool noticeUp = notice && notice->gameObject().activeInHierarchy();
  if (alertShowing_ && !noticeUp) alertShowing_ = false;
  // The queue waits for both the flag and the object: a notice that is active without
  // alertShowing_ being set also holds back the next alert. When the line above has just cleared
  // the flag, the next alert starts in the same frame.
  if (!alertShowing_ && !noticeUp && !_alertQueue.empty()) ShowNextAlert();
}

void MenuManager::OnDestroy() {
  UnsubscribePopupAction();
  state_.Reset();
  Singleton<MenuManager>::OnDestroy();
}

// ---- Loading and the registry ----------------------------------------------------------------

engine::GameObject* MenuManager::LoadPopupObject(const std::string& name, engine::Transform* parent) {
  HBAssetLoader* loader = HBAssetLoader::Instance();
  if (!loader) {
    engine::Log::Warning("[MenuManager] No template loader for popup '{}'", name);
    return nullptr;
  }
  engine::GameObject* go = loader->LoadPopupObject(name, parent);
  if (!go) engine::Log::Warning("[MenuManager] Popup '{}' is missing; nothing is shown", name);
  return go;
}

// The object already exists when its opener finds the wrong class, so it has to be destroyed here
// or it would stay in the scene with no owner.
void MenuManager::DiscardWrongPopup(engine::GameObject* go, const std::string& name) {
  engine::Log::Warning("[MenuManager] Popup '{}' lacks the class its opener needs; nothing is shown", name);
  engine::Destroy(go);
}

bool MenuManager::IsLive(const PopupMenu* popup) { return popup && popup->gameObject().activeInHierarchy(); }

void MenuManager::SubscribeTabPopupClose(PopupMenu* popup) {
  // A popup already in the map is skipped, so reopening it does not add a second handler that
  // would raise TabMenuPopupClosed twice for one close. The stored handle is what
  // UnsubscribePopupAction passes to Remove.
  if (!popup || _tabCloseListeners.contains(popup)) return;
  _tabCloseListeners[popup] = popup->OnPopupClose.Add([this] { OnPopupClose(); });
}

void MenuManager::UnsubscribePopupAction() {
  // The minigames popup keeps its handler, as it always has.
  for (engine::Ref<PopupMenu>* slot :
       {&battlePassPopup, &battlePassEventPopup, &shopPopup, &leaderBoardMainPopup, &equipmentPopup}) {
    PopupMenu* popup = slot->Get();
    if (!popup) continue;
    auto it = _tabCloseListeners.find(popup);
    if (it == _tabCloseListeners.end()) continue;
    popup->OnPopupClose.Remove(it->second);
    _tabCloseListeners.erase(it);
  }
}

void MenuManager::OnPopupClose() {
  if (!TabMenuPopupClosed.Empty()) TabMenuPopupClosed.Invoke();
}

bool MenuManager::WorkOutOpenPopup(const std::vector<std::string>& exceptions) {
  // Cutscenes and sponsored screens count once their managers exist.
  // Asked every frame: the open registered popups are kept while no object's active flag or place
  // changed and no popup registered (entries are only ever added, never replaced or removed).
  const std::uint64_t at = engine::ActivityGeneration();
  // Both keys are needed: the generation catches popups being shown, hidden or moved, and the size
  // catches a popup registered since the last scan. openPopups_ stores addresses of the map's
  // keys, so erasing an entry from PopupMenuDict would leave them dangling.
  if (at != openPopupsAt_ || PopupMenuDict.size() != openPopupsFor_) {
    openPopups_.clear();
    for (const auto& [name, popup] : PopupMenuDict) {
      const engine::GameObject* go = popup.Get();
      if (go && go->activeInHierarchy()) openPopups_.push_back(&name);
    }
    openPopupsAt_ = at;
    openPopupsFor_ = PopupMenuDict.size();
  }
  _hasOpenPopup = false;
  // Exceptions differ from call to call, so they are applied to the kept list and never stored in
  // it. With popups A and B open, excepting A still gives true because of B; with only A open it
  // gives false.
  for (const std::string* name : openPopups_) {
    if (std::find(exceptions.begin(), exceptions.end(), *name) != exceptions.end()) continue;
    _hasOpenPopup = true;
    break;
  }
  return _hasOpenPopup;
}

// Switches the objects off directly instead of calling MoveOffscreen, so no fade-out plays and no
// `finish` runs. Popups under an inactive parent are left as they are.
void MenuManager::HideAllPopup() {
  for (const auto& [name, popup] : PopupMenuDict)
    if (popup && popup->activeInHierarchy()) popup->SetActive(false);
}

// ---- Visible groups and per-exercise objects -------------------------------------------------

void MenuManager::DisplayGroup(VISIBLE_GROUP_TYPE type, bool value, bool stacking) {
  // `value` means hidden: true switches the group's objects off and false switches them on. With
  // `stacking` the request waits for LateUpdate, otherwise it is applied at once and replaces a
  // waiting one.
  _visibleGroup = VisibleGroup{type, value};
  if (!stacking) ApplyVisibleGroup();
}

void MenuManager::ApplyVisibleGroup() {
  // Callers must make sure a request is set. It is copied and cleared before any object is
  // switched, so a new request made by a hook during the loop is not wiped afterwards.
  const VisibleGroup request = *_visibleGroup;
  _visibleGroup.reset();
  auto it = m_displayGroup.find(request.Type);
  if (it == m_displayGroup.end()) return;
  for (const auto& go : it->second)
    if (go) go->SetActive(!request.Value);
  if (!request.Value) KeepTabPopupObjectsHidden();
}

// A request still waiting in _visibleGroup is not cancelled here, so LateUpdate can switch that
// group again afterwards.
void MenuManager::HideAllGroup() {
  for (const auto& [type, objects] : m_displayGroup)
    for (const auto& go : objects)
      if (go) go->SetActive(false);
}

void MenuManager::ShowAllGroup() {
  for (const auto& [type, objects] : m_displayGroup)
    for (const auto& go : objects)
      if (go) go->SetActive(true);
  KeepTabPopupObjectsHidden();
}

void MenuManager::KeepTabPopupObjectsHidden() {
  // A group shown again under an open tab popup leaves the objects that popup hides hidden.
  if (::TopAndFooterView* frame = topAndFooterView.Get()) frame->KeepPopupObjectsHidden();
}

engine::GameObject* MenuManager::MinigamesGroup(Exercise exercise, bool value) {
  auto it = m_minigames.find(exercise);
  if (it == m_minigames.end() || !it->second) return nullptr;
  it->second->SetActive(value);
  return it->second.Get();
}

// Leaves at most the matching object on. An exercise without an entry therefore switches all of
// them off, whereas MinigamesGroup touches only its own object.
void MenuManager::UpdateMinigamesGroup(Exercise exercise) {
  for (const auto& [key, go] : m_minigames)
    if (go) go->SetActive(key == exercise);
}

void MenuManager::DisplayLockScreen(bool value) {
  if (m_lockScreen) m_lockScreen->SetActive(value);
}

void MenuManager::UpdateSkinModelTitle(const std::string& txt) {
  if (reviewModelSkinTitleTxt) reviewModelSkinTitleTxt->SetText(txt);
}

void MenuManager::SetVisibleMenu(Menu*) { _hasOpenMenu = false; }

// Ends on the opposite of `value`, not on the state the object had before: one that is already on,
// switched with true for 2 seconds, is off afterwards.
void MenuManager::SwitchStatus(engine::GameObject* go, bool value, float duration) {
  if (!go) return;
  go->SetActive(value);
  engine::Ref<engine::GameObject> ref(go);
  Timer::DelayedCall(duration, [ref, value] {
    if (ref) ref->SetActive(!value);
  }, this);
}

// ---- Anchors ---------------------------------------------------------------------------------

namespace {
// Null for a reference that is unset or whose object is gone, so callers of the anchor getters
// must expect null.
engine::RectTransform* RectOfRef(const engine::Ref<engine::GameObject>& go) {
  return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

engine::RectTransform* MenuManager::GetProgressAnchor() const {
  HeadMenu* bar = HeadMenu::Instance();
  return bar ? RectOfRef(bar->m_userProgress) : nullptr;
}
engine::RectTransform* MenuManager::GetProgressIconAnimatorRectAnchor() const { return GetProgressAnchor(); }
engine::RectTransform* MenuManager::GetMoneyIconAnchor() const { return RectOfRef(moneyIconAnchor); }
engine::RectTransform* MenuManager::GetCoinIconAnchor() const { return RectOfRef(coinIconAnchor); }
engine::RectTransform* MenuManager::GetMoneyTextAnchor() const {
  HeadMenu* bar = HeadMenu::Instance();
  const engine::Text* text = bar ? bar->_moneyValue.Get() : nullptr;
  return text ? moneyTextRect_.Get(text->gameObject()) : nullptr;
}
engine::RectTransform* MenuManager::GetShopMoneyIconAnchor() const { return RectOfRef(shopMoneyIconAnchor); }
engine::RectTransform* MenuManager::GetShopCoinIconAnchor() const { return RectOfRef(shopCoinIconAnchor); }
engine::RectTransform* MenuManager::GetSubmainExpAnchor() const {
  const MainMenu* screen = MainMenu::Instance();
  return screen ? screen->SubMainExpTransform() : nullptr;
}
engine::RectTransform* MenuManager::GetShopAnchor() const {
  const MainMenu* screen = MainMenu::Instance();
  return screen ? screen->ShopTransform() : nullptr;
}
engine::RectTransform* MenuManager::GetEquipmentAnchor() const {
  const MainMenu* screen = MainMenu::Instance();
  return screen ? screen->EquipmentTransform() : nullptr;
}

void MenuManager::UpgradeEffectState(const std::string& value) {
  engine::Text* hint = upgradeHintText.Get();
  WIRING_GUARD(hint, "MenuManager", "the upgrade hint text is not set");
  if (hint->text != value) hint->SetText(value);
  // A shown alert only takes the new text: it hides when its first showing said.
  const double now = engine::Time::unscaledTime();
  // With a hint time of 2 seconds, a hint shown at 10 and given new text at 11 still hides at 12.
  if (hint->gameObject().activeSelf() && now < hintHideAt_) return;
  hint->gameObject().SetActive(true);
  hintHideAt_ = now + upgradeHintSeconds;
  // Numbers each showing so that an old timer cannot end a newer one. If the hint is hidden early
  // and shown again, the first timer finds a higher number in hintShows_ and leaves it up.
  const int show = ++hintShows_;
  engine::Ref<engine::Text> ref(hint);
  Timer::DelayedCall(upgradeHintSeconds, [this, show, ref] {
    if (show == hintShows_ && ref) ref->gameObject().SetActive(false);
  }, this);
}

void MenuManager::DisplayBalanceBar(bool isActive) {
  HeadMenu* bar = HeadMenu::Instance();
  if (!bar) return;
  const GameRoomManager* room = GameRoomManager::Instance();
  // The clamp keeps the first value passed on between -35 and 35: a delta of 0.5 gives 17.5, and 3
  // counts as 1. Without a room the bar is centred on 0.
  const float delta = room ? std::clamp(room->GetPWPercentDelta(), -1.0f, 1.0f) : 0;
  bar->DisplayBalanceBar(isActive, 35 * delta, 15);
}

bool MenuManager::DisplayOfflineEarningPopup(double offlineSeconds, double rewardAmount, float offlineProgressPercent,
                                             std::function<void()> finish) {
  // Loaded on first use and kept for later openings; the hub's own transform is the parent when no
  // popup transform is set.
  if (!offlineEarningPopup_) {
    engine::Transform* parent = popupTransform ? &popupTransform->transform() : &transform();
    if (HBAssetLoader* loader = HBAssetLoader::Instance())
      offlineEarningPopup_ = loader->LoadPopup<OfflineEarningPopup>("OfflineEarningPopup", parent);
  }
  OfflineEarningPopup* popup = offlineEarningPopup_.Get();
  if (!popup) return false;
  // False tells the caller that nothing was opened. For an already open popup the new amounts and
  // `finish` are dropped, and the earlier opening keeps its own.
  if (popup->gameObject().activeSelf()) return false;
  popup->transform().SetAsLastSibling();
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
    analytics->RWOfflineShow();
    analytics->EventPopupShow("offline_earning");
  }
  const GameAdsManager* ads = GameAdsManager::Instance();
  const int multiplier = ads ? ads->offlineEarningDefaultMultiplier : 2;
  const LuckySpinManager* spins = LuckySpinManager::Instance();
  if (!(spins && spins->GetRewardData(LuckySpinType::OFFLINE_EARNING).enable))
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
      analytics->LuckySpin2DShow(false, MoneyReceivePosition::offline_earning);
  engine::Ref<OfflineEarningPopup> ref(popup);
  engine::Ref<MenuManager> self(this);
  // One opening pays once, by the claim or by a watched ad (type 0 or 1).
  auto paid = std::make_shared<bool>(false);
  auto receive = [paid, finish](double amount, int type) {
    if (*paid) return;
    *paid = true;
    if (MenuManager* hub = MenuManager::Instance()) hub->ReceiveOfflineEarningRewardProcess(amount, type, finish);
  };
  auto watch = [self, ref, paid, receive, rewardAmount, multiplier] {
    if (!ref) return;
    // The multiplier is taken before the pause and the resulting amount is fixed from then on. A
    // reward of 100 with a multiplier of 3 pays 300 in total, not 300 on top of 100.
    const double extra = rewardAmount * ref->TakeAdMultiplier(multiplier, MoneyReceivePosition::offline_earning);
    auto request = [paid, receive, extra] {
      GameAdsManager* a = GameAdsManager::Instance();
      // The plain claim may have been paid during the pause, in which case no ad is started.
      // `receive` tests the flag once more for a claim made while the ad runs.
      if (*paid || !a) return;
      a->ShowRewardedVideo([receive, extra] { receive(extra, 1); }, nullptr);
    };
    ref->AfterSpinPause(request, self.Get());
  };
  popup->OnSet(TimeUtils::ToSimpleZStringFormat2(offlineSeconds), offlineProgressPercent, rewardAmount,
               rewardAmount * multiplier, [receive, rewardAmount] { receive(rewardAmount, 0); }, watch);
  popup->SetAdsButtonState(LuckySpinType::OFFLINE_EARNING);
  // Autokill is off, so hiding does not destroy the popup and the next opening can reuse it.
  popup->MoveOnscreen(false);
  return true;
}

void MenuManager::ReceiveOfflineEarningRewardProcess(double rewardValue, int offlineRewardType,
                                                     std::function<void()> finish) {
  if (CatHUD* hud = CatHUD::Instance()) hud->ForceSetActiveOEIcon(false);
  GameManager* gm = GameManager::Instance();
  if (gm && gm->GameState) {
    // The money is added and the stored claim is set to zero in the same step, so the amount just
    // paid no longer stands as claimable.
    gm->GameState->AddMoney(rewardValue, false);
    gm->GameState->OfflineEarningTimeCanClaim = 0;
    gm->GameState->OfflineEarningMoneyCanClaim = 0;
  }
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  if (analytics) analytics->RWOfflineClaim(rewardValue, offlineRewardType);
  // The popups that follow the claim at the start of play.
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (gm && gm->GameState && gm->GameState->IsFinishBeginningTutorial() && ads && ads->isSecondPlayShow)
    CheckShowPopupCallback();
  if (analytics) analytics->EventMoneyReceive(MoneyReceivePosition::offline_earning, rewardValue);
  DisplayMoneyRewardEffect(std::function<void()>{});
  if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateMoneyTxtUI(false);
  // Runs while the popup is still up; the fade-out starts only after `finish` returns.
  if (finish) finish();
  if (OfflineEarningPopup* popup = offlineEarningPopup_.Get()) popup->MoveOffscreen(nullptr);
}
