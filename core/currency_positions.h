#pragma once
// Where a currency change came from or went to, as reported to analytics ("position").
#include <cstdint>
#include <string_view>

// Diamonds (coins) received.
enum class CoinReceivePosition : std::int32_t {
  story_boss = 0,
  story_training = 1,
  tournament = 2,
  tournament_boss = 3,
  purchase = 4,
  economy_upgrade = 5,
  daily_reward = 6,
  removead_purchase = 7,
  subscription_purchase = 8,
  vip_ticket_purchase = 9,
  starter_pack_purchase = 10,
  community_click = 11,
  reward_ads = 12,
  daily_mission = 13,
  pack_epic = 14,
  pack_legendary = 15,
  cat_offer = 16,
  gold_subscription = 17,
  gold_subscription_daily_reward = 18,
};

// Diamonds spent.
enum class CoinSpendPosition : std::int32_t {
  equipment_buy = 0,
  equipment_upgrade = 1,
  submain_item_buy = 2,
  time_rush_buy = 3,
  outfit_buy = 4,
};

// Money received; the names are also the lucky spin's "reward_offer".
enum class MoneyReceivePosition : std::int32_t {
  level_up = 0,
  battlepass = 1,
  time_rush = 2,
  vip_ticket = 3,
  offline_earning = 4,
  minigame_punch = 5,
  minigame_hammer = 6,
  instantmoney_ads = 7,
  trivia = 8,
  subscription_product = 9,
  remove_ad_product = 10,
  starterpack_product = 11,
  monetizr = 12,
  pack_epic = 13,
  pack_legendary = 14,
  gold_subscription = 15,
  gold_subscription_daily_reward = 16,
};

std::string_view ToString(CoinReceivePosition position);
std::string_view ToString(CoinSpendPosition position);
std::string_view ToString(MoneyReceivePosition position);
