// The rating prompt met through play: levelled up by taps and upgrades, the prompt opens when the
// shop closes at level 3 and not before, once; five stars hand over to the store's review (or its
// page when the review cannot show) and end the prompts; fewer stars lead to the feedback.
#include <gtest/gtest.h>

#include <sstream>

#include "core/game_state.h"
#include "engine/ui/screen_readout.h"
#include "room/game_room_manager.h"
#include "support/error_line_guard.h"
#include "support/scenario_test.h"
#include "ui/level_up_popup_menu.h"
#include "ui/menu_manager.h"

namespace {

struct RatingScenario : ScenarioTest {
  static constexpr const char* kPrompt = "Do you enjoy the game?";

  static bool LevelUpPopupOpen() {
    MenuManager* hub = MenuManager::Instance();
    if (!hub) return false;
    for (auto* p : hub->PopupTransform()->gameObject().GetComponentsInChildren<LevelUpPopupMenu>(true))
      if (p->gameObject().activeInHierarchy() && p->goContinue && p->goContinue->activeInHierarchy()) return true;
    return false;
  }
  bool PromptShown(cavolta::Driver& d) { return Screen(d).find(kPrompt) != std::string::npos; }
  // One level-up as a player plays it: taps and generator upgrades until the level-up button
  // shows, then the button and the reward's claim. Records whether the prompt showed before the
  // level rose.
  void PlayLevelUp(cavolta::Driver& d, bool& promptBefore) {
    const int level = State().Progress;
    for (int i = 0; i < 400 && !engine::ScreenReadout::FindButton("BtnLevelUp"); ++i) {
      promptBefore = promptBefore || PromptShown(d);
      Run(d, {"tap 20"});
      for (const char* row : {"Power/None", "Weight/None"})
        if (engine::ScreenReadout::FindButton(row)) Run(d, {std::string("click ") + row});
      Run(d, {"wait 2"});
    }
    ASSERT_NE(engine::ScreenReadout::FindButton("BtnLevelUp"), nullptr) << Screen(d);
    Run(d, {"click BtnLevelUp"});
    for (int i = 0; i < 400; ++i) {
      if (LevelUpPopupOpen()) Run(d, {"click Claim"});
      if (engine::ScreenReadout::FindButton("newItemPopup(Clone)/OK")) Run(d, {"click newItemPopup(Clone)/OK"});
      if (State().Progress > level && !GameRoomManager::Instance()->IsLevelUpInProgress()) break;
      Run(d, {"wait 0.25"});
    }
    ASSERT_EQ(State().Progress, level + 1) << Screen(d);
    Run(d, {"wait 2"});
  }
  void VisitShop(cavolta::Driver& d) {
    Run(d, {"click BtnShop", "wait 1"});
    ASSERT_NE(Screen(d).find("ShopPopupModel(Clone)/View"), std::string::npos) << Screen(d);
    Run(d, {"click BtnHome", "wait 2"});
  }
  std::string Say(cavolta::Driver& d, const std::string& line) {
    out.str("");
    Run(d, {line});
    return out.str();
  }
};

TEST_F(RatingScenario, ThePromptOpensOnceWhenTheShopClosesAtLevelThree) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 5", "review ok"});
  bool promptBefore = false;
  PlayLevelUp(driver, promptBefore);
  ASSERT_FALSE(HasFatalFailure());
  // A visit below level 3 asks for nothing.
  VisitShop(driver);
  EXPECT_FALSE(PromptShown(driver));
  PlayLevelUp(driver, promptBefore);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(promptBefore);
  EXPECT_FALSE(PromptShown(driver));
  VisitShop(driver);
  ASSERT_TRUE(PromptShown(driver)) << Screen(driver);
  EXPECT_EQ(State().RatingOpenCount(), 1);
  // Closed without stars: the next visit does not ask again, the opening is used up.
  Run(driver, {"click CloseRating", "wait 1"});
  EXPECT_TRUE(State().isShowRating);
  VisitShop(driver);
  EXPECT_FALSE(PromptShown(driver));
  EXPECT_EQ(State().RatingOpenCount(), 1);
  EXPECT_NE(Say(driver, "review").find("0 requested"), std::string::npos) << out.str();
}

TEST_F(RatingScenario, FiveStarsAskTheReviewAndWithoutItTheStorePageOpensOnce) {
  for (const bool reviewShows : {true, false}) {
    SCOPED_TRACE(reviewShows ? "review ok" : "review fail");
    ExpectErrorLines reviewFails{"Failed RequestPlayReviewInfo"};
    cavolta::Driver driver(Options(), out, err);
    Start(driver);
    Run(driver, {"wait 5", reviewShows ? "review ok" : "review fail"});
    bool promptBefore = false;
    PlayLevelUp(driver, promptBefore);
    PlayLevelUp(driver, promptBefore);
    ASSERT_FALSE(HasFatalFailure());
    VisitShop(driver);
    ASSERT_TRUE(PromptShown(driver)) << Screen(driver);
    Run(driver, {"click Star5", "wait 2"});
    EXPECT_FALSE(PromptShown(driver));
    EXPECT_FALSE(State().isShowRating);
    EXPECT_NE(Say(driver, "review").find(reviewShows ? "1 requested, 1 shown" : "1 requested, 0 shown"),
              std::string::npos) << out.str();
    EXPECT_EQ(driver.engine().platform().openedUrls().size(), reviewShows ? 0u : 1u);
    driver.Quit();
    TearDown();
    SetUp();
  }
}

TEST_F(RatingScenario, FewerStarsLeadToTheFeedbackAndKeepThePromptsOn) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 5"});
  bool promptBefore = false;
  PlayLevelUp(driver, promptBefore);
  PlayLevelUp(driver, promptBefore);
  ASSERT_FALSE(HasFatalFailure());
  VisitShop(driver);
  ASSERT_TRUE(PromptShown(driver)) << Screen(driver);
  Run(driver, {"click Star3", "wait 1"});
  EXPECT_FALSE(PromptShown(driver));
  EXPECT_NE(Screen(driver).find("Tell us what to improve"), std::string::npos);
  EXPECT_TRUE(State().isShowRating);
}

}  // namespace
