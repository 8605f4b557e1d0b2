#pragma once
// The shop's offer packs, named as pack ids; also the keys of the saved offer-pack notices.
#include <cstdint>
#include <optional>
#include <string_view>

enum class ShopPopupOfferType : std::int32_t {
  None = 0,
  IAP_STARTER_PACK = 1,
  IAP_DOUBLE_INCOME = 2,
  IAP_SUBSCRIPTION = 3,
  IAP_REMOVE_ADS = 4,
  IAP_VIP_TICKET = 5,
  IAP_AUTO_TAP = 6,
  IAP_CAT_OFFER = 7,
  IAP_EPIC_PACK = 8,
  IAP_LEGENDARY_PACK = 9,
  IAP_EPIC_PACK_SALE = 10,
  IAP_LEGENDARY_PACK_SALE = 11,
  IAP_GOLD_MEMBERSHIP = 12,
};

std::string_view ToString(ShopPopupOfferType type);
std::optional<ShopPopupOfferType> ParseShopPopupOfferType(std::string_view text);
