/*
 * Fills the remove-ads offer with the diamonds, money and tickets the ads manager reports, then
 * hands price, product and callbacks to the popup base. Disabling it resets the watched-ads
 * counter and allows the intro popup again. Without an ads manager both additions are skipped and
 * only the base steps run.
 */
#include "shop/ads_remove_popup.h"

#include "ads/game_ads_manager.h"
#include "core/currency.h"

namespace {
void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}
}  // namespace

void AdsRemovePopup::Set(const std::string& cost, const std::string& productId,
                         std::function<void(const std::string&)> accept, std::function<void()> back) {
  if (const GameAdsManager* ads = GameAdsManager::Instance()) {
    const auto reward = ads->FetchRemoveAdIAPReward();
    Write(coinRewardTxt, std::to_string(reward.diamonds));
    Write(instantMoneyRewardTxt, Currency::KiloFormat(reward.money));
    Write(adSkipTicketRewardTxt, std::to_string(reward.tickets));
  }
  PurchasingPopupMenu::Set(cost, productId, std::move(accept), std::move(back));
}

void AdsRemovePopup::OnDisable() {
  // The no-ads intro counts its ads again from here.
  if (GameAdsManager* ads = GameAdsManager::Instance()) {
    ads->ResetAdsWatchedCounter();
    ads->IsCanShowIntroPopup = true;
  }
  PurchasingPopupMenu::OnDisable();
}
