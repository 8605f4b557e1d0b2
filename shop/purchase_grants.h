#pragma once
// What each store product grants, for a delivery no purchase operation waits for (approved later,
// or delivered again after the game was killed before it could grant it).
#include <optional>
#include <string>

#include "core/iap_item.h"

class GameAdsManager;

// The offer values the purchases pay: the ad policy's offer settings, or their defaults while no
// ad policy runs.
const GameAdsManager& PurchaseOfferValues();

class PurchaseGrants {
 public:
  // The item can be granted now (the state, the hub and, for a shop pack, its catalogue item exist).
  static bool CanGrant(IAPItem item);
  // Grants the item as its purchase would; false when it cannot be granted now (kept by the store).
  static bool GrantDelivered(IAPItem item, const std::string& orderId);
  // A shop pack: the catalogue's diamonds (doubled on the pack's first purchase) or ad-free
  // tickets. False when the catalogue has no such pack.
  static bool GrantShopPack(IAPItem item, const std::string& orderId);
  // What GrantShopPack pays, without its notice: the diamonds or tickets granted (the bonus
  // included), or nothing when the catalogue has no such pack.
  static std::optional<int> PayShopPack(IAPItem item, const std::string& orderId);
  // Minutes of income: the income per cycle times 60 times the minutes, as it stands now.
  static double MinutesOfIncome(double minutes);
};
