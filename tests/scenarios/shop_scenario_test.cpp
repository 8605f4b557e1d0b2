// The shop played through the driver: its tabs and groups with the store's prices, a diamond
// pack bought from its button, the starter pack's countdown on the device clock, the free
// diamond pack's community and ad phases under its cooldown, and a store that cannot be reached.
// Levels and offer windows that take hours of play are written into the player state.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "core/date_time.h"
#include "core/game_state.h"
#include "engine/files.h"
#include "engine/ui/screen_readout.h"
#include "shop/iap_manager.h"
#include "support/scenario_test.h"

namespace {

constexpr const char* kShop = "ShopPopupModel(Clone)/View/";
constexpr const char* kContent = "ShopPopupModel(Clone)/View/Scroll/Content/";

struct ShopScenario : ScenarioTest {
  cavolta::DriverOptions CommunityOptions() const {
    return OnlineOptions(R"({"config_community": {"communities": [
      {"name": "Discord", "android_url": "https://discord.example/cavolta", "ios_url": "https://discord.example/ios"}]}})");
  }
  void Boot(cavolta::Driver& driver) {
    Start(driver);
    Run(driver, {"wait 8"});
  }
  std::string Output(cavolta::Driver& driver, const std::string& line) {
    out.str("");
    Run(driver, {line});
    return out.str();
  }
  // The text shown at that path, "" when it is not on screen.
  std::string Shown(cavolta::Driver& driver, const std::string& path) {
    const std::string screen = Screen(driver);
    const std::string key = path + ": ";
    const auto at = screen.find(key);
    if (at == std::string::npos) return "";
    return screen.substr(at + key.size(), screen.find('\n', at) - at - key.size());
  }
  bool OnScreen(cavolta::Driver& driver, const std::string& part) { return Screen(driver).find(part) != std::string::npos; }
  static bool Usable(const std::string& button) { return engine::ScreenReadout::FindButton(button) != nullptr; }
  // The store stand-in's price text of each product, by the id's suffix ("coinpack1").
  std::map<std::string, std::string> StorePrices(cavolta::Driver& driver) {
    std::map<std::string, std::string> prices;
    std::istringstream lines(Output(driver, "store"));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string id, price;
      words >> id >> price;
      const std::string prefix = "com.harbisk.cavolta.";
      if (id.rfind(prefix, 0) == 0) prices[id.substr(prefix.size())] = price;
    }
    return prices;
  }
  static int Gem() { return State().GetCoin(); }
};

TEST_F(ShopScenario, TheShopShowsItsTabsAndEveryGroupWithTheStoresPrices) {
  cavolta::Driver driver(CommunityOptions(), out, err);
  Boot(driver);
  const auto prices = StorePrices(driver);
  ASSERT_EQ(prices.at("coinpack1"), "$4.99");
  Run(driver, {"click BtnShop", "frames 3"});
  for (const char* tab : {"TabSpecial", "TabItems", "TabSkipIt", "TabCurrency"})
    EXPECT_TRUE(OnScreen(driver, std::string("[button] Canvas/TabPopups/") + kShop + "Tabs/" + tab)) << tab;
  // The special tab opens first; its own button cannot be pressed.
  EXPECT_FALSE(Usable("TabSpecial"));
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "NoAdsOffer/IAP_REMOVE_ADS/Buy/Price"), prices.at("remove_ad"));
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "NoAdsOffer/IAP_GOLD_MEMBERSHIP/Buy/Price"),
            prices.at("subsnoads30") + "/month");
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "BoosterPack/IAP_DOUBLE_INCOME/Buy/Price"),
            prices.at("doubleincome"));
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "NoAdsOffer/IAP_REMOVE_ADS/Tickets"),
            "Get 20 Ads-Skip tickets");
  // Level 1: the exclusive packs are still to come.
  Run(driver, {"click TabItems", "frames 2"});
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "NoProduct/Text"), "Coming soon");
  Run(driver, {"click TabSkipIt", "frames 2"});
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "AdFreeTickets/TicketPack" + std::to_string(i) + "/Buy/Price"),
              prices.at("adfree" + std::to_string(i)));
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "AdFreeTickets/TicketAmount"), "0");
  Run(driver, {"click TabCurrency", "frames 2"});
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "CoinPacks/CoinPack" + std::to_string(i) + "/Buy/Price"),
              prices.at("coinpack" + std::to_string(i)));
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "CoinPacks/CoinPack1/FirstPurchaseBonus/Text"), "+500 EXTRA");
  // Time rush is priced in diamonds: the icon, then the amount.
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "MoneyPacks/TimeRush1/Buy/Price"), " 40");
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "CoinPacks/FreeCoinPack/Buy/JoinCommunity"), "JOIN COMMUNITY");
  // The top bar's diamond button opens the currency tab straight away.
  Run(driver, {"click BtnShop", "frames 2", "click BtnCoinShop", "frames 3"});
  EXPECT_FALSE(Usable("TabCurrency"));
  driver.Quit();
}

