/*
 * Holds one catalogue entry as plain public data that the shop rows read. It is built whole by the
 * long constructor or left at its defaults, and the Update methods then replace the price, reward
 * quantity or duration in place.
 */
#pragma once
// One item of the shop catalogue.
#include <string>
#include <utility>

#include "sdk/store_service.h"
#include "shop/shop_popup_item_type.h"

// The explicit numbers keep each value stable when names are reordered.
enum class RewardType { DIAMOND = 0, MONEY = 1, BAG = 2, AD_FREE_TICKET = 3 };

class IAPItemSet {
 public:
  IAPItemSet() = default;
  // Types are written with a leading :: because members of the same name hide them inside the
  // class. IsFreeWithAds is not a parameter but follows from the cooldown: 300 gives true, 0 gives
  // false.
  IAPItemSet(std::string packId, std::string name, float localizedPrice, std::string localizedPriceString,
             int timeInSeconds, sdk::ProductKind productType, double rewardQuantity, ::RewardType rewardType,
             ::ShopPopupItemType shopItemType, bool isIAP, int adsCooldownDuration, bool showDiscountPrice,
             int lifeTimeDurationInSecond, int income = 0, std::string label = {}, std::string icon = {},
             bool promotion = false)
      : Icon(std::move(icon)), Name(std::move(name)), LocalizedPrice(localizedPrice),
        LocalizedPriceString(std::move(localizedPriceString)), Income(income), TimeInSeconds(timeInSeconds),
        ProductType(productType), Label(std::move(label)), Promotion(promotion), RewardQuantity(rewardQuantity),
        RewardType(rewardType), ShopPopupItemType(shopItemType), IsIAP(isIAP), AdsCooldownDuration(adsCooldownDuration),
        IsFreeWithAds(adsCooldownDuration > 0), ShowDiscountPrice(showDiscountPrice),
        LifeTimeDuration(lifeTimeDurationInSecond), PackId(std::move(packId)) {}

  // Number and text change together, so the price shown stays in step with the price stored.
  void UpdatePrice(float price, std::string priceString) {
    LocalizedPrice = price;
    LocalizedPriceString = std::move(priceString);
  }
  void UpdateRewardQuantity(double quantity) { RewardQuantity = quantity; }
  void UpdateTimeInSecond(int seconds) { TimeInSeconds = seconds; }

  std::string Icon;
  std::string Name;
  float LocalizedPrice = 0;
  std::string LocalizedPriceString;
  // Money per second of TimeInSeconds; at zero or below, HardCurrencyPopupMenu::Amount uses the
  // current income instead.
  int Income = 0;
  int TimeInSeconds = 0;
  sdk::ProductKind ProductType = sdk::ProductKind::Consumable;
  std::string Label;
  bool Promotion = false;
  double RewardQuantity = 0;
  ::RewardType RewardType = ::RewardType::MONEY;
  ::ShopPopupItemType ShopPopupItemType = ::ShopPopupItemType::COIN_PACK;
  bool IsIAP = false;
  int AdsCooldownDuration = 0;
  // Derived in the constructor only; a later write to AdsCooldownDuration does not update it.
  bool IsFreeWithAds = false;
  bool ShowDiscountPrice = false;
  int LifeTimeDuration = 0;
  std::string PackId;
};
