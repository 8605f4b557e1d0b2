// The currency counters as a buyer sees them: after a purchase's notice the diamond, money and
// ticket counters count up over 1.5 s instead of jumping, and the giant packs' notices wear their
// decoration until confirmed.
#include <gtest/gtest.h>

#include <string>

#include "core/currency.h"
#include "core/game_state.h"
#include "support/scenario_test.h"

namespace {

constexpr const char* kHeader = "Canvas/TabPopups/ShopPopupModel(Clone)/Header/";
constexpr const char* kContent = "Canvas/TabPopups/ShopPopupModel(Clone)/View/Scroll/Content/";

struct RewardCountersScenario : ScenarioTest {
  std::unique_ptr<cavolta::Driver> driver;
  void SetUp() override {
    ScenarioTest::SetUp();
    driver = std::make_unique<cavolta::Driver>(OnlineOptions(), out, err);
    Start(*driver);
    Run(*driver, {"wait 8"});
  }
  void TearDown() override {
    if (driver) driver->Quit();
    driver.reset();
    ScenarioTest::TearDown();
  }
  void Do(const std::string& line) { Run(*driver, {line}); }
  // The text at that path of the `ui` read-out, "" when it is not on screen.
  std::string Shown(const std::string& path) {
    const std::string screen = Screen(*driver);
    const std::string key = path + ": ";
    const auto at = screen.find(key);
    if (at == std::string::npos) return "";
    return screen.substr(at + key.size(), screen.find('\n', at) - at - key.size());
  }
  bool OnScreen(const std::string& part) { return Screen(*driver).find(part) != std::string::npos; }
};

TEST_F(RewardCountersScenario, TheGiantPacksNoticesWearTheirDecorationAndTheCountersCountUp) {
  Do("click BtnShop");
  Do("frames 3");
  Do("click TabCurrency");
  Do("frames 2");
  Do("click CoinPack5/Buy");
  Do("wait 1.5");  // the store's answer, then the notice's input guard
  // The vault of diamonds, bought for the first time, pays twice its 16,000.
  ASSERT_EQ(State().GetCoin(), 32000);
  EXPECT_EQ(Shown("Canvas/Popups/PurchasedPopup_GiantCoinPack(Clone)/Special/Text"), "GIANT PACK!") << Screen(*driver);
  EXPECT_EQ(Shown(std::string(kHeader) + "Coin/CoinValue"), "0") << "the counter waits for the notice";
  Do("click PurchasedPopup_GiantCoinPack(Clone)/OK");
  Do("wait 0.7");
  const int midway = std::stoi(Shown(std::string(kHeader) + "Coin/CoinValue"));
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 32000);
  EXPECT_FALSE(OnScreen("PurchasedPopup_GiantCoinPack(Clone)"));
  Do("wait 1");
  EXPECT_EQ(Shown(std::string(kHeader) + "Coin/CoinValue"), "32000");

  // The four-hour time rush is the giant money pack.
  const double before = State().GetMoney();
  Do("click TimeRush2/Buy");
  Do("wait 1");
  const double after = State().GetMoney();
  ASSERT_GT(after - before, 1000);
  EXPECT_EQ(Shown("Canvas/Popups/PurchasedPopup_money(Clone)/Special/Text"), "GIANT PACK!") << Screen(*driver);
  Do("click PurchasedPopup_money(Clone)/OK");
  Do("wait 0.7");
  const std::string counting = Shown(std::string(kHeader) + "Money/MoneyValue");
  EXPECT_NE(counting, Currency::KiloFormat(after));
  EXPECT_NE(counting, Currency::KiloFormat(before));
  // The diamonds it cost count down with it.
  EXPECT_NE(Shown(std::string(kHeader) + "Coin/CoinValue"), std::to_string(State().GetCoin()));
  Do("wait 1");
  EXPECT_EQ(Shown(std::string(kHeader) + "Coin/CoinValue"), std::to_string(State().GetCoin()));
  // The shop's bar follows the income as it is paid once the counter has landed.
  EXPECT_EQ(Shown(std::string(kHeader) + "Money/MoneyValue"), Currency::KiloFormat(State().GetMoney()));
  EXPECT_FALSE(OnScreen("PurchasedPopup_money(Clone)/Special"));
}

TEST_F(RewardCountersScenario, TheShopsTicketCounterCountsUpToTheBoughtTickets) {
  Do("click BtnShop");
  Do("frames 3");
  Do("click TabSkipIt");
  Do("frames 2");
  ASSERT_EQ(Shown(std::string(kContent) + "AdFreeTickets/TicketAmount"), "0");
  Do("click TicketPack3/Buy");
  Do("wait 1.5");
  const int tickets = State().GetAdFreeTicket();
  ASSERT_GT(tickets, 2);
  Do("click PurchasedPopup(Clone)/OK");
  Do("wait 0.7");
  const int midway = std::stoi(Shown(std::string(kContent) + "AdFreeTickets/TicketAmount"));
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, tickets);
  Do("wait 1");
  EXPECT_EQ(Shown(std::string(kContent) + "AdFreeTickets/TicketAmount"), std::to_string(tickets));
}

}  // namespace
