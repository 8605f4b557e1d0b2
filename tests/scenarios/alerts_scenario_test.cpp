// Alerts and notices a player meets on the main screen, through the driver.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "support/scenario_test.h"

namespace {

// These scenarios drive the game with click and wait commands, then search the text of the screen
// readout for the notice that explains why a shop button opened nothing. The fixture's own options
// start the game offline; a scenario that needs another start calls ScenarioTest::Options() by
// name to bypass them. Screen text is a snapshot, so it is read again after each step that should
// change it.
struct AlertsScenario : ScenarioTest {
  cavolta::DriverOptions Options() const {
    auto o = ScenarioTest::Options();
    o.offline = true;
    return o;
  }
  static bool Has(const std::string& screen, const std::string& what) { return screen.find(what) != std::string::npos; }
};

TEST_F(AlertsScenario, OfflineTheShopShowsWhyAndTheNoticeClosesWithItsOK) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "click BtnShop"});
  // The locked tab says why in its hint.
  EXPECT_TRUE(Has(Screen(driver), "BtnShop/UnlockHint/Text: No Internet Connection")) << Screen(driver);

  Run(driver, {"click BtnMoneyShop"});
  std::string screen = Screen(driver);
  EXPECT_TRUE(Has(screen, "PurchasedPopup(Clone)/Info: No Connection!")) << screen;
  // Asserted rather than expected, because the click that follows needs this button on screen.
  ASSERT_TRUE(Has(screen, "[button] Canvas/Popups/PurchasedPopup(Clone)/OK")) << screen;
  Run(driver, {"wait 1", "click PurchasedPopup(Clone)/OK", "wait 0.5"});
  screen = Screen(driver);
  EXPECT_FALSE(Has(screen, "No Connection!")) << screen;

  // A second alert reuses the notice; left alone it confirms itself.
  Run(driver, {"click BtnCoinShop"});
  EXPECT_TRUE(Has(Screen(driver), "Info: No Connection!"));
  // No OK click here, so the notice can only have gone by itself within these 4 seconds.
  Run(driver, {"wait 4"});
  EXPECT_FALSE(Has(Screen(driver), "No Connection!"));
  driver.Quit();
}

TEST_F(AlertsScenario, LosingTheConnectionDuringPlayTheShopSaysNoConnectionAndOpensNothing) {
  cavolta::Driver driver(ScenarioTest::Options(), out, err);
  Start(driver);
  // The connection drops only after the start and 3 seconds of play, so this covers a loss midway,
  // not an offline launch.
  Run(driver, {"wait 3", "network off", "wait 1", "click BtnMoneyShop"});
  std::string screen = Screen(driver);
  EXPECT_TRUE(Has(screen, "PurchasedPopup(Clone)/Info: No Connection!")) << screen;
  // The notice must replace the shop, not lie over an opened one.
  EXPECT_FALSE(Has(screen, "ShopPopupModel(Clone)/View")) << screen;
  Run(driver, {"wait 4"});
  EXPECT_FALSE(Has(Screen(driver), "No Connection!"));
  driver.Quit();
}

TEST_F(AlertsScenario, WithTheStoreSwitchedOffTheShopButtonsSayIAPUnavailable) {
  // The path is a sibling of the data directory, not inside it, so the test removes the file
  // itself at the end.
  const std::string remote = dir + "-remote.json";
  engine::files::WriteFileAtomic(remote, R"({"config_control_IAP":{"EnableGameIAP":false}})");
  auto options = ScenarioTest::Options();
  options.remoteConfigFile = remote;
  cavolta::Driver driver(options, out, err);
  Start(driver);
  Run(driver, {"wait 3", "click BtnMoneyShop"});
  std::string screen = Screen(driver);
  EXPECT_TRUE(Has(screen, "PurchasedPopup(Clone)/Info: IAP Unavailable!")) << screen;
  Run(driver, {"wait 1", "click PurchasedPopup(Clone)/OK", "wait 0.5"});
  EXPECT_FALSE(Has(Screen(driver), "IAP Unavailable!"));
  driver.Quit();
  std::filesystem::remove(remote);
}

}  // namespace
