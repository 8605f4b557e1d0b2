/*
 * Fills a popup with a reward amount and its double, and holds back the decline object for a short
 * delay each time the popup is enabled.
 */
#include "fights/get_reward_popup.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "fights/ticket_item.h"

void GetRewardPopup::Setup(const std::string& avatar, const std::string& icon, const std::string& typeOfReward,
                           const std::string& typeOfValue, double value, std::function<void()> ok,
                           std::function<void()> back) {
  ConfirmPopupMenu::Set(std::move(ok), std::move(back));
  if (goAds) goAds->SetActive(typeOfReward == "cash" || typeOfReward == "coin");
  if (imgRewardAvatar) imgRewardAvatar->sprite = TicketItem::FindSprite(rewardImages, avatar);
  for (engine::Image* image : {imgRewardIcon.Get(), imgExtraIcon.Get()})
    if (image) image->sprite = TicketItem::FindSprite(rewardImages, icon);
  const GameState* state = GameManager::CurrentState();
  const double income = state ? state->TotalMoneyPerSecond() : 0;
  // Both fields keep the raw value, so a reward in seconds stays in seconds here; only the texts
  // are given the income.
  RewardValue = value;
  RewardExtraValue = 2 * value;
  if (m_rewardValue) m_rewardValue->SetText(TicketItem::ValueText(typeOfValue, value, income));
  if (m_rewardExtraValue) m_rewardExtraValue->SetText(TicketItem::ValueText(typeOfValue, 2 * value, income));
}

void GetRewardPopup::OnEnable() {
  AdsPopupMenu::OnEnable();
  if (!noThank) return;
  noThank->SetActive(false);
  engine::Ref<engine::GameObject> ref(noThank.Get());
  // The reference is tested again when the delay ends, since the object may be gone by then.
  Timer::DelayedCall(noThankDelay, [ref] {
    if (ref) ref->SetActive(true);
  }, this);
}
