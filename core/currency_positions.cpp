/*
 * Turns each currency position into the text reported for it. Three constant tables pair
 * enumerators with their names, and every ToString overload hands its own table to EnumNameOf, so
 * the argument's type alone decides which table is searched. The texts are typed out separately
 * from the enumerators, so a new enumerator in the header needs a matching row here as well.
 */
#include "core/currency_positions.h"

#include <utility>

#include "core/enum_names.h"

namespace {
using CR = CoinReceivePosition;
// Each row names its enumerator explicitly, so the text stays tied to the value if rows are moved.
// The views point at string literals, which live for the whole run.
constexpr std::pair<CR, std::string_view> kCoinReceive[] = {
    {CR::story_boss, "story_boss"},
    {CR::story_training, "story_training"},
    {CR::tournament, "tournament"},
    {CR::tournament_boss, "tournament_boss"},
    {CR::purchase, "purchase"},
    {CR::economy_upgrade, "economy_upgrade"},
    {CR::daily_reward, "daily_reward"},
    {CR::removead_purchase, "removead_purchase"},
    {CR::subscription_purchase, "subscription_purchase"},
    {CR::vip_ticket_purchase, "vip_ticket_purchase"},
    {CR::starter_pack_purchase, "starter_pack_purchase"},
    {CR::community_click, "community_click"},
    {CR::reward_ads, "reward_ads"},
    {CR::daily_mission, "daily_mission"},
    {CR::pack_epic, "pack_epic"},
    {CR::pack_legendary, "pack_legendary"},
    {CR::cat_offer, "cat_offer"},
    {CR::gold_subscription, "gold_subscription"},
    {CR::gold_subscription_daily_reward, "gold_subscription_daily_reward"},
};
using CS = CoinSpendPosition;
// Spending has its own enum and numbering: 0 is equipment_buy here but story_boss among the coin
// receipts, so a bare number means nothing without its type.
constexpr std::pair<CS, std::string_view> kCoinSpend[] = {
    {CS::equipment_buy, "equipment_buy"},       {CS::equipment_upgrade, "equipment_upgrade"},
    {CS::submain_item_buy, "submain_item_buy"}, {CS::time_rush_buy, "time_rush_buy"},
    {CS::outfit_buy, "outfit_buy"},
};
using MR = MoneyReceivePosition;
// Some texts also occur in the coin table under other numbers: pack_epic is 13 here and 14 there.
constexpr std::pair<MR, std::string_view> kMoneyReceive[] = {
    {MR::level_up, "level_up"},
    {MR::battlepass, "battlepass"},
    {MR::time_rush, "time_rush"},
    {MR::vip_ticket, "vip_ticket"},
    {MR::offline_earning, "offline_earning"},
    {MR::minigame_punch, "minigame_punch"},
    {MR::minigame_hammer, "minigame_hammer"},
    {MR::instantmoney_ads, "instantmoney_ads"},
    {MR::trivia, "trivia"},
    {MR::subscription_product, "subscription_product"},
    {MR::remove_ad_product, "remove_ad_product"},
    {MR::starterpack_product, "starterpack_product"},
    {MR::monetizr, "monetizr"},
    {MR::pack_epic, "pack_epic"},
    {MR::pack_legendary, "pack_legendary"},
    {MR::gold_subscription, "gold_subscription"},
    {MR::gold_subscription_daily_reward, "gold_subscription_daily_reward"},
};
}  // namespace

std::string_view ToString(CoinReceivePosition position) { return EnumNameOf(kCoinReceive, position); }
std::string_view ToString(CoinSpendPosition position) { return EnumNameOf(kCoinSpend, position); }
std::string_view ToString(MoneyReceivePosition position) { return EnumNameOf(kMoneyReceive, position); }
