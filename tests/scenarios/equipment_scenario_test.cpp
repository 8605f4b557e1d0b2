// The Equipment tab played through the driver: a diamond unlock (without diamonds it offers the
// diamond packs, bought there or refused offline), the gym-bag opening and its card, upgrades up to the maximum level with the room's income
// following the bonus, wearing an item, and a level-up's gym bag; restarts keep what was paid for.
// The level is set through the player state (a test-only shortcut for the minutes of play before
// the tab opens at level 3); diamonds are bought in the store stand-in.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/files.h"
#include "engine/ui/button.h"
#include "engine/ui/screen_readout.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_offer_currency_popup.h"
#include "progression/equipment_package_popup.h"
#include "progression/equipment_popup.h"
#include "progression/equipment_unlock_item_popup.h"
#include "room/character_manager.h"
#include "room/level_up_fixture.h"
#include "shop/iap_manager.h"

namespace {

struct EquipmentScenario : StoreBootFixture {
  void SetUp() override {
    ScenarioTest::SetUp();
    BootOnline();
  }
  // The tab opens at level 3; the new level counts from the next start, as after play.
  void ReachLevel(int level) {
    SetLevel(level);
    Restart();
  }
  static int Gem() { return State().GetCoin(); }
  static bool Visible(const char* name) { return engine::ScreenReadout::FindButton(name) != nullptr; }
  std::string Text(const char* name) {
    engine::Text* text = engine::ScreenReadout::FindText(name);
    return text ? text->text : "(no text " + std::string(name) + ")";
  }
  void BuyDiamonds() { Run("store buy IAP_COIN_PACK_1"), Run("wait 2"); }
  // Taps the bag, waits for the card and continues: the item the card showed.
  std::string OpenBagAndContinue() {
    Run("wait 1");
    Run("click OpenBag");
    Run("click OpenBag");  // a second tap opens nothing more
    Run("wait 2.1");
    auto* card = ActivePopup<EquipmentUnlockItemPopup>();
    if (!card) return "(no card)";
    const std::string name = card->itemName->text;
    EXPECT_FALSE(Visible("BtnContinue"));
    Run("wait 2.1");
    Run("click BtnContinue");
    Run("wait 0.5");
    return name;
  }
  // The one item owned besides the ones in `before`.
  static int NewItem(const std::vector<EquipmentItemProperty>& before) {
    for (const EquipmentItemProperty& item : State().EquipmentItems)
      if (std::none_of(before.begin(), before.end(), [&](const EquipmentItemProperty& b) { return b.ID == item.ID; }))
        return item.ID;
    return -1;
  }
  void SelectOwned(int id) { Run("click UnlockedZone/EquipmentItem_" + std::to_string(id) + "/Owned/Button"); }
  // A diamond unlock through the screen: the new item's id.
  int UnlockOne() {
    const auto before = State().EquipmentItems;
    Run("click UnlockButton");
    OpenBagAndContinue();
    return NewItem(before);
  }
};

TEST_F(EquipmentScenario, ADiamondUnlockTakesThePriceOnceAndTheItemIsOwnedAfterARestart) {
  ReachLevel(5);
  Run("click BtnEquipment");
  ASSERT_TRUE(Visible("UnlockButton")) << Screen();
  const auto owned = State().EquipmentItems;

  // Without diamonds nothing changes.
  ASSERT_EQ(Gem(), 0);
  Run("click UnlockButton");
  Run("wait 1");
  EXPECT_EQ(State().EquipmentItems.size(), owned.size());
  EXPECT_EQ(State().EquipmentItemBuy, 1);
  EXPECT_EQ(ActivePopup<EquipmentPackagePopup>(), nullptr);

  BuyDiamonds();
  const int diamonds = Gem();
  ASSERT_GE(diamonds, 80);
  EXPECT_NE(Text("UnlockPrice").find(" 80"), std::string::npos) << Text("UnlockPrice");
  const auto before = State().EquipmentItems;
  Run("click UnlockButton");
  EXPECT_EQ(Gem(), diamonds - 80);
  const int id = NewItem(before);
  ASSERT_GE(id, 0);
  EXPECT_EQ(State().EquipmentItems.size(), before.size() + 1);
  const std::string card = OpenBagAndContinue();
  EXPECT_EQ(card, EquipmentDatabase::GetEquipmentItem(id)->Name);
  EXPECT_EQ(Gem(), diamonds - 80);
  EXPECT_EQ(State().EquipmentItems.size(), before.size() + 1);
  // The next unlock costs more; the page shows the new item as owned.
  EXPECT_NE(Text("UnlockPrice").find(" 100"), std::string::npos) << Text("UnlockPrice");
  EXPECT_TRUE(Visible(("UnlockedZone/EquipmentItem_" + std::to_string(id) + "/Owned/Button").c_str())) << Screen();

  Restart();
  EXPECT_TRUE(State().HasEquipmentItem(id));
  EXPECT_EQ(Gem(), diamonds - 80);
  EXPECT_EQ(State().EquipmentItemBuy, 2);
}

TEST_F(EquipmentScenario, ShortOfDiamondsTheUnlockOffersThePacksAndOneBoughtThereLetsTheUnlockThrough) {
  ReachLevel(5);
  Run("click BtnEquipment");
  ASSERT_EQ(Gem(), 0);
  const auto before = State().EquipmentItems;
  Run("click UnlockButton");
  Run("frames 2");
  auto* offer = ActivePopup<EquipmentOfferCurrencyPopup>();
  ASSERT_NE(offer, nullptr) << Screen();
  EXPECT_EQ(State().EquipmentItems.size(), before.size());
  EXPECT_TRUE(Visible("EquipmentOfferBuyCoin(Clone)/View/CoinPacks/CoinPack1/Buy")) << Screen();
  // Every pack of the offer logs its impression with the unlock button as its source.
  out.str("");
  Run("events 20 iap_impression_show");
  EXPECT_NE(out.str().find("new_item_button"), std::string::npos) << out.str();

  Run("store next approve");
  Run("click EquipmentOfferBuyCoin(Clone)/View/CoinPacks/CoinPack1/Buy");
  Run("wait 5");  // the store answers, the notice confirms itself, the diamonds fly
  const int diamonds = Gem();
  EXPECT_EQ(diamonds, 1000);  // the first purchase pays twice the pack, once
  out.str("");
  Run("events 1 purchase_completed_new");
  EXPECT_NE(out.str().find(R"("imp_source":"new_item_button")"), std::string::npos) << out.str();
  Run("wait 3");
  EXPECT_EQ(Gem(), diamonds);
  // The unlock asked for no answer, so the offer stays until the player closes it.
  ASSERT_NE(ActivePopup<EquipmentOfferCurrencyPopup>(), nullptr);
  Run("click EquipmentOfferBuyCoin(Clone)/View/BtnClose");
  EXPECT_EQ(ActivePopup<EquipmentOfferCurrencyPopup>(), nullptr);

  Run("click UnlockButton");
  const int id = NewItem(before);
  ASSERT_GE(id, 0);
  EXPECT_EQ(Gem(), diamonds - 80);
  EXPECT_EQ(OpenBagAndContinue(), EquipmentDatabase::GetEquipmentItem(id)->Name);

  Restart();
  EXPECT_TRUE(State().HasEquipmentItem(id));
  EXPECT_EQ(Gem(), diamonds - 80);
}

TEST_F(EquipmentScenario, OfflineTheDiamondOfferGivesWayToTheConnectionAlert) {
  ReachLevel(5);
  Run("click BtnEquipment");
  Run("network off");
  Run("click UnlockButton");
  Run("frames 2");
  EXPECT_EQ(ActivePopup<EquipmentOfferCurrencyPopup>(), nullptr);
  EXPECT_NE(Screen().find("No Connection!"), std::string::npos) << Screen();
  // Back online, the same press offers the packs.
  Run("wait 4");
  Run("network on");
  Run("click UnlockButton");
  Run("frames 2");
  EXPECT_NE(ActivePopup<EquipmentOfferCurrencyPopup>(), nullptr) << Screen();
}

TEST_F(EquipmentScenario, UpgradesRaiseTheLevelAndTheRoomsIncomeUntilTheMaximumRefusesMore) {
  ReachLevel(5);
  Run("click BtnEquipment");
  BuyDiamonds();
  const int id = UnlockOne();
  ASSERT_GE(id, 0);
  const EquipmentDataSet row = *EquipmentDatabase::GetEquipmentItem(id);
  SelectOwned(id);
  EXPECT_EQ(Text("ItemLevel"), "Lv. 1/" + std::to_string(row.Max_level_upgrade));

  const double base = Room()->TotalMoneyPerSecondByTask();
  ASSERT_GT(base, 0);
  const float step = EquipmentManager::CalculateAddOnPercentPerLevel(row.Max_level_upgrade, row.Base_income, row.Max_income);
  int level = 1;
  while (level < row.Max_level_upgrade) {
    const int price = EquipmentManager::Instance()->CalculatePriceUpgradeItem(*State().GetEquipmentItem(id));
    if (Gem() < price) BuyDiamonds();
    const int diamonds = Gem();
    const float sumBefore = State().TotalIncomeAddonPercent();
    Run("click BtnUpgrade");
    ++level;
    ASSERT_EQ(State().GetEquipmentItem(id)->CurrentLevel, level);
    EXPECT_EQ(Gem(), diamonds - price);
    EXPECT_NEAR(State().TotalIncomeAddonPercent(), sumBefore + step, 1e-5);
    // The money rate the room pays follows the sum of every owned item's income bonus.
    EXPECT_NEAR(State().TotalMoneyPerSecond(), base * (1 + State().TotalIncomeAddonPercent()), 1e-6 * base);
  }
  // At the maximum the upgrade is refused: its button is gone and the panel says so.
  EXPECT_FALSE(Visible("BtnUpgrade"));
  EXPECT_TRUE(engine::ScreenReadout::FindObject("MaxLevelGO") != nullptr);
  EXPECT_EQ(Text(("UnlockedZone/EquipmentItem_" + std::to_string(id) + "/Owned/Button/Level").c_str()), "Lv. Max");
  const int diamonds = Gem();
  EquipmentManager::Instance()->EquipmentPopup->UpgradeItem();  // a stale press changes nothing
  EXPECT_EQ(State().GetEquipmentItem(id)->CurrentLevel, row.Max_level_upgrade);
  EXPECT_EQ(Gem(), diamonds);
  EXPECT_NEAR(State().GetEquipmentItem(id)->CurrentIncomeAddOn, row.Max_income, 1e-5);

  Restart();
  EXPECT_EQ(State().GetEquipmentItem(id)->CurrentLevel, row.Max_level_upgrade);
  EXPECT_EQ(Gem(), diamonds);
}

TEST_F(EquipmentScenario, EquippingAnItemPutsItInTheBoxersHandsAndItStaysAfterARestart) {
  ReachLevel(5);
  Run("click BtnEquipment");
  BuyDiamonds();
  const int id = UnlockOne();
  ASSERT_GE(id, 0);
  const std::string tool = EquipmentDatabase::GetEquipmentItem(id)->Thumbnail;
  ASSERT_NE(State().CurrentEquipItem, tool);
  SelectOwned(id);
  EXPECT_EQ(Text("EquipText"), "EQUIP");
  Run("click BtnEquip");
  EXPECT_EQ(State().CurrentEquipItem, tool);
  EXPECT_EQ(CharacterManager::Instance()->_accessoryName, tool);
  EXPECT_EQ(Text("EquipText"), "EQUIPPED");
  EXPECT_FALSE(Visible("BtnEquip"));
  out.str("");
  Run("state CurrentEquipItem");
  EXPECT_NE(out.str().find(tool), std::string::npos) << out.str();

  Restart();
  EXPECT_EQ(State().CurrentEquipItem, tool);
  EXPECT_EQ(CharacterManager::Instance()->_accessoryName, tool);
}

TEST_F(EquipmentScenario, ALevelUpsGymBagOpensOnceAndGrantsOneCard) {
  int bagLevel = 0;
  for (int id = 4; Row(id) && !bagLevel; ++id)
    if (Row(id)->GachaBag == "1" && !Row(id)->Minigame && !Row(id - 1)->Minigame &&
        Row(id)->FreeEquipment.empty())
      bagLevel = id;
  ASSERT_GT(bagLevel, 0);
  ReachLevel(bagLevel - 1);
  FillBar();
  Run("frames 2");
  Run("click BtnLevelUp");
  for (int i = 0; i < 200 && (State().Progress < bagLevel || Room()->IsLevelUpInProgress() || ActivePopup<NewItemPopupMenu>());
       ++i) {
    if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>();
        popup && popup->goContinue && popup->goContinue->activeInHierarchy())
      Run("click Claim");
    if (NewItemPopupMenu* popup = ActivePopup<NewItemPopupMenu>(); popup && popup->TimeRemaining() <= 0) Run("click OK");
    Run("wait 0.25");
  }
  ASSERT_EQ(State().Progress, bagLevel) << Screen();
  ASSERT_EQ(State().GymBagCount, 1);

