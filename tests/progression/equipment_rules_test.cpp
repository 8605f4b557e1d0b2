// The equipment economy's rules on the whole game's tables: prices, affordability, upgrade
// checks and steps, the badge count, the configuration with its device cache, outfit lookups,
// reward items, and the VIP ticket's bonus.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/game_ads_manager.h"
#include "core/game_config_manager.h"
#include "progression/equipment_manager.h"
#include "progression/vip_ticket_manager.h"
#include "room/level_up_fixture.h"
#include "shop/iap_manager.h"
#include "support/fake_remote_config_service.h"

namespace {

// The tests reach the manager through Rules() and set its inputs straight on the shared game
// state: diamonds through SetDiamonds, owned records through Own, the unlock counter through
// EquipmentItemBuy. Row returns a copy of a table row, so a test can edit its copy without
// changing the table for the lookups that follow.
struct EquipmentRulesTest : LevelUpFixture {
  static EquipmentManager& Rules() { return *EquipmentManager::Instance(); }
  static void SetDiamonds(int gem) { State().GetUserProperty()->Gem = gem; }
  static EquipmentDataSet Row(int id) { return *EquipmentDatabase::GetEquipmentItem(id); }
  // The reference is to the record the state itself holds, so writing to it changes what the rules
  // read. The level is set without any upgrade step: a record made at the maximum level still
  // carries the row's base income and speed.
  static EquipmentItemProperty& Own(int id, int level = 1) {
    State().AddNewEquipmentItem(id, 1, Row(id).Base_income, Row(id).Base_speed);
    EquipmentItemProperty& record = *State().GetEquipmentItem(id);
    record.CurrentLevel = level;
    return record;
  }
  // Hands `values` to the configuration facade as one online fetch.
};

TEST_F(EquipmentRulesTest, UnlockPriceFollowsTheDiamondUnlocksMade) {
  struct Case {
    int buys;
    int price;
  };
  // From the second entry on, the prices fit 60 x log2(buys) + 40 with the fraction dropped: 3
  // gives 60 x 1.585 + 40 = 135.1, so 135, and 16 gives 280. The first price is a value of its
  // own, since the formula would give 40 there, not 80.
  for (const Case c : {Case{1, 80}, {2, 100}, {3, 135}, {4, 160}, {5, 179}, {6, 195}, {7, 208}, {8, 220}, {9, 230},
                       {10, 239}, {16, 280}}) {
    // The counter stands one above the unlocks made, so 1 means that nothing has been unlocked
    // yet.
    State().EquipmentItemBuy = c.buys;
    EXPECT_EQ(Rules().CalculatePriceUnlockItem(), c.price) << "after " << c.buys - 1 << " unlocks";
  }
}

TEST_F(EquipmentRulesTest, UpgradePriceAffordabilityAndTheMaximumLevel) {
  const EquipmentDataSet row = Row(6);
  EquipmentItemProperty& record = Own(6);
  // From level 2 on these are level x level + 10, for example 7 x 7 + 10 = 59. Level 1 does not
  // follow that pattern: it costs 12, not 11.
  const int prices[] = {12, 14, 19, 26, 35, 46, 59, 74, 91, 110};
  for (int level = 1; level <= 10; ++level) {
    record.CurrentLevel = level;
    EXPECT_EQ(Rules().CalculatePriceUpgradeItem(record), prices[level - 1]) << "level " << level;
  }
  // The level is the owned record's, whatever the record passed in says.
  EquipmentItemProperty stale = record;
  // Priced from the copy this would be 12. The expected 110 is the level 10 price, which shows
  // that the owned record is looked up again.
  stale.CurrentLevel = 1;
  EXPECT_EQ(Rules().CalculatePriceUpgradeItem(stale), 110);

  // An upgrade from level 2 costs 14, so 14 and 13 diamonds test both sides of the limit: an exact
  // balance is enough, one less is not.
  record.CurrentLevel = 2;
  SetDiamonds(14);
  EXPECT_FALSE(Rules().IsOutOfCoin(14));
  EXPECT_TRUE(Rules().CheckItemCanUpgrade(row, record));
  // The first value tells that the upgrade is possible, the second that the level has reached the
  // row's maximum.
  EXPECT_EQ(Rules().CheckTrainingItemUpgradeable(record, row), std::make_pair(true, false));
  SetDiamonds(13);
  EXPECT_TRUE(Rules().IsOutOfCoin(14));
  EXPECT_FALSE(Rules().CheckItemCanUpgrade(row, record));

  // With a million diamonds the price cannot be the reason for the refusal, which leaves the
  // maximum level.
  record.CurrentLevel = row.Max_level_upgrade;
  SetDiamonds(1000000);
  EXPECT_FALSE(Rules().CheckItemCanUpgrade(row, record));
  EXPECT_EQ(Rules().CheckTrainingItemUpgradeable(record, row), std::make_pair(false, true));
}

// The loop ends only because UpgradeRecord returns false at the maximum. Starting from level 1,
// that allows one step fewer than the maximum level.
TEST_F(EquipmentRulesTest, UpgradesReachTheRowsMaximumAndStopThere) {
  const EquipmentDataSet row = Row(18);
  EquipmentItemProperty& record = Own(18);
  int upgrades = 0;
  while (EquipmentManager::UpgradeRecord(record, row)) ++upgrades;
  EXPECT_EQ(upgrades, row.Max_level_upgrade - 1);
  EXPECT_EQ(record.CurrentLevel, row.Max_level_upgrade);
  // Equal steps from the base value have to land on the row's maximum. The tolerance leaves room
  // for float rounding over many steps.
  EXPECT_NEAR(record.CurrentIncomeAddOn, row.Max_income, 1e-5);
  EXPECT_NEAR(record.CurrentSpeedAddOn, row.Max_speed, 1e-5);
  EXPECT_FALSE(EquipmentManager::UpgradeRecord(record, row));
  EXPECT_EQ(record.CurrentLevel, row.Max_level_upgrade);

  // A row that cannot be upgraded has no step: never a division by zero.
  EquipmentDataSet single = row;
  // A maximum of 1 leaves no levels to divide by, while 0 and -3 would give a negative divisor and
  // so a step that lowers the bonus: (0.25 - 0.05) / (0 - 1) = -0.2. All three must give a step of
  // zero and a refused upgrade.
  for (int max : {1, 0, -3}) {
    single.Max_level_upgrade = max;
    EXPECT_EQ(EquipmentManager::CalculateAddOnPercentPerLevel(max, 0.05f, 0.25f), 0.0f) << max;
    EquipmentItemProperty fresh(18, 1, 0.05f, 0.02f);
    EXPECT_FALSE(EquipmentManager::UpgradeRecord(fresh, single));
    EXPECT_EQ(fresh.CurrentLevel, 1);
  }
  // Nine levels have eight steps between them: (0.25 - 0.05) / 8 = 0.025.
  EXPECT_FLOAT_EQ(EquipmentManager::CalculateAddOnPercentPerLevel(9, 0.05f, 0.25f), 0.025f);
}

TEST_F(EquipmentRulesTest, BadgeCountsUpgradeableItemsOrOneForAGymBag) {
  // Without diamonds no upgrade can be paid, so whatever the badge shows in this part comes from
  // the gym bag alone.
  SetDiamonds(0);
  State().GymBagCount = 0;
  EXPECT_EQ(Rules().GetTrainingEquipmentNotificationAmount(), std::make_pair(false, 0));
  State().GymBagCount = 1;
  EXPECT_EQ(Rules().GetTrainingEquipmentNotificationAmount(), std::make_pair(true, 1));
  // The bag is still counted in the state, but with purchases switched off it no longer raises the
  // badge. The switch goes back on below, so the last check runs with the bag active again.
  IAPManager::Instance()->enableGameIAP = false;
  EXPECT_FALSE(Rules().GetGymBagNotification());
  EXPECT_EQ(Rules().CheckEquipmentNotification(), 0);
  IAPManager::Instance()->enableGameIAP = true;

  Own(6);
  Own(7);
  // This one is already at its maximum, so it must not be counted however many diamonds there are.
  Own(8, Row(8).Max_level_upgrade);
  // Each item is judged against the whole balance: item 6 alone would use up all 12 diamonds, yet
  // items 6 and 7 both count. The gym bag is still there but adds nothing, so the result is 2 and
  // not 3.
  SetDiamonds(12);
  EXPECT_EQ(Rules().GetTrainingEquipmentNotificationAmount(), std::make_pair(true, 2));
}

TEST_F(EquipmentRulesTest, RarityColoursAndCardEffects) {
  EquipmentManager& rules = Rules();
  EXPECT_EQ(rules.GetRarityColor("Epic"), rules.epicColor);
  // A rarity may also come as a number in text form.
  EXPECT_EQ(rules.GetRarityColor("4"), rules.legendaryColor);
  // Names are matched with their case, and a number outside the known rarities counts as unknown.
  // All of these give the clear colour.
  for (const char* text : {"", "Mythic", "epic", "7", "-1"}) EXPECT_EQ(rules.GetRarityColor(text), engine::Color::Clear()) << text;
  EXPECT_EQ(EquipmentManager::RarityEffectIndex("Uncommon"), 0);
  EXPECT_EQ(EquipmentManager::RarityEffectIndex("Legendary"), 3);
  // Effects start at Uncommon with index 0. Common has none, and -1 says so.
  EXPECT_EQ(EquipmentManager::RarityEffectIndex("Common"), -1);
  // A name that leads to no avatar falls back to the default picture, even when the silhouette is
  // asked for. Only a known thumbnail gets the silhouette path.
  EXPECT_EQ(rules.LoadAvatar2D("../secret", false).name, EquipmentManager::AVATAR_PATH_DEFAULT);
  EXPECT_EQ(rules.LoadAvatar2D("no-such-item", true).name, EquipmentManager::AVATAR_PATH_DEFAULT);
  EXPECT_EQ(rules.LoadAvatar2D(Row(6).Thumbnail, true).name, std::string("Prefabs/Icons/Silhouette/") + Row(6).Thumbnail);
}

TEST_F(EquipmentRulesTest, TheEquipmentCameraMakesEachModelOnceAndShowsOneAtATime) {
  EquipmentManager& rules = Rules();
  rules.ActiveEquipmentAvatar3DCam(true, Row(6).Thumbnail);
  rules.ActiveEquipmentAvatar3DCam(true, Row(7).Thumbnail);
  // Item 6 is shown a second time, so its model must come from DictIcon3D: three calls, two
  // entries. An unknown name further down adds no entry either.
  rules.ActiveEquipmentAvatar3DCam(true, Row(6).Thumbnail);
  EXPECT_EQ(rules.DictIcon3D.size(), 2u);
  EXPECT_EQ(rules.ShownAvatar3D(), Row(6).Thumbnail);
  rules.ActiveEquipmentAvatar3DCam(true, "no-such-tool");
  EXPECT_EQ(rules.DictIcon3D.size(), 2u);
  rules.ActiveEquipmentAvatar3DCam(false);
  EXPECT_EQ(rules.ShownAvatar3D(), "");
}

TEST_F(EquipmentRulesTest, OnlineConfigurationAppliesAndAnOfflineStartRestoresItFromTheCache) {
  // The price formula names only firstParam, and the second outfit has neither a price nor a shop
  // flag. This checks that absent keys keep their defaults.
  FetchOnline({{"config_equipment",
                R"({"first_unlock": 12, "unlock_first_item_price": 90,
                    "gachaRatio": {"uncommonRatio": 0.5, "rareRatio": 0.3, "epicRatio": 0.15, "legendaryRatio": 0.05},
                    "unlock_cost_formula": {"firstParam": 10}})"},
               {"config_outfit", R"({"outfitItems": [{"name": "The Midas", "available": true, "purchaseInShop": true,
                    "priceDiamond": 300}, {"name": "The Ninja", "available": true}]})"}});
  // A fatal assertion inside a helper leaves only that helper, so the test has to stop itself
  // here.
  if (HasFatalFailure()) return;
  Rules().RemoteConfigUpdate(true);
  Rules().RemoteConfigUpdate(true);  // a second call does not move the tutorial's item
  // The configured 12 becomes 11. If every call took one off, the second call would have made it
  // 10.
  EXPECT_EQ(Rules().First_unlock_item(), 11);
  EXPECT_FLOAT_EQ(Rules().RareRatio(), 0.3f);
  State().EquipmentItemBuy = 1;
  EXPECT_EQ(Rules().CalculatePriceUnlockItem(), 90);
  State().EquipmentItemBuy = 2;
  EXPECT_EQ(Rules().CalculatePriceUnlockItem(), 50);  // 10 x log2(2) + the kept 40
  // The pair is availability, then sale in the shop. The lookup respects case, so the lower-case
  // name finds nothing.
  EXPECT_EQ(Rules().CheckOutfitAvailable("The Midas"), std::make_pair(true, true));
  EXPECT_EQ(Rules().CheckOutfitAvailable("the midas"), std::make_pair(false, false));
  EXPECT_EQ(Rules().GetOutfitPurchasePrice("The Midas"), 300);
  // A listed outfit without a price gives 0, while an outfit that is not listed at all gives the
  // default of 1000.
  EXPECT_EQ(Rules().GetOutfitPurchasePrice("The Ninja"), 0);
  EXPECT_EQ(Rules().GetOutfitPurchasePrice("The Titan"), 1000);

  Boot();  // offline: the values come from the device cache
  if (HasFatalFailure()) return;
  EXPECT_FLOAT_EQ(Rules().UncommonRatio(), 0.5f);
  EXPECT_FLOAT_EQ(Rules().LegendaryRatio(), 0.05f);
  // The cached value must not be shifted down again on its way back, or this would be 10.
  EXPECT_EQ(Rules().First_unlock_item(), 11);
  State().EquipmentItemBuy = 1;
  EXPECT_EQ(Rules().CalculatePriceUnlockItem(), 90);
  EXPECT_EQ(Rules().OutfitConfigItems.size(), 2u);
}

