#pragma once
// The reward popup of an event battle-pass ticket: the amount, or more after a rewarded ad. For
// income counted in seconds the lucky spin chooses how much more. Locked and current tickets open
// it as a preview whose buttons pay nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/ads_popup_menu.h"

class GetRewardEventPopup : public AdsPopupMenu {
 public:
  std::vector<engine::Sprite> rewardImages;
  engine::Ref<engine::Image> imgRewardAvatar, imgExtraIcon;
  engine::Ref<engine::Text> txtRewardInfo;
  engine::Ref<engine::GameObject> goAds, noThank;
  engine::Ref<engine::Button> btnClaim;  // the ad button is the inherited `reward`

  // The info line: "+" and the amount text with the reward kind's suffix.
  static std::string RewardInfo(const std::string& typeOfReward, const std::string& typeOfValue,
                                const std::string& amountText);

  void Setup(const std::string& avatar, const std::string& icon, const std::string& typeOfReward,
             const std::string& typeOfValue, const std::string& strRewardInfo, bool isGetReward,
             std::function<void()> ok, double value, std::function<void()> back);
  void ActiveLuckySpin(bool isActive);
  void OnBack() override;
  bool IsGetReward() const { return _isGetReward; }

 protected:
  void Update() override;

 private:
  void ApplyAdButton();
  bool _isGetReward = false;
};
