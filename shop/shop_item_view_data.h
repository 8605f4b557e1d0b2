#pragma once
// What one shop button shows: a plain record the shop's model builds afresh from the catalogue.
#include <string>

#include "shop/shop_popup_item_type.h"

struct ShopItemViewData {
  std::string PackId;
  std::string RewardQuantity;
  std::string ActualProductCost;
  // The struck-through price before the discount; empty when there is none to show.
  std::string FakeProductCost;
  int AdsCooldownDuration = 0;
  std::string ProductDisplayName;
  ::ShopPopupItemType ShopPopupItemType = ::ShopPopupItemType::COIN_PACK;
  bool IsShowDiscount = false;
  int ProductLifetimeDuration = 0;
};
