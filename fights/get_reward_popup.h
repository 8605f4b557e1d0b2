#pragma once
// The reward popup of a normal battle-pass ticket: the amount, or twice it after a rewarded ad
// (offered for money and diamond rewards only).
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "ui/ads_popup_menu.h"

class GetRewardPopup : public AdsPopupMenu {
 public:
  engine::Ref<engine::Image> imgRewardAvatar, imgRewardIcon, imgExtraIcon;
  std::vector<engine::Sprite> rewardImages;
  engine::Ref<engine::GameObject> noThank;
  engine::Ref<engine::GameObject> goAds;
  float noThankDelay = 2;

  void Setup(const std::string& avatar, const std::string& icon, const std::string& typeOfReward,
             const std::string& typeOfValue, double value, std::function<void()> ok, std::function<void()> back);

 protected:
  void OnEnable() override;
};
