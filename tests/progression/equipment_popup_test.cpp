// The equipment screen's page, panel and outfit tab, and the gym-bag opening with its card, on
// the whole game: what the player sees for each state of ownership, diamonds and gym bags.
#include <gtest/gtest.h>

#include "core/network_utils.h"
#include "engine/ui/screen_readout.h"
#include "progression/equipment_item.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_package_popup.h"
#include "progression/equipment_popup.h"
#include "progression/equipment_unlock_item_popup.h"
#include "progression/equipment_upgrade_popup.h"
#include "room/character_manager.h"
#include "progression/outfit_item.h"
#include "room/level_up_fixture.h"
#include "services/game_analytics_manager.h"

namespace {

// Plays the equipment screens on the whole game that LevelUpFixture starts. Tests set diamonds,
// bags and owned items directly in the game state, then open or refresh a screen and read its
// texts and visibility. Direct state changes do not redraw anything, so a refresh or a new
// selection has to follow before the page is checked.
struct EquipmentPopupTest : LevelUpFixture {
  EquipmentPopup* Open() {
    MenuManager::Instance()->DisplayEquipmentPopup();
    // One frame lets the opened screen settle before its cells are read.
    driver_->RunFrames(1);
    return EquipmentManager::Instance()->EquipmentPopup.Get();
  }
  static void SetDiamonds(int gem) { State().GetUserProperty()->Gem = gem; }
  // Grants the item at level 1 with its table row's base income and speed; the id must exist in
  // the table.
  static void Own(int id) {
    const auto row = EquipmentDatabase::GetEquipmentItem(id);
    State().AddNewEquipmentItem(id, 1, row->Base_income, row->Base_speed);
  }
  static int ZoneCells(const EquipmentRarityZone& zone) {
    // Inactive cells are counted too. A zone whose content is not there yet counts as 0, which is
    // how the tests see that it is still unbuilt.
    return zone.Content() ? static_cast<int>(zone.Content()->GetComponentsInChildren<EquipmentItem>(true).size()) : 0;
  }
  // Searches the owned items' cells, so an item that is not owned gives nullptr.
  static EquipmentItem* Cell(EquipmentPopup* p, int id) {
    for (const auto& cell : p->AvailableEquipmentItems())
      if (cell && cell->ID() == id) return cell.Get();
    return nullptr;
  }
  // True only if the object and all its parents are active; an unset reference counts as hidden.
  static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
  static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
  static int Events(const std::string& name) { return GameAnalyticsManager::Instance()->CountOf(name); }
};

TEST_F(EquipmentPopupTest, ManyOwnedItemsBuildTheRarityZonesInTimedSteps) {
  // Ids 6 to 13, which are all Uncommon, as the 8/12 counter below shows. Eight owned items is the
  // largest number tested that builds all zones at once.
  for (int id = 6; id < 14; ++id) Own(id);  // 8 owned
  EquipmentPopup* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->PendingZones(), 0);
  EXPECT_GT(ZoneCells(p->legendaryZone), 0);
  EXPECT_EQ(p->AvailableEquipmentItems().size(), 8u);
  EXPECT_EQ(p->legendaryZone.UnlockCounter()->text, "<color=#fff>0</color>/6");
  EXPECT_EQ(p->uncommonZone.UnlockCounter()->text, "<color=#fff>8</color>/12");