TEST_F(ShopScenario, ADiamondPackBoughtFromItsButtonPaysOnceAndTheBarsShowIt) {
  cavolta::Driver driver(CommunityOptions(), out, err);
  Boot(driver);
  ASSERT_EQ(Gem(), 0);
  Run(driver, {"click BtnShop", "frames 3", "click TabCurrency", "frames 2", "click CoinPack1/Buy", "wait 1"});
  // The notice confirms itself; the first purchase pays twice the pack.
  EXPECT_TRUE(OnScreen(driver, "TRANSACTION COMPLETE"));
  Run(driver, {"wait 4"});
  EXPECT_EQ(Gem(), 1000);
  EXPECT_EQ(Shown(driver, "Canvas/TabPopups/ShopPopupModel(Clone)/Header/Coin/CoinValue"), "1000");
  EXPECT_FALSE(OnScreen(driver, "CoinPack1/FirstPurchaseBonus"));
  Run(driver, {"click BtnShop", "frames 3"});
  EXPECT_EQ(Output(driver, "text TopBar/Coin/CoinValue"), "1000\n");
  Run(driver, {"quit", "start", "wait 8"});
  EXPECT_EQ(Gem(), 1000);
  // The second purchase pays the pack as listed.
  Run(driver, {"click BtnShop", "frames 3", "click TabCurrency", "frames 2", "click CoinPack1/Buy", "wait 5"});
  EXPECT_EQ(Gem(), 1500);
  EXPECT_EQ(Shown(driver, "Canvas/TabPopups/ShopPopupModel(Clone)/Header/Coin/CoinValue"), "1500");
  driver.Quit();
}

TEST_F(ShopScenario, AnOfferBoughtFromItsCardLeavesTheSpecialTabAndTheShopThenOpensWhereThereIsContent) {
  cavolta::Driver driver(CommunityOptions(), out, err);
  Boot(driver);
  Run(driver, {"click BtnShop", "frames 3", "click IAP_GOLD_MEMBERSHIP/Buy", "wait 6"});
  ASSERT_TRUE(State().IsGoldMembershipSubscriptionPurchased);
  // The membership brings double income along: at level 1 nothing special is left.
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "NoProduct/Text"), "No more Offers!");
  EXPECT_FALSE(OnScreen(driver, "IAP_DOUBLE_INCOME"));
  Run(driver, {"click BtnShop", "frames 2"});
  out.str("");
  Run(driver, {"click BtnShop", "frames 3", "events 3 shop_navigation"});
  const std::string events = out.str();
  // Each tab tried on the way is reported, in order; the items come at a later level.
  const auto special = events.find(R"("navigation":"special")"), items = events.find(R"("navigation":"items")"),
             skip = events.find(R"("navigation":"skipit")");
  ASSERT_NE(skip, std::string::npos) << events;
  EXPECT_LT(special, items);
  EXPECT_LT(items, skip);
  EXPECT_FALSE(Usable("TabSkipIt"));
  EXPECT_EQ(Shown(driver, std::string("Canvas/TabPopups/") + kContent + "AdFreeTickets/TicketPack1/Buy/Price"), "$2.99");
  driver.Quit();
}

TEST_F(ShopScenario, TheStarterPackCountsDownOnTheDeviceClockAndGoesAtItsEnd) {
  cavolta::Driver driver(CommunityOptions(), out, err);
  Boot(driver);
  State().Progress = 4;
  State().ActiveStarterPack = true;
  State().EndTimeOfStarterPack = DateTime::Now().Add(TimeSpan(1, 2, 3, 4));
  const std::string countdown = std::string("Canvas/TabPopups/") + kContent + "DailyOffer/IAP_STARTER_PACK/Countdown";
  // A few frames later: 26 whole hours, 3 minutes and the last whole second.
  Run(driver, {"click BtnShop", "frames 3"});
  EXPECT_EQ(Shown(driver, countdown), "26:03:03");
  Run(driver, {"clock +3600", "frames 2"});
  EXPECT_EQ(Shown(driver, countdown), "25:03:03");
  Run(driver, {"clock +92000", "frames 2", "click BtnShop", "frames 2", "click BtnShop", "frames 3"});
  EXPECT_FALSE(OnScreen(driver, "IAP_STARTER_PACK"));
  driver.Quit();
}

