#pragma once
// A shop item's price button. A priced button shows the price (both prices while discounted); a
// free button is where the free diamond pack lives: first the community link, then a rewarded ad
// with its cooldown clock, checked against the network time.
#include <string>

#include "core/date_time.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "shop/shop_item_view_data.h"

class CheckFreeAdsUI;
class ShopPopupButtonTouchZone;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ShopPopupButtonView : public engine::Component {
 public:
  static constexpr const char* ADS_BTN_MESSAGE = "<size=45><sprite=2></size>";
  static constexpr const char* COIN_BTN_MESSAGE = "<size=50><sprite=0></size>";
  static constexpr const char* FREE = "FREE";
  static constexpr float ONE_SECOND = 1;
  static constexpr float DELAY_TO_FETCH_ONLINE_TIME = 0.5f;
  static constexpr float DELAY_TO_CHECK = 0.3f;
  // A failed network time is asked again after this long; meanwhile the button stays off.
  static constexpr float RETRY_ONLINE_TIME_SECONDS = 5;

  // Set with the layout.
  bool isAdsBtn = false;
  bool isJoinDiscordBtn = false;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> normalText, discordText, beforeDiscountPriceText, discountedPriceText;
  engine::Ref<engine::GameObject> loadingAnimation;
  engine::Ref<ShopPopupButtonTouchZone> touchZone;
  engine::Ref<CheckFreeAdsUI> checkFreeAdsUi;
  engine::Ref<engine::Image> redDot;

  engine::Event<std::string, engine::Vec3> OnShopButtonClick;
  engine::Event<bool> IsPressing;

  void InitItemView(const ShopItemViewData& viewData);
  void UpdateBtnView();
  void OnButtonClick();
  bool IsFreeRewardBtn() const { return isAdsBtn || isJoinDiscordBtn; }
  const std::string& ProductID() const { return productID; }
  int AdsRemainCooldownDurationInSeconds() const { return adsRemainCooldownDurationInSeconds; }
  // The cooldown clock's text for that many seconds left (the hours part, without days).
  static std::string CooldownText(int remainingSeconds);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ResetView();
  void StartNetworkCheck();
  void OnNetworkTime(DateTime now);
  void EnableFreeButton();
  void ShowCooldownClock();
  bool ReadyFlag() const;
  engine::Routine C_FetchOnlineTime(int generation);
  engine::Routine C_Cooldown();

  std::string productID;
  int adsRemainCooldownDurationInSeconds = 0;
  ShopItemViewData currentViewData;
  bool hasRecord_ = false;
  bool inited = false;
  // Each refresh outdates the answers and routines of the one before.
  int generation_ = 0;
  engine::RoutineId cooldownRoutine_, onlineTimeRoutine_;
  engine::ListenerId pressListener_ = 0;
};
