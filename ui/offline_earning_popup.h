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
  // The share of the cap the time away filled; it rises to `offlineProgress` at one bar a second.
  engine::Ref<engine::Slider> m_progress;
  engine::Ref<engine::Text> maxTimeOffline;
  engine::Ref<engine::GameObject> maxTxt;
  engine::Ref<engine::GameObject> noAdsOfferObj;
  engine::Ref<engine::GameObject> catOfferObj;
  bool isUpdateSlider = false;
  float offlineProgress = 0;

  // `ok` claims the plain reward; `back` is the ad button's action (the spin, the ad, its payment).
  void OnSet(const std::string& timeText, float progress, double reward, double rewardX, std::function<void()> ok,
             std::function<void()> back);
  // The ad button, past the input guard: runs the action `OnSet` gave it, as often as pressed.
  void OnRewardClicked();

  void DisplayNoAdsOfflineOffer(bool active);
  void DisplayCatOfflineOffer();
  void ForceHideCatOfflineEarningOffer();
  void RemoveAdsClicked();
  void CatOfferClicked();
  // Closes as a confirm popup does; the room's offline-earnings flag is cleared in any case.
  void OnBack() override;
  void FireAnalyticsEventPopupClick(const std::string& clickPosition);

  // Registers the popup's template with the resources.
  static void RegisterTemplate(engine::Engine& engine);

 protected:
  void Update() override;

 private:
  std::function<void()> onRewardX;
};
