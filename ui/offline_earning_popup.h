#pragma once
// The offline-earnings popup. Least behaviour for now: the time away, the claim bar (clamped to
// full), the plain and the ad-multiplied reward, a claim button and an ad button; the cat offer
// and the remove-ads offer come with the result popups' own work.
#include <functional>
#include <string>

#include "engine/ui/slider.h"
#include "ui/ads_popup_menu.h"

class OfflineEarningPopup : public AdsPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/OfflineEarningPopup";

  engine::Ref<engine::Text> m_time;
  engine::Ref<engine::Slider> m_progress;

  // `ok` claims the plain reward, `back` the reward of a watched ad.
  void OnSet(const std::string& timeText, float progress, double reward, double rewardX, std::function<void()> ok,
             std::function<void()> back);
  // The ad button: a paid ad claims the multiplied reward; anything else leaves the popup as it is.
  void OnRewardClicked();

  // Registers the popup's template with the resources.
  static void RegisterTemplate(engine::Engine& engine);

 private:
  std::function<void()> onRewardX;
};