  Own(14);  // 9 owned: the zones come 0.3, 0.45, 0.6, 0.75 and 0.9 s later
  p->UpdateEquipmentPopupList();
  EXPECT_EQ(p->PendingZones(), 5);
  EXPECT_EQ(ZoneCells(p->legendaryZone), 0);
  // At 60 frames a second, 17 frames fall just short of the first step at 0.3 s. Two more make
  // 0.317 s, past the first step but before the second at 0.45 s.
  driver_->RunFrames(17);  // 0.283 s
  EXPECT_EQ(p->PendingZones(), 5);
  driver_->RunFrames(2);
  EXPECT_EQ(p->PendingZones(), 4);
  EXPECT_GT(ZoneCells(p->legendaryZone), 0);
  EXPECT_EQ(ZoneCells(p->commonZone), 0);
  // A rebuild meanwhile drops the older steps: no zone is built twice.
  p->UpdateEquipmentPopupList();
  // Longer than the last step at 0.9 s, so every step of the rebuild has run.
  Run("wait 1");
  EXPECT_EQ(p->PendingZones(), 0);
  // Had the dropped steps still run, the six legendary cells would appear twice.
  EXPECT_EQ(ZoneCells(p->legendaryZone), 6);
  EXPECT_EQ(ZoneCells(p->commonZone), static_cast<int>(EquipmentDatabase::GetAllEquipmentItemsWithRarity(EquipmentItemRarity::Common).size()));
}

TEST_F(EquipmentPopupTest, TheUnlockButtonTheGymBagAndTheDotFollowBagsDiamondsAndWhatIsLeft) {
  // No diamonds at all, so the notice dot can come from the bags alone.
  SetDiamonds(0);
  State().GymBagCount = 2;
  EquipmentPopup* p = Open();
  EXPECT_TRUE(Shown(p->gymBagButton));
  EXPECT_FALSE(Shown(p->unlockButton));
  EXPECT_TRUE(Active(p->btnUnlockNoticed));
  EXPECT_EQ(p->gymBagAmountTxt->text, "2 <size=80><sprite=4></size>");

  State().GymBagCount = 0;
  // One below the price of 80: the button is offered, but the dot stays off until the next
  // diamond.
  SetDiamonds(79);
  p->UpdateEquipmentPopupList();
  EXPECT_FALSE(Shown(p->gymBagButton));
  EXPECT_TRUE(Shown(p->unlockButton));
  EXPECT_EQ(p->unlockPriceTxt->text, "NEW ITEM      <size=80><sprite=0></size> 80");
  EXPECT_FALSE(Active(p->btnUnlockNoticed));
  SetDiamonds(80);
  p->UpdateEquipmentPopupList();
  EXPECT_TRUE(Active(p->btnUnlockNoticed));

  // With every paid item owned nothing is left to unlock. The remaining bag and the 80 diamonds
  // must then light neither the bag button nor the dot, and the unlock button stays as a disabled
  // label without a price.
  for (const auto& row : EquipmentDatabase::GetAllPaidEquipmentItems()) Own(row->ID);
  State().GymBagCount = 1;
  p->UpdateEquipmentPopupList();
  EXPECT_EQ(p->unlockPriceTxt->text, "NEW ITEM");
  EXPECT_TRUE(Shown(p->unlockButton));
  EXPECT_FALSE(p->unlockButton->interactable());
  EXPECT_FALSE(Shown(p->gymBagButton));
  EXPECT_FALSE(Active(p->btnUnlockNoticed));
}

TEST_F(EquipmentPopupTest, SelectingShowsThePanelClearsTheNewLabelAndASecondClickDeselects) {
  Own(0);
  Own(20);
  SetDiamonds(5);
  EquipmentPopup* p = Open();
  ASSERT_NE(Cell(p, 20), nullptr);
  EXPECT_TRUE(Active(Cell(p, 20)->owned.newLabel));
  EXPECT_FALSE(Active(Cell(p, 0)->owned.newLabel));  // the starting tool is never new
  EXPECT_FALSE(State().GetEquipmentItem(0)->IsNewItem);

  // The first click on a new item both selects it and clears its new mark, in the saved state as
  // well as on the cell.
  Cell(p, 20)->ItemClicked();
  EXPECT_FALSE(State().GetEquipmentItem(20)->IsNewItem);
  EXPECT_FALSE(Active(Cell(p, 20)->owned.newLabel));
  EXPECT_TRUE(Active(Cell(p, 20)->selectingPanel));
  ASSERT_TRUE(Active(p->itemInformationPanel));
  EXPECT_EQ(p->itemInformationLevel->text, "Lv. 1/15");
  EXPECT_EQ(p->itemInformationCurrentIncome->text, "8.0%");
  EXPECT_EQ(p->itemInformationAddonIncome->text, "10.3%");  // 8 % plus the step of 32/14 %
  // The balance is printed in red before the price when it does not cover it, here 5 of 12.
  EXPECT_EQ(p->itemInformationUpgradePrice->text, "<color=red>5</color>/12");
  EXPECT_EQ(p->itemInformationEquipBtnTxt->text, "EQUIP");

  // Short of diamonds the upgrade changes nothing.
  p->UpgradeItem();
  EXPECT_EQ(State().GetEquipmentItem(20)->CurrentLevel, 1);
  EXPECT_EQ(State().GetCoin(), 5);

  Cell(p, 20)->ItemClicked();
  // -1 stands for no selection.
  EXPECT_EQ(p->SelectingEquipmentItemIndex, -1);
  EXPECT_FALSE(Active(p->itemInformationPanel));
}

