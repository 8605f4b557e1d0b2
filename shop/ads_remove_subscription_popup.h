#pragma once
// The weekly no-ads subscription offer: first rewards, the free-trial line, the policy text and
// the terms and privacy links.
#include "engine/game_object.h"
#include "shop/purchasing_popup_menu.h"

class AdsRemoveSubscriptionPopup : public PurchasingPopupMenu {
 public:
  engine::Ref<engine::GameObject> dayFreeTrialGO;
  engine::Ref<engine::Text> addOnOfflineHour, coinsTxt, instantMoneyTxt, adSkipTicketRewardTxt, policyTxt;
  std::string offerTxt;

  void Set(const std::string& cost, const std::string& productId, std::function<void(const std::string&)> accept,
           std::function<void()> back) override;
  void OpenTermOfServicesPage();
  void OpenPrivacyPolicyPage();

  // The price line: with the trial and a description, the small trial line over the price.
  static std::string OfferText(const std::string& cost, bool trial, const std::string& description, int trialDays);

 protected:
  void OnDisable() override;
};
