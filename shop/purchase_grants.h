#pragma once
// What each store product grants, for a delivery no purchase operation waits for (approved later,
// or delivered again after the game was killed before it could grant it).
#include <string>

#include "core/iap_item.h"

// The offer values of the purchases (their defaults; the ad policy's offer settings replace them
// once it reads them).
struct PurchaseRewardValues {
  int removeAdCoinsReward = 500, removeAdInstantMoneyMinute = 15, removeAdAdSkipTicket = 20;
  bool enableFreeTrialSubscription = true;
  int subscriptionCoinsReward = 500, subscriptionInstantMoneyMinute = 15, subscriptionAdSkipTicket = 20;
  int instantCoinReward = 1000, instantMoneyRewardMinute = 480;
  int adRemovalReplaceCoin = 1500, catOfferReplaceCoin = 4000, doubleIncomeReplaceCoin = 1000;
  int starterPackCoinReward = 500, starterPackInstantMoneyMinute = 10, starterPackItemRewardID = 33;
  int epicPackCoinReward = 500, epicPackInstantMoneyMinute = 10, epicPackItemID = 32;
  int legendaryPackCoinReward = 500, legendaryPackInstantMoneyMinute = 10, legendaryPackItemID = 38;
  int catOfferRewardCoin = 200;
  int vipTicketAddOnCoin = 500, vipTicketAddOnInstantMoneySecond = 3600;

  static const PurchaseRewardValues& Current();
};

class PurchaseGrants {
 public:
  // The item can be granted now (the state, the hub and, for a shop pack, its catalogue item exist).
  static bool CanGrant(IAPItem item);
  // Grants the item as its purchase would; false when it cannot be granted now (kept by the store).
  static bool GrantDelivered(IAPItem item, const std::string& orderId);
  // A shop pack: the catalogue's diamonds (doubled on the pack's first purchase) or ad-free
  // tickets. False when the catalogue has no such pack.
  static bool GrantShopPack(IAPItem item, const std::string& orderId);
  // Minutes of income: the income per cycle times 60 times the minutes, as it stands now.
  static double MinutesOfIncome(double minutes);
};