TEST_F(EquipmentPopupTest, TheTutorialsFreeUpgradeTakesNoDiamondsAndLogsNoSpend) {
  Own(20);
  SetDiamonds(0);
  EquipmentPopup* p = Open();
  Cell(p, 20)->ItemClicked();
  // Makes the next upgrade free, which is why it succeeds with a balance of 0.
  p->CheckUpgradeTutorial(true);
  EXPECT_TRUE(Active(p->upgradeFreeLevelGO));
  // Counts are taken beforehand and compared as differences, because the running game may already
  // have logged such events.
  const int spends = Events("coin_spend"), upgrades = Events("equipment_upgrade");
  p->UpgradeItem();
  EXPECT_EQ(State().GetEquipmentItem(20)->CurrentLevel, 2);
  EXPECT_EQ(State().GetCoin(), 0);
  EXPECT_EQ(Events("coin_spend"), spends);
  EXPECT_EQ(Events("equipment_upgrade"), upgrades + 1);
  // One level's step: 32 / 14 = 2.29, shown with one decimal.
  EXPECT_EQ(p->incomeUpgradeFX_Txt->text, "+2.3%");
}

TEST_F(EquipmentPopupTest, OutfitButtonsFollowTheSettingsAndOwnership) {
  EquipmentPopup* p = Open();
  p->SelectPopupActive(1);
  const auto outfits = OutfitDatabase::GetAllOutfitData();
  // Index 3 is selected below, so the table must reach at least that far.
  ASSERT_GE(outfits.size(), 5u);
  EXPECT_EQ(p->outfitGridLayout->padding.left, 0);
  EXPECT_EQ(p->outfitGridLayout->childAlignment, engine::TextAnchor::UpperCenter);
  EXPECT_EQ(p->AvailableOutfitItems().size(), outfits.size());

  // No settings entry: coming soon, unless owned.
  p->ManualSelectOutfitItem(3);
  EXPECT_TRUE(Active(p->outfitComingSoonGO));
  EXPECT_FALSE(Active(p->outfitButtonsGO));
  p->ManualSelectOutfitItem(0);  // the default outfit, owned from the start
  EXPECT_TRUE(Active(p->outfitButtonsGO));
  EXPECT_TRUE(Shown(p->outfitEquipBtn));
  // The default outfit is already worn, so its button is shown but cannot be pressed.
  EXPECT_FALSE(p->outfitEquipBtn->interactable());
  EXPECT_EQ(p->outfitEquipButtonTxt->text, "EQUIPPED");

  // Available for diamonds: bought, then worn.
  EquipmentManager::Instance()->OutfitConfigItems = {OutfitConfigItem("Caribbean Pirate", true, false, 300)};
  SetDiamonds(299);
  // Selecting again redraws the buttons with the new settings entry and balance.
  p->ManualSelectOutfitItem(3);
  EXPECT_TRUE(Shown(p->outfitBuyBtn));
  EXPECT_EQ(p->outfitBuyPriceTxt->text, "<color=red>299</color>/300");
  // One diamond short: neither ownership nor the balance may change.
  p->BuyOutfit();
  EXPECT_FALSE(State().IsOwnedOutfit(3));
  SetDiamonds(300);
  // Works without selecting again, so the purchase goes by the current balance and not by the red
  // price still on display.
  p->BuyOutfit();
  EXPECT_TRUE(State().IsOwnedOutfit(3));
  EXPECT_EQ(State().GetCoin(), 0);
  // Buying does not wear the outfit; the buy button gives way to the equip button, and equipping
  // is a separate step.
  EXPECT_TRUE(Shown(p->outfitEquipBtn));
  p->EquipOutfit();
  EXPECT_EQ(State().CurrentEquipOutfit, "Caribbean Pirate");
  EXPECT_EQ(p->outfitEquipButtonTxt->text, "EQUIPPED");
}

