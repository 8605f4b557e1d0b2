// What the packs give beyond their diamonds and money, as a buyer meets it: the starter pack's
// item card opens once the pack's icons have flown and the Equipment tab's dot tells of the new
// item; restoring the cat offer on a new install ends a running trial and takes the offer away.
// Levels are set through the player state (minutes of play away).
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/game_ads_manager.h"
#include "core/new_tutorial_system_database.h"
#include "progression/equipment_package_popup.h"
#include "room/level_up_fixture.h"
#include "ui/main_menu.h"
#include "ui/menu_tab_btn_ui_handler.h"

namespace {

struct PackGrantsScenario : StoreBootFixture {
  void SetUp() override {
    ScenarioTest::SetUp();
    BootOnline();
  }
  // Past the opening tutorials, at `level`, from the next start on.
  void ReachLevel(int level) {
    for (NewTutorialName t : {NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial,
                              NewTutorialName::LevelUpTutorial, NewTutorialName::EquipmentTutorial})
      State().SaveTutorialProgress(t);
    SetLevel(level);
    Restart();
  }
  static bool EquipmentDot() {
    MenuTabBtnUiHandler* tab = MainMenu::Instance()->GetTabMenuBtn(MenuTabRoute::Equipment);
    return tab && ((tab->notiDot && tab->notiDot->activeInHierarchy()) ||
                   (tab->notiDot_Selected && tab->notiDot_Selected->activeInHierarchy()));
  }
  static MainMenu& Screen() { return *MainMenu::Instance(); }
};

TEST_F(PackGrantsScenario, TheStarterPacksItemCardOpensOnceItsIconsHaveFlownAndTheDotTellsOfIt) {
  ReachLevel(5);
  const int item = GameAdsManager::Instance()->starterPackItemRewardID - 1;
  ASSERT_FALSE(State().HasEquipmentItem(item));
  Run("store buy IAP_STARTER_PACK");
  for (int i = 0; i < 60 && !State().HasEquipmentItem(item); ++i) Run("frames 1");
  ASSERT_TRUE(State().HasEquipmentItem(item));
  Run("wait 1.4");
  EXPECT_EQ(ActivePopup<EquipmentPackagePopup>(), nullptr) << "the pack's icons are still flying";
  Run("wait 0.2");
  EquipmentPackagePopup* card = ActivePopup<EquipmentPackagePopup>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->CurrentItem().ID, item);
  EXPECT_TRUE(EquipmentDot());
}

TEST_F(PackGrantsScenario, RestoringTheCatOfferOnANewInstallEndsTheTrialAndTakesTheOfferAway) {
  ReachLevel(2);
  Run("store buy IAP_CAT_OFFER");
  Run("wait 4");
  ASSERT_TRUE(State().CatOfferPurchased());
  Run("quit");
  // The save goes, the store's receipts stay: a new install.
  for (const char* file : {"game-save.json", "game-save.json.bak"}) std::filesystem::remove(dir + "/" + file);
  BootOnline();
  ReachLevel(2);
  ASSERT_FALSE(State().CatOfferPurchased());
  ASSERT_TRUE(Screen().catOfferRWContainer->activeInHierarchy());
  for (int i = 0; i < 90 && Screen().catIconStatus != CatIconStatus::OfferAds; ++i) Run("wait 0.5");
  ASSERT_EQ(Screen().catIconStatus, CatIconStatus::OfferAds);
  Run("ads next complete");
  Run("click CatOfferButton");
  Run("wait 5.5");
  ASSERT_TRUE(Screen().IsUsingCatOfferTrial());

  Run("store restore");
  Run("wait 4");
  EXPECT_TRUE(State().CatOfferPurchased());
  EXPECT_FALSE(Screen().IsUsingCatOfferTrial());
  EXPECT_FALSE(Screen().catOfferRWContainer->activeInHierarchy());
  const std::string shown = Screen().offerEffectedTimeTxt->text;
  Run("wait 10");
  EXPECT_EQ(Screen().offerEffectedTimeTxt->text, shown) << "the trial's countdown stopped";
}

}  // namespace
