/*
 * Maps store products to their names and back, and to their store product ids. One table of names
 * serves both ToString and ParseIAPItem, while a second holds the ending of each id, from which
 * DefaultProductId builds its array on first use. A new product needs a row in both tables as well
 * as its enumerator.
 */
#include "core/iap_item.h"

#include <array>
#include <utility>

#include "core/enum_names.h"

namespace {

// Changing a text here also changes what ParseIAPItem accepts, so a pack id stored under the old
// name would no longer be found.
constexpr std::pair<IAPItem, std::string_view> kNames[] = {
    {IAPItem::NA, "NA"},
    {IAPItem::IAP_COIN_PACK_1, "IAP_COIN_PACK_1"},
    {IAPItem::IAP_COIN_PACK_2, "IAP_COIN_PACK_2"},
    {IAPItem::IAP_COIN_PACK_3, "IAP_COIN_PACK_3"},
    {IAPItem::IAP_COIN_PACK_4, "IAP_COIN_PACK_4"},
    {IAPItem::IAP_COIN_PACK_5, "IAP_COIN_PACK_5"},
    {IAPItem::IAP_STARTER_PACK, "IAP_STARTER_PACK"},
    {IAPItem::IAP_EPIC_PACK, "IAP_EPIC_PACK"},
    {IAPItem::IAP_LEGENDARY_PACK, "IAP_LEGENDARY_PACK"},
    {IAPItem::IAP_EPIC_PACK_SALE, "IAP_EPIC_PACK_SALE"},
    {IAPItem::IAP_LEGENDARY_PACK_SALE, "IAP_LEGENDARY_PACK_SALE"},
    {IAPItem::IAP_AD_FREE_TICKET_PILE, "IAP_AD_FREE_TICKET_PILE"},
    {IAPItem::IAP_AD_FREE_TICKET_PACK, "IAP_AD_FREE_TICKET_PACK"},
    {IAPItem::IAP_AD_FREE_TICKET_CASE, "IAP_AD_FREE_TICKET_CASE"},
    {IAPItem::IAP_REMOVE_ADS, "IAP_REMOVE_ADS"},
    {IAPItem::IAP_VIP_TICKET, "IAP_VIP_TICKET"},
    {IAPItem::IAP_DOUBLE_INCOME, "IAP_DOUBLE_INCOME"},
    {IAPItem::IAP_AUTO_TAP, "IAP_AUTO_TAP"},
    {IAPItem::IAP_CAT_OFFER, "IAP_CAT_OFFER"},
    {IAPItem::IAP_SUBSCRIPTION, "IAP_SUBSCRIPTION"},
    {IAPItem::IAP_GOLD_MEMBERSHIP, "IAP_GOLD_MEMBERSHIP"},
};

// NA has no row, which is what leaves its id empty. The endings can't be derived from the names:
// IAP_GOLD_MEMBERSHIP has "subsnoads30".
constexpr std::pair<IAPItem, std::string_view> kSuffixes[] = {
    {IAPItem::IAP_COIN_PACK_1, "coinpack1"},
    {IAPItem::IAP_COIN_PACK_2, "coinpack2"},
    {IAPItem::IAP_COIN_PACK_3, "coinpack3"},
    {IAPItem::IAP_COIN_PACK_4, "coinpack4"},
    {IAPItem::IAP_COIN_PACK_5, "coinpack5"},
    {IAPItem::IAP_STARTER_PACK, "starterpack"},
    {IAPItem::IAP_EPIC_PACK, "epicpack"},
    {IAPItem::IAP_LEGENDARY_PACK, "legendarypack"},
    {IAPItem::IAP_EPIC_PACK_SALE, "epicpack_sale"},
    {IAPItem::IAP_LEGENDARY_PACK_SALE, "legendarypack_sale"},
    {IAPItem::IAP_AD_FREE_TICKET_PILE, "adfree1"},
    {IAPItem::IAP_AD_FREE_TICKET_PACK, "adfree2"},
    {IAPItem::IAP_AD_FREE_TICKET_CASE, "adfree3"},
    {IAPItem::IAP_REMOVE_ADS, "remove_ad"},
    {IAPItem::IAP_VIP_TICKET, "vipticket"},
    {IAPItem::IAP_DOUBLE_INCOME, "doubleincome"},
    {IAPItem::IAP_AUTO_TAP, "autotap"},
    {IAPItem::IAP_CAT_OFFER, "catoffer"},
    {IAPItem::IAP_SUBSCRIPTION, "subsnoads"},
    {IAPItem::IAP_GOLD_MEMBERSHIP, "subsnoads30"},
};

}  // namespace

std::string_view ToString(IAPItem item) { return EnumNameOf(kNames, item); }

std::optional<IAPItem> ParseIAPItem(std::string_view packId) { return EnumParse(kNames, packId); }

const std::string& DefaultProductId(IAPItem item) {
  // Built once: the owned-product checks and the store ask for them often.
  static const auto ids = [] {
    // One slot for each number from 0 to 20, indexed by the item's value. The size follows
    // IAP_GOLD_MEMBERSHIP, so an item numbered above it gets the empty id unless this bound moves
    // too.
    std::array<std::string, static_cast<std::size_t>(IAPItem::IAP_GOLD_MEMBERSHIP) + 1> built;
    for (std::size_t i = 0; i < built.size(); ++i) {
      const std::string_view suffix = EnumNameOf(kSuffixes, static_cast<IAPItem>(i));
      if (!suffix.empty()) built[i] = "com.harbisk.cavolta." + std::string(suffix);
    }
    return built;
  }();
  // The result is a reference, so the out-of-range case needs a string that outlives the call.
  static const std::string none;
  // A negative value wraps to a huge index, so the single comparison below rejects both ends.
  const auto index = static_cast<std::size_t>(item);
  return index < ids.size() ? ids[index] : none;
}