TEST_F(EquipmentRulesTest, AFirstOfflineStartUsesTheBuiltInValues) {
  // Nothing was fetched before, so the cache is empty. The ratios differ from those in the test
  // above, so leftover values would show.
  EXPECT_FLOAT_EQ(Rules().UncommonRatio(), 0.7f);
  EXPECT_FLOAT_EQ(Rules().LegendaryRatio(), 0.01f);
  EXPECT_EQ(Rules().First_unlock_item(), 11);
  EXPECT_TRUE(Rules().OutfitConfigItems.empty());
  EXPECT_EQ(Rules().GetOutfitPurchasePrice("The Midas"), 1000);
  EXPECT_EQ(Rules().CheckOutfitAvailable("The Midas"), std::make_pair(false, false));
  EXPECT_EQ(VipTicketManager::Instance()->vipTicketAddOn_Coin, 500);
  EXPECT_EQ(VipTicketManager::Instance()->vipTicketAddOn_InstantMoneySecond, 3600);
}

TEST_F(EquipmentRulesTest, ARewardItemIsGrantedOnceAndAMissingOrOwnedRowPaysTheCompensation) {
  // The first argument is one above the ID of the row it grants: 10 gives item 9.
  const auto first = EquipmentManager::GrantRewardItem(10, 50, "daily_reward");
  ASSERT_NE(first.item, nullptr);
  EXPECT_EQ(first.item->ID, 9);
  EXPECT_EQ(first.compensationDiamonds, 0);
  EXPECT_TRUE(State().HasEquipmentItem(9));
  // The item is owned by now, so the result has no item and carries the whole compensation passed
  // in.
  const auto again = EquipmentManager::GrantRewardItem(10, 50, "daily_reward");
  EXPECT_EQ(again.item, nullptr);
  EXPECT_EQ(again.compensationDiamonds, 50);
  const auto missing = EquipmentManager::GrantRewardItem(999, 200, "daily_reward");
  EXPECT_EQ(missing.item, nullptr);
  EXPECT_EQ(missing.compensationDiamonds, 200);
}

