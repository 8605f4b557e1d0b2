/*
 * Converts shop offer types to text and back through a single table, so both directions share the
 * same spellings.
 */
#include "core/shop_popup_offer_type.h"

#include <utility>

#include "core/enum_names.h"

namespace {
// Rows pair value and name explicitly, so their order need not follow the enum's. A new enumerator
// needs its own row here, and changing a spelling leaves text that holds the old name without a
// matching row.
constexpr std::pair<ShopPopupOfferType, std::string_view> kNames[] = {
    {ShopPopupOfferType::None, "None"},
    {ShopPopupOfferType::IAP_STARTER_PACK, "IAP_STARTER_PACK"},
    {ShopPopupOfferType::IAP_DOUBLE_INCOME, "IAP_DOUBLE_INCOME"},
    {ShopPopupOfferType::IAP_SUBSCRIPTION, "IAP_SUBSCRIPTION"},
    {ShopPopupOfferType::IAP_REMOVE_ADS, "IAP_REMOVE_ADS"},
    {ShopPopupOfferType::IAP_VIP_TICKET, "IAP_VIP_TICKET"},
    {ShopPopupOfferType::IAP_AUTO_TAP, "IAP_AUTO_TAP"},
    {ShopPopupOfferType::IAP_CAT_OFFER, "IAP_CAT_OFFER"},
    {ShopPopupOfferType::IAP_EPIC_PACK, "IAP_EPIC_PACK"},
    {ShopPopupOfferType::IAP_LEGENDARY_PACK, "IAP_LEGENDARY_PACK"},
    {ShopPopupOfferType::IAP_EPIC_PACK_SALE, "IAP_EPIC_PACK_SALE"},
    {ShopPopupOfferType::IAP_LEGENDARY_PACK_SALE, "IAP_LEGENDARY_PACK_SALE"},
    {ShopPopupOfferType::IAP_GOLD_MEMBERSHIP, "IAP_GOLD_MEMBERSHIP"},
};
}  // namespace

std::string_view ToString(ShopPopupOfferType type) { return EnumNameOf(kNames, type); }
std::optional<ShopPopupOfferType> ParseShopPopupOfferType(std::string_view text) { return EnumParse(kNames, text); }
