#pragma once
// The shop catalogue from "config_shop_product": store products (diamond, ticket and offer packs)
// and the items paid with diamonds or ads. A plain object; the entry component holds the current
// one and replaces it at each configuration.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/iap_item.h"
#include "shop/iap_item_set.h"

class GameIAPManager {
 public:
  static constexpr float DEFAULT_PRICE_VALUE = 0;
  static constexpr const char* DEFAULT_PRICE_VALUE_STRING = "$0f";
  // The catalogue shipped in the resources, used when the configuration came online without one.
  static constexpr const char* kBuiltInCatalogue = "config_shop_product.json";

  GameIAPManager() = default;  // an empty catalogue
  // Reads "config_shop_product" into the catalogue, then finish.
  void RemoteConfigUpdate(std::function<void()> finish = nullptr);
  void LoadShopRemoteConfig(const std::string& document);
  // Refreshes the store products' prices from the store layer.
  void UpdateDataOnLoad();

  IAPItemSet* GetIAPItemSet(const std::string& packId);
  const IAPItemSet* GetIAPItemSet(const std::string& packId) const;
  bool IsItemDiscounting(const std::string& packId) const;
  float GetLocalizedPrice(const std::string& packId) const;
  std::string GetLocalizedPriceString(const std::string& packId) const;
  std::string GetLocalizedPriceString(IAPItem iapType) const { return GetLocalizedPriceString(std::string(ToString(iapType))); }

  std::vector<IAPItemSet> GetIAPAdCoinPacksItems() const;
  std::vector<IAPItemSet> GetIAPAdFreeTicketItems() const;
  std::vector<IAPItemSet> GetTimeRushItems() const;
  std::vector<IAPItemSet> GetOfferPackItems() const;
  // Time-rush rewards: the current income per cycle times their seconds.
  void UpdateTimeRushPackRewardQuantity();
  static double TotalIncomeAfterSetAmountOfTime(int timeInSeconds);

  // Buys a shop pack through the store layer (no restore callback).
  void HandlePurchaseIAPItem(const std::string& packId, std::function<void(const std::string&)> purchaseSuccess,
                             std::function<void()> purchaseFail);

  const std::vector<IAPItemSet>& Items() const { return remoteDatabase; }

 private:
  std::vector<IAPItemSet> remoteDatabase;  // in document order, one item per pack id
};