TEST_F(EquipmentPopupTest, TheBagOpensOneCardWhoseTotalsCountFromTheSumsBeforeTheItem) {
  Own(6);
  // Taken before item 2 is added. The card counts up from these sums, so reading them afterwards
  // would leave nothing to count.
  const auto before = State().GetTotalEquipmentAddOn();
  Own(2);  // a Common item
  MenuManager::Instance()->DisplayEquipmentUnlockPopup(*EquipmentDatabase::GetEquipmentItem(2), before.first, before.second);
  driver_->RunFrames(1);
  auto* bag = ActivePopup<EquipmentPackagePopup>();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->openAnimation->currentStateName(), "Rare_Bag");
  bag->OnOpenPackage();
  // A second tap during the opening must not start another one; the single card found below
  // confirms it.
  bag->OnOpenPackage();
  EXPECT_TRUE(bag->openAnimation->GetBool("Bag_Open"));
  EXPECT_TRUE(bag->_rarityEffects["Uncommon"]->activeSelf());  // no "Common" effect: the Uncommon one
  // The card arrives between 1.9 and 2.1 s after the tap, and the bag is hidden by then.
  Run("wait 1.9");
  EXPECT_EQ(ActivePopup<EquipmentUnlockItemPopup>(), nullptr);
  Run("wait 0.2");
  auto* card = ActivePopup<EquipmentUnlockItemPopup>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(FindAll<EquipmentUnlockItemPopup>().size(), 1u);
  EXPECT_FALSE(bag->gameObject().activeSelf());
  // A Common item has no effect on the card either, where the bag borrowed the Uncommon one.
  for (const auto& effect : card->effects) EXPECT_FALSE(effect->activeSelf());
  // Counting from the sum before the Common item (5 %), the item's own from 0.
  EXPECT_EQ(card->totalIncomeAddOn->text.rfind("+5.", 0), 0u) << card->totalIncomeAddOn->text;
  // rfind with position 0 tests for a prefix. The number is still moving at this moment, so just
  // its whole part is checked.
  EXPECT_EQ(card->addonIncomeAddOn->text.rfind("(+0.", 0), 0u) << card->addonIncomeAddOn->text;
  Run("wait 1.6");
  const auto after = State().GetTotalEquipmentAddOn();
  // The count has ended: 5 from item 6 plus 2 from item 2 reads "+7.0%".
  EXPECT_EQ(card->totalIncomeAddOn->text, "+" + std::to_string(static_cast<int>(after.first)) + ".0%");
  EXPECT_EQ(card->addonIncomeAddOn->text, "(+2.0%)");
  EXPECT_EQ(card->currentIncomeAddOn->text, "+2.0%");
  // The continue button comes after the count, within the next half second.
  EXPECT_FALSE(card->continueBtn->activeSelf());
  Run("wait 0.5");
  EXPECT_TRUE(card->continueBtn->activeSelf());
  EXPECT_EQ(EquipmentManager::Instance()->ShownAvatar3D(), EquipmentDatabase::GetEquipmentItem(2)->Thumbnail);
  card->OnBack();
  // Closing the card also clears the 3D preview it had shown.
  EXPECT_EQ(EquipmentManager::Instance()->ShownAvatar3D(), "");
}

