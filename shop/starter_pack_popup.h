#pragma once
// The starter pack: its equipment item, diamonds, hours of income, the time left on the offer and
// an animated header. The buy button sells the pack; the purchase hides the popup.
#include <functional>

#include "engine/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/iap_impression_events.h"
#include "ui/iap_impression_source.h"
#include "ui/popup_menu.h"

class StarterPackPopup : public PopupMenu {
 public:
  engine::Ref<engine::Text> timeCountdown, itemNameTxt, coinReward, moneyReward, priceTxt;
  engine::Ref<IAPImpressionEvents> iapImpressionEvents;
  engine::Ref<engine::Animation> animHeader;
  engine::Ref<engine::Button> buyBtn;
  std::string startAnim = "RedCar_Anim";
  std::string idleAnim = "RedCar_Idle";
  IAPImpressionSource P_IAPImpressionSource = IAPImpressionSource::unknown;
  IAPImpressionPosition P_IAPImpressionPosition = IAPImpressionPosition::none;

  void SetImpressionParams(IAPImpressionSource source, IAPImpressionPosition position);
  void Set(std::function<void()> onBack);
  void MoveOnscreen(bool autokill = false) override;
  void OnBack() override;
  void PurchaseClicked();
  bool IsStarterPackAvailable() const { return isStarterPackAvailable; }

 protected:
  void Update() override;

 private:
  engine::Routine C_Idle();
  bool isStarterPackAvailable = false;
  std::function<void()> onBack;
  engine::RoutineId idleRoutine_;
};
