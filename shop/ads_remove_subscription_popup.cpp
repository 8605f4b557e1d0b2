/*
 * Builds the weekly subscription offer: it decides whether a free trial applies, composes the
 * price text from that, and fills the reward and policy labels from the ads manager. The finished
 * text goes to the popup base in place of the plain cost. The two link methods only forward to the
 * game manager, and do nothing without one.
 */
#include "shop/ads_remove_subscription_popup.h"

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/time_utils.h"
#include "engine/strings.h"

namespace {
void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}
}  // namespace

std::string AdsRemoveSubscriptionPopup::OfferText(const std::string& cost, bool trial, const std::string& description,
                                                  int trialDays) {
  // The trial line needs both the flag and a description. With "[0] days free", 3 days and a cost
  // of "$5", the text is a smaller "3 days free" above "$5/week"; otherwise it is "$5/week" alone.
  if (trial && !description.empty())
    return "<size=60%>" + engine::ReplaceAll(description, "[0]", std::to_string(trialDays)) + "</size>\n" + cost + "/week";
  return cost + "/week";
}

void AdsRemoveSubscriptionPopup::Set(const std::string& cost, const std::string& productId,
                                     std::function<void(const std::string&)> accept, std::function<void()> back) {
  const GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* state = GameManager::CurrentState();
  // A missing ads manager means no trial, while a missing game state counts as a trial not yet
  // used.
  const bool trial = ads && ads->enableFreeTrialSubscription && !(state && state->IsGotFreeTrial);
  if (dayFreeTrialGO && dayFreeTrialGO->activeSelf() != trial) dayFreeTrialGO->SetActive(trial);
  offerTxt = OfferText(cost, trial, ads ? ads->mainButtonDescription : std::string(), ads ? ads->freeTrialPeriod_Android : 0);
  if (ads) {
    const auto [reward, offlineCap] = ads->FetchSubscriptionIAPReward();
    Write(addOnOfflineHour, TimeUtils::SecondToHour(offlineCap));
    Write(coinsTxt, std::to_string(reward.diamonds));
    Write(instantMoneyTxt, Currency::KiloFormat(reward.money));
    Write(adSkipTicketRewardTxt, std::to_string(reward.tickets));
    Write(policyTxt, ads->policyDescription);
  }
  PurchasingPopupMenu::Set(offerTxt, productId, std::move(accept), std::move(back));
}

void AdsRemoveSubscriptionPopup::OpenTermOfServicesPage() {
  if (GameManager* gm = GameManager::Instance()) gm->OpenServicesLink();
}

void AdsRemoveSubscriptionPopup::OpenPrivacyPolicyPage() {
  if (GameManager* gm = GameManager::Instance()) gm->OpenPolicyLink();
}

void AdsRemoveSubscriptionPopup::OnDisable() {
  RearmNoAdsIntro();
  PurchasingPopupMenu::OnDisable();
}
