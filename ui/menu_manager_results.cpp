// The popup hub's result and reward flows. Until each popup's own class exists its flow keeps
// the chain going: without its popup the continuation runs.
#include "ads/game_ads_manager.h"
#include "engine/log.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/rewarded_popup_menu.h"
#include "ui/popup_menu.h"

#include <charconv>
#include <memory>

#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/once.h"
#include "core/game_state.h"
#include "core/submain_database.h"
#include "core/timer.h"
#include "fights/lucky_spin_type.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/level_up_popup_menu.h"
#include "ui/new_item_popup_menu.h"

void MenuManager::DisplayLevelUpPopup(double value, float progress, bool, std::function<void()> finish) {
  GameManager* gm = GameManager::Instance();
  LevelUpPopupMenu* popup = nullptr;
  if (PopupMenu* loaded = LoadPopupOnce(levelUpPopup, "LevelUpPopup", PopupTransform()))
    popup = dynamic_cast<LevelUpPopupMenu*>(loaded);
  if (!popup) {
    // Without its popup the claim path's reward keeps the level-up going.
    engine::Log::Info("[MenuManager] Level-up reward {} paid without its popup", value);
    if (gm && gm->GameState) gm->GameState->AddMoney(value, false);
    if (finish) finish();
    return;
  }
  // OK and back both claim, once: the reward is never lost and the level-up always goes on.
  engine::Ref<LevelUpPopupMenu> ref(popup);
  const bool firstLevelUp = gm && gm->GameState && gm->GameState->Progress == 1;
  popup->RewardedWithAd = false;
  auto claim = Once([ref, value, finish, firstLevelUp] {
    const double amount = ref ? ref->RewardValue : value;
    GameManager* g = GameManager::Instance();
    if (g && g->GameState) g->GameState->AddMoney(amount, false);
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
      const bool withAd = ref && ref->RewardedWithAd;
      analytics->LevelUpReward(withAd ? 1 : 0);
      if (withAd) analytics->LevelUpRewardAds();
      analytics->EventMoneyReceive(MoneyReceivePosition::level_up, amount);
      if (firstLevelUp) analytics->FTUE_Events(42);
    }
    if (GameRoomManager* room = GameRoomManager::Instance())
      room->PlayISLevelUpPopupIfAvailable(0.2f, finish);
    else if (finish)
      finish();
  });
  const GameAdsManager* ads = GameAdsManager::Instance();
  const int multiplier = ads ? ads->levelUpDefaultMultiplier : 1;
  popup->Set("", value, value * multiplier, claim, claim);
  popup->SetLevelStatUpdate();
  popup->SetProgress(progress);
  popup->SetAdsButtonState(LuckySpinType::LEVEL_UP);
  popup->MoveOnscreen(false);
  if (gm && gm->GameState && gm->GameState->Progress == 1)
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->FTUE_Events(41);
}

void MenuManager::DisplayDailyRewardPopup(std::function<void()> onBack) {
  if (!ShowSimplePopup(dailyRewardPopup, "DailyRewardPopup", false) && onBack) onBack();
}

bool MenuManager::NewItemPopupBusy() const {
  // A list closed without an answer (the popup hidden some other way) holds nothing up.
  const PopupMenu* popup = newItemPopup.Get();
  return newItemOpen_ && popup && (newItemShowPending_ || popup->gameObject().activeSelf());
}

void MenuManager::ShowNextNewItemPopup() {
  if (pendingNewItems_.empty() || NewItemPopupBusy()) return;
  // The answered list is still on its way off screen: the next one follows once it is hidden.
  if (const PopupMenu* popup = newItemPopup.Get(); popup && popup->gameObject().activeSelf()) {
    engine::Ref<MenuManager> self(this);
    Timer::AtEndOfFrame([self] {
      if (self) self->ShowNextNewItemPopup();
    }, this, /*forceEvenIfObjectIsInactive=*/true);
    return;
  }
  NewItemRequest next = std::move(pendingNewItems_.front());
  pendingNewItems_.pop_front();
  DisplayNewItemPopup(next.submainItems, next.equipmentItems, next.gymBagReceivedAmount, std::move(next.finish));
}

