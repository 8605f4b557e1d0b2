/*
 * Turns the analytics enumerations into the texts that are sent, through one table per enumeration
 * and the shared lookup NameAt. The tables are indexed by the enumerator's number, so their order
 * must follow the values in the header. The views point at string literals and stay valid for the
 * whole run.
 */
#include "services/analytics_enums.h"

#include <array>

namespace {

// Contiguous enumerations from 0: the name is the value's entry.
template <typename E, std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, E value) {
  // Compared as a signed 64-bit number, so a negative value is caught before it becomes an index.
  // RewardAdType::NONE is 20, equal to the table's size, and gives an empty text.
  const auto i = static_cast<std::int64_t>(value);
  return i >= 0 && i < static_cast<std::int64_t>(N) ? names[static_cast<std::size_t>(i)] : std::string_view();
}

// These texts are not simply the member names in lower case: TRIVIA_MONEY_X2 is 5 and is sent as
// "money_trivia_x2". A new reward needs its text at its own number and a larger array size; an
// array with too few texts still compiles and ends in empty ones.
constexpr std::array<std::string_view, 20> kRewardTexts = {
    "instant_money",    "auto_tap",          "auto_tap_booster",   "income_x2",           "offline_earning_x2",
    "money_trivia_x2",  "money_level_up_x2", "coin_story_x2",      "battle_pass_x2",      "money_punch_x2",
    "dmg_punch",        "dmg_minigames",     "hp_minigames",       "dmg_story_fight",     "hp_story_fight",
    "turn_story_fight", "dmg_battlepass_fight", "hp_battlepass_fight", "turn_battlepass_fight", "trivia_skip_question"};
constexpr std::array<std::string_view, 7> kPositionTexts = {
    "main_gameplay", "battle_pass", "story_fight", "minigames", "offline_earning", "shop", "daily_reward"};
constexpr std::array<std::string_view, 3> kImpressionTypes = {"reward", "interstitial", "banner"};
constexpr std::array<std::string_view, 11> kScreenTypes = {
    "shop",       "equipment",        "training",        "minigames",           "battlepass", "levelup_training_battle",
    "fight_boss", "minigames_punch", "minigames_hammer", "battlepass_gameplay", "submain"};
constexpr std::array<std::string_view, 3> kReceiveTypes = {"free", "gym_bag", "equipment"};
constexpr std::array<std::string_view, 10> kIcons = {"shop_menu",   "shop_coin", "shop_cash", "remove_ad",  "noads_sub",
                                                     "starter_pack", "vipticket", "cat_offer", "equip_sale", "gold_subscription"};
// Here none is an ordinary entry sent as "none", unlike the NONE of the reward enumerations, which
// gives an empty text.
constexpr std::array<std::string_view, 21> kImpressionItems = {
    "none",        "remove_ad",   "vip_ticket", "noads_sub",     "double_income",  "starter_pack", "coin_mini",
    "coin_booster", "coin_big",   "coin_huge",  "coin_giant",    "auto_tap",       "cat_offer",    "epic_pack",
    "legendary_pack", "epic_sale", "legend_sale", "ticket_pile", "ticket_pack",    "ticket_case",  "gold_subscription"};
constexpr std::array<std::string_view, 2> kSections = {"training_bag", "subscription"};

}  // namespace

std::string_view RewardAdText(RewardAdType type) { return NameAt(kRewardTexts, type); }
std::string_view RewardAdText(RewardAdPosition position) { return NameAt(kPositionTexts, position); }
std::string_view ToString(AdImpressionType value) { return NameAt(kImpressionTypes, value); }
std::string_view ToString(ScreenTypeOfRemoveAdBottomPlacement value) { return NameAt(kScreenTypes, value); }
std::string_view ToString(EquipmentItemReceiveType value) { return NameAt(kReceiveTypes, value); }
std::string_view ToString(IconEventList value) { return NameAt(kIcons, value); }
std::string_view ToString(IAPImpressionItem value) { return NameAt(kImpressionItems, value); }
std::string_view ToString(ShopInfoButtonTapSection value) { return NameAt(kSections, value); }
