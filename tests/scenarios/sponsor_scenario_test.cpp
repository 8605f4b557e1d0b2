// A sponsored campaign's reward through the driver: paid as reported up to the cap of income per
// cycle times the multiplier; a huge amount pays the cap, a negative or broken one pays nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/monetizr_sponsored_manager.h"
#include "core/game_state.h"
#include "support/scenario_test.h"

namespace {

struct SponsorScenario : ScenarioTest {};

TEST_F(SponsorScenario, ARewardPaysAtMostTheCapAndNeverLowersTheMoney) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 8"});
  const double cap = std::floor(State().TotalMoneyPerSecond() * MonetizrSponsoredManager::DEFAULT_REWARD_MULTIPLIER);
  ASSERT_GT(cap, 2);
  struct Case {
    const char* amount;
    double paid;
  };
  for (const Case& c : {Case{"2", 2}, Case{"1e300", cap}, Case{"-500", 0}, Case{"abc", 0}, Case{"nan", 0},
                        Case{"inf", 0}}) {
    const double before = State().GetMoney();
    Run(driver, {std::string("sponsor reward ") + c.amount});
    EXPECT_DOUBLE_EQ(State().GetMoney() - before, c.paid) << c.amount;
  }
  out.str("");
  Run(driver, {"sponsor"});
  EXPECT_NE(out.str().find("reward cap " + std::to_string(static_cast<long long>(cap))), std::string::npos) << out.str();
}

}  // namespace