  Run("click BtnEquipment");
  EXPECT_FALSE(Visible("UnlockButton"));
  EXPECT_NE(Text("GymBagAmount").find("1 "), std::string::npos);
  const auto before = State().EquipmentItems;
  Run("click GymBagButton");
  EXPECT_FALSE(Visible("GymBagButton"));  // one press per bag
  EXPECT_EQ(State().GymBagCount, 0);
  const int id = NewItem(before);
  ASSERT_GE(id, 0);
  EXPECT_EQ(OpenBagAndContinue(), EquipmentDatabase::GetEquipmentItem(id)->Name);
  EXPECT_EQ(State().EquipmentItems.size(), before.size() + 1);
  EXPECT_EQ(ActivePopup<EquipmentUnlockItemPopup>(), nullptr);
  EXPECT_FALSE(Visible("GymBagButton"));
  EXPECT_TRUE(Visible("UnlockButton"));

  Restart();
  EXPECT_EQ(State().GymBagCount, 0);
  EXPECT_EQ(State().EquipmentItems.size(), before.size() + 1);
  EXPECT_TRUE(State().HasEquipmentItem(id));
}

// A launch prepares the Equipment screen behind the scenes; only the player's presses of its two
// tabs report "equipment_click", one each, with the tab pressed.
TEST_F(EquipmentScenario, OnlyThePlayersTabPressesReportAnEquipmentClick) {
  const auto clicks = [this] {
    out.str("");
    Run("events 1000 equipment_click");
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
      if (line.find("equipment_click") != std::string::npos) lines.push_back(line);
    return lines;
  };
  EXPECT_TRUE(clicks().empty()) << "a launch is no click";
  ReachLevel(5);
  EXPECT_TRUE(clicks().empty());
  Run("click BtnEquipment");
  ASSERT_TRUE(Visible("TabOutfit")) << Screen();
  EXPECT_TRUE(clicks().empty()) << "the footer's press reports its own navigation";
  Run("click TabOutfit");
  auto lines = clicks();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"navigation\":\"outfit\""), std::string::npos) << lines[0];
  Run("click TabEquipment");
  lines = clicks();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("\"navigation\":\"equipment\""), std::string::npos) << lines[1];
}

}  // namespace
