// Network time with the network on: the time server follows the device clock unless scripted,
// the per-day counters reset on a new day, and start-up never waits on a real site.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "support/scenario_test.h"

namespace {

struct NetworkTimeScenario : ScenarioTest {
  // Plays a little, raises the per-day counters, comes back after a day and says whether they
  // were reset; `beforeRestart` lines run while the game is closed.
  bool CountersResetAfterADay(const std::vector<std::string>& beforeRestart) {
    std::filesystem::remove_all(dir);  // a fresh game each time
    cavolta::Driver driver(Options(), out, err);
    Start(driver);
    Run(driver, {"wait 1"});
    EXPECT_TRUE(GameManager::Instance()->LoadingStartGameFinished) << "start-up waited on the time server";
    Run(driver, {"tap 5"});
    // The ads that raise these counters are not part of this run; their reset is.
    State().AppOpenAdCountPerDay = 3;
    State().CatOfferTrialCountPerDay = 2;
    const DateTime firstDay = State().CurrentPlayingGameDate;
    Run(driver, {"quit"});
    Run(driver, beforeRestart);
    Run(driver, {"clock +1d", "start", "wait 1"});
    EXPECT_EQ(State().appOpenCounts, 2);
    const bool reset = State().AppOpenAdCountPerDay == 0 && State().CatOfferTrialCountPerDay == 0;
    if (reset) {
      EXPECT_EQ(State().CurrentPlayingGameDate.Date(), firstDay.Date().AddDays(1));
    }
    driver.Quit();
    return reset;
  }
};

TEST_F(NetworkTimeScenario, ADayLaterTheCountersResetAsTheTimeServerSays) {
  EXPECT_TRUE(CountersResetAfterADay({}));
  // The server did not move with the device clock: still the same day.
  EXPECT_FALSE(CountersResetAfterADay({"timeserver offset -1d"}));
}

TEST_F(NetworkTimeScenario, AFailingOrSilentServerNeverHoldsStartUp) {
  for (const char* mode : {"fail", "never"}) {
    SCOPED_TRACE(mode);
    cavolta::Driver driver(Options(), out, err);
    Run(driver, {std::string("timeserver ") + mode});
    Start(driver);
    Run(driver, {"wait 6"});  // the bounded wait on the answer, then the rest of start-up
    EXPECT_TRUE(GameManager::Instance()->LoadingStartGameFinished);
    out.str("");
    Run(driver, {"timeserver"});
    EXPECT_NE(out.str().find(mode == std::string("fail") ? "fails every request" : "never answers"), std::string::npos)
        << out.str();
    driver.Quit();
  }
}

}  // namespace
