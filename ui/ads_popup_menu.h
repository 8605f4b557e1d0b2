#pragma once
// A reward popup that offers a rewarded ad for a multiplied reward, optionally with a lucky-spin
// multiplier bar.
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fights/check_free_ads_ui.h"
#include "fights/lucky_spin_2d.h"
#include "core/currency_positions.h"
#include "ui/confirm_popup_menu.h"

class AdsPopupMenu : public ConfirmPopupMenu {
 public:
  static constexpr const char* DEFAULT_CONTEXT_TEXT = "GET X";

  engine::Ref<engine::Button> reward;
  engine::Ref<engine::GameObject> rewardAvailable;
  engine::Ref<engine::GameObject> rewardUnavailable;
  engine::Ref<engine::Text> m_title;
  engine::Ref<engine::Text> m_rewardValue;
  engine::Ref<engine::Text> m_rewardExtraValue;
  engine::Ref<::CheckFreeAdsUI> checkFreeAdsUI;
  bool isUseLuckySpin = false;
  engine::Ref<engine::RectTransform> contentBoxRect;
  engine::Vec2 boxPositionActivateLuckySpin{}, boxSizeActivateLuckySpin{};
  engine::Vec2 boxPositionDeactivateLuckySpin{}, boxSizeDeactivateLuckySpin{};
  engine::Ref<::LuckySpin2D> luckySpin2D;
  engine::Ref<engine::Image> adsButtonImg;
  engine::Color defaultStateColor = engine::Color::White();
  engine::Color spinStateColor = engine::Color::White();
  std::vector<engine::Ref<engine::GameObject>> defaultAdsButtonObjs;
  std::vector<engine::Ref<engine::GameObject>> spinAdsButtonObjs;
  engine::Ref<engine::Text> defaultAdsContextTxt;

  double RewardValue = 0;
  double RewardExtraValue = 0;
  LuckySpinRewardData spinData{false, 0, 0, 0};

  ::CheckFreeAdsUI* CheckFreeAdsUI() const { return checkFreeAdsUI.Get(); }
  ::LuckySpin2D* LuckySpin2D() const { return luckySpin2D.Get(); }

  void Set(const std::string& title, double value, double extraValue, std::function<void()> ok,
           std::function<void()> back);
  void CheckActiveLuckySpinReward();
  void SetAdsButtonState(LuckySpinType type);
  float GetLuckySpinResult();
  float GetTimeDelayOfLuckySpin() const;
  // What a watched ad multiplies the reward by: with the spin on, the arrow stops and its slot
  // counts; otherwise, or when the bar gives no reading, the fixed multiplier, reported as a
  // spin that was off.
  float TakeAdMultiplier(int fixedMultiplier, MoneyReceivePosition position);
  // Runs the ad request once the stopped arrow's pause is over (at once without a spin).
  void AfterSpinPause(std::function<void()> request, engine::Component* owner, bool evenIfInactive = false) const;

 protected:
  void Update() override;

  bool _rewardReady = true;

 private:
  bool SpinOn() const { return isUseLuckySpin && spinData.enable && luckySpin2D; }
};
