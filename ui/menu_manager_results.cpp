// The popup hub's result and reward flows. Until each popup's own class exists its flow keeps
// the chain going: the continuation runs, the reward is paid as the claim path would pay it.
#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/log.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/popup_menu.h"

void MenuManager::DisplayLevelUpPopup(double value, float, bool, std::function<void()> finish) {
  // The level-up popup comes with its class; the claim path's reward keeps the level-up going.
  engine::Log::Info("[MenuManager] Level-up reward {} paid without its popup", value);
  GameManager* gm = GameManager::Instance();
  if (gm && gm->GameState) gm->GameState->AddMoney(value, false);
  if (finish) finish();
}

void MenuManager::DisplayDailyRewardPopup(std::function<void()> onBack) {
  if (!ShowSimplePopup(dailyRewardPopup, "DailyRewardPopup", false) && onBack) onBack();
}

void MenuManager::DisplayNewItemPopup(const std::vector<int>&, const std::vector<std::string>&, int,
                                      std::function<void()> finish) {
  if (!ShowSimplePopup(newItemPopup, "newItemPopup", false) && finish) finish();
}

void MenuManager::ShowResultWinVS(std::function<void()> ok, std::function<void()>) {
  if (!ShowSimplePopup(winVSPopup, "winVSpopup", false) && ok) ok();
}

void MenuManager::DisplayRewardedPopup(double amount, const std::string& type) {
  const auto offer = ParseOfferType(type);
  if (offer) {
    auto it = m_rewardedPopup.find(*offer);
    if (it != m_rewardedPopup.end() && it->second) it->second->MoveOnscreen(false);
  }
  // The ad policy grants the offer once it carries the offers.
  engine::Log::Info("[MenuManager] Offer {} claimed: {}", type, amount);
}

bool MenuManager::RewardedPopupVisible() const {
  for (const auto& [type, popup] : m_rewardedPopup)
    if (IsLive(popup.Get())) return true;
  return false;
}

void MenuManager::ShowOfferReward(double amount, OFFER_TYPE type, std::function<void()> onFinish) {
  GameAdsManager* ads = GameAdsManager::Instance();
  const std::string name(ToString(type));
  if (ads) {
    ads->ShowRewardedVideo(
        [this, amount, name, onFinish] {
          DisplayRewardedPopup(amount, name);
          if (onFinish) onFinish();
        },
        nullptr);
  }
  if (MainMenu* screen = MainMenu::Instance()) screen->CheckFreeOfOffers();
}

void MenuManager::ClaimRewardBattlePass(const std::string& typeOfReward, const std::string& typeOfValue,
                                        const std::string& value) {
  // The battle pass's reward table comes with the battle pass.
  engine::Log::Info("[MenuManager] Battle-pass reward {} {} {} not granted yet", typeOfReward, typeOfValue, value);
}
