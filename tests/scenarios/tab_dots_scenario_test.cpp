// The main screen's dots through the driver: the tab dots show while their conditions hold
// (daily tournament, free shop content while online, a full level bar, diamonds for an
// equipment unlock), follow the condition when it goes, and are there again after a restart;
// the pet pack's dot hides while the pet button offers an ad, and a look at it clears it for good.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/main_database.h"
#include "core/new_tutorial_system_database.h"
#include "engine/files.h"
#include "support/scenario_test.h"
#include "ui/main_menu.h"
#include "ui/menu_tab_btn_ui_handler.h"

namespace {

struct TabDotsScenario : ScenarioTest {
  std::unique_ptr<cavolta::Driver> driver;
  // At `level` past the tutorials that unlock the tabs (an hour of play).
  void Boot(int level) {
    // An online configuration, so that the store starts.
    const std::string remote = dir + "-remote.json";
    engine::files::WriteFileAtomic(remote, "{}");
    cavolta::DriverOptions options = Options();
    options.remoteConfigFile = remote;
    driver = std::make_unique<cavolta::Driver>(options, out, err);
    Start(*driver);
    Run(*driver, {"wait 8"});
    for (NewTutorialName t : {NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial,
                              NewTutorialName::LevelUpTutorial, NewTutorialName::EquipmentTutorial,
                              NewTutorialName::BattlePassTutorial})
      State().SaveTutorialProgress(t);
    State().Progress = level;
    Run(*driver, {"quit", "start", "wait 8"});
  }
  void TearDown() override {
    if (driver) driver->Quit();
    driver.reset();
    ScenarioTest::TearDown();
  }
  static bool Dot(MenuTabRoute route) {
    const MenuTabBtnUiHandler* tab = MainMenu::Instance()->GetTabMenuBtn(route);
    return tab && tab->IsNotiEnable() &&
           ((tab->notiDot && tab->notiDot->activeInHierarchy()) ||
            (tab->notiDot_Selected && tab->notiDot_Selected->activeInHierarchy()));
  }
  static bool PetDot() {
    engine::Transform* dot = MainMenu::Instance()->catOfferRWContainer->transform().Find("NotiDot");
    return dot && dot->gameObject().activeInHierarchy();
  }
};

TEST_F(TabDotsScenario, TabDotsFollowTheirConditionsAndAreKeptAcrossARestart) {
  Boot(6);
  // A new player: the day's tournament and the shop's free content; no full bar, no diamonds.
  EXPECT_TRUE(Dot(MenuTabRoute::Tournament));
  EXPECT_TRUE(Dot(MenuTabRoute::Shop));
  EXPECT_FALSE(Dot(MenuTabRoute::Home));
  EXPECT_FALSE(Dot(MenuTabRoute::Equipment));

  // Diamonds bought beyond the first unlock's price light the Equipment tab.
  Run(*driver, {"store next approve", "store buy IAP_COIN_PACK_1", "wait 3"});
  ASSERT_GT(State().GetCoin(), 80) << "a pack worth more than the first unlock";
  EXPECT_TRUE(Dot(MenuTabRoute::Equipment));

  // A full level bar (the cycles' experience, filled at once) lights Home within a second.
  const auto row = MainDatabase::GetLevelInfo(State().CurrentCustomer(), State().Map, State().Progress);
  ASSERT_TRUE(row);
  State().MoneyEarned = row->Target;
  Run(*driver, {"wait 1.5"});
  EXPECT_TRUE(Dot(MenuTabRoute::Home));

  // Offline the shop has nothing to offer.
  Run(*driver, {"network off", "wait 1.5"});
  EXPECT_FALSE(Dot(MenuTabRoute::Shop));
  Run(*driver, {"network on", "wait 1.5"});
  EXPECT_TRUE(Dot(MenuTabRoute::Shop));

  Run(*driver, {"quit", "start", "wait 8"});
  EXPECT_TRUE(Dot(MenuTabRoute::Tournament));
  EXPECT_TRUE(Dot(MenuTabRoute::Shop));
  EXPECT_TRUE(Dot(MenuTabRoute::Home));
  EXPECT_TRUE(Dot(MenuTabRoute::Equipment));
}

TEST_F(TabDotsScenario, ThePetPackDotHidesDuringTheAdOfferAndALookClearsItForGood) {
  Boot(2);
  ASSERT_TRUE(MainMenu::Instance()->catOfferRWContainer->activeInHierarchy());
  EXPECT_TRUE(PetDot());
  for (int i = 0; i < 90 && MainMenu::Instance()->catIconStatus != CatIconStatus::OfferAds; ++i)
    Run(*driver, {"wait 0.5"});
  ASSERT_EQ(MainMenu::Instance()->catIconStatus, CatIconStatus::OfferAds);
  Run(*driver, {"wait 0.6"});
  EXPECT_FALSE(PetDot());
  Run(*driver, {"wait 11"});
  ASSERT_EQ(MainMenu::Instance()->catIconStatus, CatIconStatus::OfferIAP);
  EXPECT_TRUE(PetDot());

  Run(*driver, {"click CatOfferButton", "frames 2"});
  EXPECT_FALSE(PetDot());
  Run(*driver, {"wait 2"});
  EXPECT_FALSE(PetDot());
  Run(*driver, {"quit", "start", "wait 8"});
  ASSERT_TRUE(MainMenu::Instance()->catOfferRWContainer->activeInHierarchy());
  EXPECT_FALSE(PetDot());
}

}  // namespace
