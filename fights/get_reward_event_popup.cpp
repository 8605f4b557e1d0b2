/*
 * Fills a popup that shows a reward amount and its double. Setup stores the callbacks, turns the
 * reward into RewardValue and its display texts, then decides whether the ad offer and the lucky
 * spin appear. The _isGetReward flag set there gates both the claim button and the ad button, and
 * Update goes on enforcing it because the base class drives the ad button too. OnBack may put the
 * VIP ticket offer up before the usual back handling.
 */
#include "fights/get_reward_event_popup.h"

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_vital_manager.h"
#include "fights/lucky_spin_manager.h"
#include "fights/ticket_item.h"
#include "ui/iap_impression_source.h"
#include "ui/menu_manager.h"

// The amount text arrives already formatted, so "cash" with "percent" and "50%" gives "+50%
// Income/s".
std::string GetRewardEventPopup::RewardInfo(const std::string& typeOfReward, const std::string& typeOfValue,
                                            const std::string& amountText) {
  const char* suffix = nullptr;
  if (typeOfReward == "cash") suffix = typeOfValue == "percent" ? " Income/s" : " Income";
  else if (typeOfReward == "coin") suffix = " coin";
  else if (typeOfReward == "speed") suffix = " speed";
  else if (typeOfReward == "damage") suffix = " damage";
  else if (typeOfReward == "hp") suffix = " Health point";
  else if (typeOfReward == "item") suffix = " Item";
  // An unlisted reward kind gets this fixed text, and amountText goes unused.
  if (!suffix) return "+100 Health point\n +50 Damage";
  return "+" + amountText + suffix;
}

void GetRewardEventPopup::Setup(const std::string& avatar, const std::string& icon, const std::string& typeOfReward,
                                const std::string& typeOfValue, const std::string&, bool isGetReward,
                                std::function<void()> ok, double value, std::function<void()> back) {
  ConfirmPopupMenu::Set(std::move(ok), std::move(back));
  CheckActiveLuckySpinReward();
  // Must be stored before ApplyAdButton runs, which reads it.
  _isGetReward = isGetReward;
  if (btnClaim) btnClaim->SetInteractable(isGetReward);
  ApplyAdButton();
  if (noThank) noThank->SetActive(true);
  ActiveLuckySpin(false);
  if (imgRewardAvatar) imgRewardAvatar->sprite = TicketItem::FindSprite(rewardImages, avatar);
  if (imgExtraIcon) imgExtraIcon->sprite = TicketItem::FindSprite(rewardImages, icon);

  std::string main, extra;
  if (typeOfValue == "percent") {
    RewardValue = value;
    main = Currency::KiloFormat(value) + "%";
    extra = "+" + Currency::KiloFormat(2 * value) + "%";
  } else if (typeOfValue == "time") {
    const GameState* state = GameManager::CurrentState();
    // A "time" value counts seconds of income: 60 at 200 per second makes RewardValue 12000 and
    // the extra 24000. Without a game state both are 0.
    RewardValue = (state ? state->TotalMoneyPerSecond() : 0) * value;
    main = Currency::KiloFormat(RewardValue);
    extra = Currency::KiloFormat(2 * RewardValue);
  } else {
    RewardValue = value;
    main = Currency::KiloFormat(value);
    extra = Currency::KiloFormat(2 * value);
  }
  if (m_rewardValue) m_rewardValue->SetText(main);
  if (m_rewardExtraValue) m_rewardExtraValue->SetText(extra);
  if (txtRewardInfo) txtRewardInfo->SetText(RewardInfo(typeOfReward, typeOfValue, main));

  const HBVitalManager* vital = HBVitalManager::Instance();
  // The ad offer needs a vital manager whose ads vital is inactive; with no manager at all the
  // offer stays hidden.
  const bool ads = (typeOfReward == "cash" || typeOfReward == "coin") && vital && !vital->IsVitalActive_Ads();
  if (goAds) goAds->SetActive(ads);
  if (ads) ActiveLuckySpin(typeOfReward == "cash" && typeOfValue == "time");
}

void GetRewardEventPopup::ActiveLuckySpin(bool isActive) {
  const LuckySpinManager* spins = LuckySpinManager::Instance();
  const bool spinOn = spins && spins->GetRewardData(LuckySpinType::BATTLEPASS).enable;
  // The spin shows only if the caller asks for it and the battle-pass spin is enabled in its
  // reward data.
  if (::LuckySpin2D* spin = luckySpin2D.Get()) spin->gameObject().SetActive(isActive && spinOn);
  if (noThank) noThank->SetActive(!isActive);
}

void GetRewardEventPopup::ApplyAdButton() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  // Readiness is sampled once here; later changes reach the button through Update.
  if (engine::Button* button = reward.Get()) button->SetInteractable(_isGetReward && ads && ads->IsRewardedReady());
}

void GetRewardEventPopup::Update() {
  AdsPopupMenu::Update();
  // The base follows the ad's readiness; a preview never offers the ad.
  if (!_isGetReward)
    if (engine::Button* button = reward.Get(); button && button->IsInteractable()) button->SetInteractable(false);
}

void GetRewardEventPopup::OnBack() {
  GameState* state = GameManager::CurrentState();
  // Requires the first boss cleared, no VIP showing counted this session and no ticket bought.
  if (state && state->IsFirstBossClear && state->TimeVIPShowInSession <= 0 && !state->VipTicketPurchased())
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayVipTicket(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::custom, nullptr);
  ConfirmPopupMenu::OnBack();
}
