#pragma once
// The enumerations the analytics catalogue sends by member name.
#include <cstdint>
#include <string_view>

// What a rewarded ad pays.
enum class RewardAdType : std::int32_t {
  INSTANT_MONEY = 0,
  AUTO_TAP = 1,
  AUTO_TAP_BOOSTER = 2,
  INCOME_X2 = 3,
  OFFLINE_EARNING_X2 = 4,
  TRIVIA_MONEY_X2 = 5,
  LEVEL_UP_MONEY_X2 = 6,
  COIN_STORY_X2 = 7,
  BATTLE_PASS_X2 = 8,
  MINIGAMES_MONEY_X2 = 9,
  MINIGAMES_DMG = 10,
  PRACTICE_DMG = 11,
  PRACTICE_HP = 12,
  DMG_STORY_FIGHT = 13,
  HP_STORY_FIGHT = 14,
  TURN_STORY_FIGHT = 15,
  DMG_BATTLE_PASS_FIGHT = 16,
  HP_BATTLE_PASS_FIGHT = 17,
  TURN_BATTLE_PASS_FIGHT = 18,
  TRIVIA_SKIP_QUESTION = 19,
  NONE = 20,
};

// Where a rewarded ad was offered.
enum class RewardAdPosition : std::int32_t {
  MAIN_GAMEPLAY = 0,
  BATTLE_PASS = 1,
  STORY_FIGHT = 2,
  MINIGAMES = 3,
  OFFLINE_EARNING = 4,
  SHOP = 5,
  DAILY_REWARD = 6,
  NONE = 7,
};

enum class AdImpressionType : std::int32_t { reward = 0, interstitial = 1, banner = 2 };

enum class ScreenTypeOfRemoveAdBottomPlacement : std::int32_t {
  shop = 0,
  equipment = 1,
  training = 2,
  minigames = 3,
  battlepass = 4,
  levelup_training_battle = 5,
  fight_boss = 6,
  minigames_punch = 7,
  minigames_hammer = 8,
  battlepass_gameplay = 9,
  submain = 10,
};

enum class EquipmentItemReceiveType : std::int32_t { free = 0, gym_bag = 1, equipment = 2 };

// The offers of the offer icons and buttons.
enum class IconEventList : std::int32_t {
  shop_menu = 0,
  shop_coin = 1,
  shop_cash = 2,
  remove_ad = 3,
  noads_sub = 4,
  starter_pack = 5,
  vipticket = 6,
  cat_offer = 7,
  equip_sale = 8,
  gold_subscription = 9,
};

// The product an offer impression stands for.
enum class IAPImpressionItem : std::int32_t {
  none = 0,
  remove_ad = 1,
  vip_ticket = 2,
  noads_sub = 3,
  double_income = 4,
  starter_pack = 5,
  coin_mini = 6,
  coin_booster = 7,
  coin_big = 8,
  coin_huge = 9,
  coin_giant = 10,
  auto_tap = 11,
  cat_offer = 12,
  epic_pack = 13,
  legendary_pack = 14,
  epic_sale = 15,
  legend_sale = 16,
  ticket_pile = 17,
  ticket_pack = 18,
  ticket_case = 19,
  gold_subscription = 20,
};

enum class ShopInfoButtonTapSection : std::int32_t { training_bag = 0, subscription = 1 };

// The analytics text of a reward or position; empty for NONE and values outside the enumeration.
std::string_view RewardAdText(RewardAdType type);
std::string_view RewardAdText(RewardAdPosition position);

// Member names; empty outside the enumeration.
std::string_view ToString(AdImpressionType value);
std::string_view ToString(ScreenTypeOfRemoveAdBottomPlacement value);
std::string_view ToString(EquipmentItemReceiveType value);
std::string_view ToString(IconEventList value);
std::string_view ToString(IAPImpressionItem value);
std::string_view ToString(ShopInfoButtonTapSection value);