void MenuManager::DisplayNewItemPopup(const std::vector<int>& submainItems, const std::vector<std::string>& equipmentItems,
                                      int gymBagReceivedAmount, std::function<void()> finish) {
  if (NewItemPopupBusy()) {
    pendingNewItems_.push_back({submainItems, equipmentItems, gymBagReceivedAmount, std::move(finish)});
    return;
  }
  newItemOpen_ = false;
  NewItemPopupMenu* popup = nullptr;
  if (PopupMenu* loaded = LoadPopupOnce(newItemPopup, "newItemPopup", PopupTransform()))
    popup = dynamic_cast<NewItemPopupMenu*>(loaded);
  if (!popup) {
    if (finish) finish();
    return;
  }
  std::vector<std::shared_ptr<SubmainItemDataSet>> submain;
  for (int id : submainItems)
    if (auto item = SubmainDatabase::GetItem(id)) submain.push_back(item);
  std::vector<EquipmentDatabase::Row> equipment;
  for (const std::string& text : equipmentItems) {
    int id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec == std::errc() && end == text.data() + text.size())
      if (auto row = EquipmentDatabase::GetEquipmentItem(id)) equipment.push_back(row);
  }
  // OK or back: the caller's continuation runs once either way (the level-up's lock screen hangs on it).
  // Then the next waiting list, if any.
  engine::Ref<MenuManager> self(this);
  auto done = Once([finish = std::move(finish), self] {
    if (self) self->newItemOpen_ = false;
    if (finish) finish();
    if (!self) return;
    // Not from inside the answer: the popup first finishes with the answered list's rows.
    Timer::AtEndOfFrame([self] {
      if (self) self->ShowNextNewItemPopup();
    }, self.Get(), /*forceEvenIfObjectIsInactive=*/true);
  });
  popup->ConfirmPopupMenu::Set(done, done);
  popup->Set(submain, equipment, gymBagReceivedAmount, [](const std::vector<engine::GameObject*>& rows) {
    for (engine::GameObject* row : rows) engine::Destroy(row);
  });
  newItemOpen_ = true;
  newItemShowPending_ = true;
  engine::Ref<NewItemPopupMenu> ref(popup);
  Timer::DelayedCall(popup->TimeDelay(), [ref, self] {
    if (self) self->newItemShowPending_ = false;
    if (ref) ref->MoveOnscreen(false);
  }, this, /*forceEvenIfObjectIsInactive=*/true);
}

void MenuManager::ShowResultWinVS(std::function<void()> ok, std::function<void()>) {
  if (!ShowSimplePopup(winVSPopup, "winVSpopup", false) && ok) ok();
}

void MenuManager::DisplayRewardedPopup(double amount, const std::string& type) {
  const auto offer = ParseOfferType(type);
  if (!offer) {
    engine::Log::Warning("[MenuManager] '{}' is not an offer; nothing is granted", type);
    return;
  }
  if (auto it = m_rewardedPopup.find(*offer); it != m_rewardedPopup.end())
    if (auto* popup = dynamic_cast<RewardedPopupMenu*>(it->second.Get())) popup->Claimed(amount);
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->OfferClaimed(*offer, amount);
}

bool MenuManager::RewardedPopupVisible() const {
  for (const auto& [type, popup] : m_rewardedPopup)
    if (IsLive(popup.Get())) return true;
  return false;
}

void MenuManager::ShowOfferReward(double amount, OFFER_TYPE type, std::function<void()> onFinish) {
  GameAdsManager* ads = GameAdsManager::Instance();
  const std::string name(ToString(type));
  // The policy pays the offer (its rewarded popup and the grant) after `onFinish`.
  if (ads) ads->ShowRewardedVideo(name, amount, onFinish, nullptr);
  if (MainMenu* screen = MainMenu::Instance()) screen->CheckFreeOfOffers();
}

void MenuManager::ClaimRewardBattlePass(const std::string& typeOfReward, const std::string& typeOfValue,
                                        const std::string& value) {
  // The battle pass's reward table comes with the battle pass.
  engine::Log::Info("[MenuManager] Battle-pass reward {} {} {} not granted yet", typeOfReward, typeOfValue, value);
}
