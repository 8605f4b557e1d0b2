#pragma once
// The store products. Their member names are the catalogue's pack ids and the purchase records'
// PackID; the number is what the store layer and the save file hold.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class IAPItem : std::int32_t {
  NA = 0,
  IAP_COIN_PACK_1 = 1,
  IAP_COIN_PACK_2 = 2,
  IAP_COIN_PACK_3 = 3,
  IAP_COIN_PACK_4 = 4,
  IAP_COIN_PACK_5 = 5,
  IAP_STARTER_PACK = 6,
  IAP_EPIC_PACK = 7,
  IAP_LEGENDARY_PACK = 8,
  IAP_EPIC_PACK_SALE = 9,
  IAP_LEGENDARY_PACK_SALE = 10,
  IAP_AD_FREE_TICKET_PILE = 11,
  IAP_AD_FREE_TICKET_PACK = 12,
  IAP_AD_FREE_TICKET_CASE = 13,
  IAP_REMOVE_ADS = 14,
  IAP_VIP_TICKET = 15,
  IAP_DOUBLE_INCOME = 16,
  IAP_AUTO_TAP = 17,
  IAP_CAT_OFFER = 18,
  IAP_SUBSCRIPTION = 19,
  IAP_GOLD_MEMBERSHIP = 20,
};

// "IAP_REMOVE_ADS"; empty for a value outside the enumeration.
std::string_view ToString(IAPItem item);
// The item named by a pack id; nothing when the text names no item.
std::optional<IAPItem> ParseIAPItem(std::string_view packId);
// The built-in store product id ("com.harbisk.cavolta.remove_ad"); empty for NA.
const std::string& DefaultProductId(IAPItem item);
// Permanent products (14 to 18) and subscriptions (19, 20): bought once, owned for good.
constexpr bool IsPermanentOrSubscription(IAPItem item) {
  return item >= IAPItem::IAP_REMOVE_ADS && item <= IAPItem::IAP_GOLD_MEMBERSHIP;
}
