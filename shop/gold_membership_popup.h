#pragma once
// The monthly gold membership offer: what it gives at once and every day, its gifts, its policy
// text and the preview of its body skin.
#include "engine/game_object.h"
#include "shop/purchasing_popup_menu.h"
#include "ui/menu_tab_route.h"

class GoldMembershipPopup : public PurchasingPopupMenu {
 public:
  static constexpr const char* DAILY_REWARD_TEMPLATE =
      "You will receive [DIAMOND_REWARD] diamonds and [HOURS_REWARD] hours money everyday\nAlong with that is New Vip "
      "Outfit monthly";

  engine::Ref<engine::GameObject> catOfferRewardGO, doubleIncomeRewardGO;
  engine::Ref<engine::Text> instantDiamondRewardTxt, instantMoneyHourRewardTxt, dailyRewardContent, policyTxt;
  std::string offerTxt;

  void Set(const std::string& cost, const std::string& productId, std::function<void(const std::string&)> accept,
           std::function<void()> back) override;
  void SetActiveGifts();
  void GetReward();
  void UpdatePolicyContent();
  // Opens the skin preview; its close brings this offer back over the tab it was opened from.
  void PreviewClicked();
  void FireAnalyticsEventPopupClick(const std::string& clickPosition);

 protected:
  void OnEnable() override;
};