TEST_F(ShopScenario, TheFreePackPaysOncePerCooldownAndAFailedNetworkTimeNeverEndsIt) {
  cavolta::Driver driver(CommunityOptions(), out, err);
  Boot(driver);
  const std::string button = std::string(kContent) + "CoinPacks/FreeCoinPack/Buy";
  const std::string price = std::string("Canvas/TabPopups/") + button + "/Price";
  const auto reopen = [&] { Run(driver, {"click BtnShop", "frames 2", "click BtnShop", "frames 2", "click TabCurrency", "wait 2"}); };
  Run(driver, {"click BtnShop", "frames 3", "click TabCurrency", "frames 2"});
  // First the community: the link opens and the pack pays, which starts the cooldown.
  Run(driver, {"click " + button, "wait 2"});
  EXPECT_EQ(Gem(), 50);
  ASSERT_FALSE(driver.engine().platform().openedUrls().empty());
  EXPECT_EQ(driver.engine().platform().openedUrls().back(), "https://discord.example/cavolta");
  EXPECT_EQ(Shown(driver, price).substr(0, 6), " 03:59") << Shown(driver, price);
  EXPECT_FALSE(Usable(button));

  // The cooldown is over by the device clock, but the network time cannot be had: not over.
  Run(driver, {"timeserver fail", "clock +14400"});
  reopen();
  EXPECT_EQ(Shown(driver, price), " --:--:--");
  EXPECT_FALSE(Usable(button));
  Run(driver, {"wait 10"});
  EXPECT_FALSE(Usable(button));
  EXPECT_EQ(Gem(), 50);

  // With the network time back the ad is offered, and its reward pays once.
  Run(driver, {"timeserver offset 0", "wait 6"});
  EXPECT_EQ(Shown(driver, price), " FREE");
  ASSERT_TRUE(Usable(button));
  Run(driver, {"click " + button, "wait 8"});
  EXPECT_EQ(Gem(), 100);
  EXPECT_FALSE(Usable(button));
  // An hour later, the next ad is still three hours away.
  Run(driver, {"clock +3600"});
  reopen();
  EXPECT_EQ(Shown(driver, price).substr(0, 6), " 02:59") << Shown(driver, price);
  EXPECT_FALSE(Usable(button));
  EXPECT_EQ(Gem(), 100);
  driver.Quit();
}

TEST_F(ShopScenario, WithTheStoreUnreachableNoStruckThroughPriceIsShown) {
  cavolta::Driver driver(CommunityOptions(), out, err);
  const auto saleShop = [&] {
    Boot(driver);
    // The epic pack's level and a running sale take hours of play.
    State().Progress = 15;
    State().ProgressionPacks.StartDiscountProgressionPackTime = DateTime::Now().AddHours(-1);
    State().ProgressionPacks.EndDiscountProgressionPackTime = DateTime::Now().AddHours(10);
    Run(driver, {"click BtnShop", "frames 3", "click TabItems", "frames 2"});
  };
  const std::string card = std::string("Canvas/TabPopups/") + kContent + "ExclusivePack/IAP_EPIC_PACK_SALE/Buy/";
  saleShop();
  // The store's price, struck through at twice it beside it.
  EXPECT_EQ(Shown(driver, card + "PriceBeforeDiscount"), "3.98");
  EXPECT_EQ(Shown(driver, card + "PriceDiscounted"), "$1.99");
  Run(driver, {"quit", "store unreachable"});
  saleShop();
  ASSERT_FALSE(IAPManager::Instance()->IsInitialized());
  const std::string screen = Screen(driver);
  EXPECT_NE(screen.find("IAP_EPIC_PACK_SALE"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("PriceBeforeDiscount"), std::string::npos) << screen;
  EXPECT_EQ(Shown(driver, card + "Price"), "$1.99");
  driver.Quit();
}

}  // namespace