// The screen's preparation loads the giant money pack's notice too, so a pack bought from the
// screen has its notice ready; an offline start never prepares the shop, which would load it.
TEST_F(EquipmentPopupTest, PreparingTheScreenPreparesTheGiantMoneyPackNotice) {
  // With a connection the shop could have loaded the notice, and finding it would prove nothing
  // about the equipment screen.
  ASSERT_FALSE(NetworkUtils::HasConnection());
  // An instantiated prefab's name ends in "(Clone)", so the lookup needs the suffix.
  engine::Transform* notice = MenuManager::Instance()->PopupTransform()->Find("PurchasedPopup_money(Clone)");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->gameObject().activeSelf());
}

TEST_F(EquipmentPopupTest, TheScreenShowsThePreviewCameraWhileOpen) {
  engine::GameObject* cam = CharacterManager::Instance()->TrainingEquipmentCam.Get();
  ASSERT_NE(cam, nullptr);
  // Checked before opening, so that the screen is shown to be what turns the camera on.
  EXPECT_FALSE(cam->activeSelf());
  Open();
  EXPECT_TRUE(cam->activeSelf());
  MenuManager::Instance()->HideEquipment();
  EXPECT_FALSE(cam->activeSelf());
}

TEST_F(EquipmentPopupTest, TheSingleItemViewUpgradesToTheMaximumOnlyAndClosesHalfASecondAfterEquipping) {
  Own(7);
  // Sets the level alone. The saved income stays at the base value, which is why the view shows
  // +5.0% at level 9.
  State().GetEquipmentItem(7)->CurrentLevel = 9;
  // Exactly the price of the last upgrade, so the balance ends at 0.
  SetDiamonds(91);
  // The page has to be open first, because the single-item view is handed the item's cell from it.
  EquipmentPopup* p = Open();
  MenuManager* hub = MenuManager::Instance();
  hub->DisplayEquipmentUpgradePopup(*EquipmentDatabase::GetEquipmentItem(7), Cell(p, 7), true);
  auto* view = ActivePopup<EquipmentUpgradePopup>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->itemLevel->text, "Lv. 9/10");
  EXPECT_EQ(view->upgradePrice->text, "<size=110><sprite=0></size> 91");
  EXPECT_EQ(view->nextLevelIncomeAddOnReview->text, "+2.2");  // (25 % - 5 %) / 9, no percent sign
  EXPECT_EQ(view->currentIncomeAddOn->text, "+5.0%");
  view->UpgradeItem();
  EXPECT_EQ(State().GetEquipmentItem(7)->CurrentLevel, 10);
  EXPECT_EQ(State().GetCoin(), 0);
  // At level 10 of 10 there is nothing left to buy, so the button is removed rather than disabled.
  EXPECT_FALSE(view->upgradeBtn->gameObject().activeSelf());
  // The tutorial's free upgrade stops at the maximum as well.
  view->UpgradeItemFree();
  EXPECT_EQ(State().GetEquipmentItem(7)->CurrentLevel, 10);

  view->EquipTool();
  EXPECT_EQ(State().CurrentEquipItem, EquipmentDatabase::GetEquipmentItem(7)->Thumbnail);
  // The loading popup covers the delay between equipping and closing.
  EXPECT_TRUE(hub->IsLoadingPopupShown());
  // Checks at 0.4 s and 0.6 s bracket the half-second close, and the loading popup must be gone
  // with the view.
  Run("wait 0.4");
  EXPECT_TRUE(view->gameObject().activeSelf());
  Run("wait 0.2");
  EXPECT_FALSE(view->gameObject().activeSelf());
  EXPECT_FALSE(hub->IsLoadingPopupShown());
  EXPECT_EQ(Cell(p, 7)->owned.levelTxt->text, "Lv. Max");  // the page was rebuilt after the upgrade
}

}  // namespace