TEST_F(EquipmentRulesTest, TheVipBonusPaysConfiguredDiamondsAndSecondsOfIncomeDoubledUnderTheBoost) {
  // Only the diamonds are configured. The seconds must keep their default of 3600.
  FetchOnline({{"config_vipTicket_reward", R"({"coin": 700})"}});
  if (HasFatalFailure()) return;
  VipTicketManager& vip = *VipTicketManager::Instance();
  vip.RemoteConfigUpdate(true);
  EXPECT_EQ(vip.vipTicketAddOn_Coin, 700);
  EXPECT_EQ(vip.vipTicketAddOn_InstantMoneySecond, 3600);

  SetDiamonds(0);
  const double money = State().GetMoney();
  const double income = State().TotalMoneyPerSecond();
  // With an income of zero the money checks below would pass even if no bonus were paid.
  ASSERT_GT(income, 0);
  bool finished = false;
  vip.VipTicketAddOn([&finished] { finished = true; });
  // The callback has run by the time VipTicketAddOn returns, so no frame has to pass first.
  EXPECT_TRUE(finished);
  EXPECT_EQ(State().GetCoin(), 700);
  EXPECT_DOUBLE_EQ(State().GetMoney(), money + income * 3600);

  // The boost is already part of TotalMoneyPerSecond, so the bonus must use that rate as it is.
  // Doubling it again would pay four times the plain income.
  GameAdsManager::Instance()->x2Remaining = 600;  // the double-income boost is running
  ASSERT_DOUBLE_EQ(State().TotalMoneyPerSecond(), income * 2);
  const double before = State().GetMoney();
  vip.VipTicketAddOn();
  EXPECT_DOUBLE_EQ(State().GetMoney(), before + income * 2 * 3600);
}

}  // namespace
