// The store's offers as a player meets them, through the driver: the main screen's offer buttons
// and icons open their popups, each buy goes through the store and is granted once, remove ads
// takes the banner and the no-ads buttons away for good, the starter pack's icon counts down on
// the device clock and goes at its end, and the gold membership pays its daily reward once a day.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "app/driver.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/new_tutorial_system_database.h"
#include "engine/camera.h"
#include "engine/files.h"
#include "engine/ui/screen_readout.h"
#include "room/game_room_manager.h"
#include "sdk/mediation_ads_service.h"
#include "shop/iap_manager.h"
#include "room/level_up_fixture.h"
#include "support/scenario_test.h"
#include "ui/level_up_popup_menu.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/new_item_popup_menu.h"

namespace {

// The level-up fixture's play helpers, on an online start of its own.
struct OfferPopupsScenario : LevelUpFixture {
  std::string config = "{}";

  void SetUp() override { ScenarioTest::SetUp(); }
  cavolta::DriverOptions Online() {
    const std::string remote = dir + "-remote.json";
    engine::files::WriteFileAtomic(remote, config);
    auto o = ScenarioTest::Options();
    o.remoteConfigFile = remote;
    return o;
  }
  void BootOnline() {
    driver_ = std::make_unique<cavolta::Driver>(Online(), out, err);
    Start(*driver_);
    Do("wait 8");
    ASSERT_TRUE(IAPManager::Instance() && IAPManager::Instance()->IsInitialized());
  }
  // A player past the beginning tutorial (minutes of play), seen from the next start on.
  void BootPastTutorial() {
    BootOnline();
    State().SaveTutorialProgress(NewTutorialName::ManualSpeedUpTutorial);
    Restart();
  }
  void Restart() {
    for (const char* line : {"quit", "start", "wait 8"}) Do(line);
  }
  void Do(const std::string& line) { LevelUpFixture::Run(line); }
  static bool Shown(const char* button) { return engine::ScreenReadout::FindButton(button) != nullptr; }
  static int Gem() { return State().GetUserProperty()->Gem; }
  static int Records(IAPItem item) {
    const std::string name(ToString(item));
    return static_cast<int>(std::count_if(State().Purchasings.begin(), State().Purchasings.end(),
                                          [&](const Purchasing& p) { return p.PackID == name; }));
  }
  std::string Ui() { return Screen(); }
  // The text of a label of the visible screen, by its path's end ("Popup(Clone)/Label").
  std::string Label(const std::string& path) {
    const std::string screen = Ui();
    const auto at = screen.find(path + ": ");
    if (at == std::string::npos) return {};
    const auto from = at + path.size() + 2;
    return screen.substr(from, screen.find('\n', from) - from);
  }
  // Past the input guard of a popup that just opened.
  void Settle() { Do("wait 1"); }
  // The new item's card a pack opens after its purchase: the bag tapped open, then continue.
  void CloseItemCard() {
    for (int i = 0; i < 12 && (Shown("EquipmentPackagePopup(Clone)/Bag/OpenBag") || Shown("BtnContinue")); ++i) {
      for (const char* button : {"EquipmentPackagePopup(Clone)/Bag/OpenBag", "BtnContinue"})
        if (Shown(button)) Do(std::string("click ") + button);
      Do("wait 0.5");
    }
    EXPECT_FALSE(Shown("BtnContinue")) << Ui();
  }
  // The store's transactions of a product, from the receipts it keeps in the data folder.
  int Charged(IAPItem item) const {
    const auto text = engine::files::ReadFile(engine::files::Join(dir, "store-receipts.json"));
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const std::string id = IAPManager::Instance()->GetProductId(item);
    int n = 0;
    if (doc.is_object() && doc.contains("transactions"))
      for (const auto& t : doc["transactions"]) n += t.value("productId", "") == id;
    return n;
  }
  // The legendary pack's level played up to (minutes of play written), its intro closed, and the
  // sale it starts a day later open from its icon.
  void OpenSaleCombo() {
    BootPastTutorial();
    LevelUpFrom(24);
    Do("wait 1");
    if (Shown("CloseLegendaryPack")) {
      Settle();
      Do("click CloseLegendaryPack");
    }
    Do("clock +25h");
    Do("wait 1.5");
    ASSERT_TRUE(Shown("BtnProgressionComboPack")) << Ui();
    Do("click BtnProgressionComboPack");
    Settle();
    ASSERT_TRUE(Shown("BuyLegendaryPackSale")) << Ui();
  }
  // From a level reached by minutes of play (written), one level-up played to its end.
  void LevelUpFrom(int level) {
    State().Progress = level;
    if (const auto row = MainDatabase::GetLevelInfo(State().CurrentCustomer(), State().Map, State().Progress))
      State().MoneyEarned = row->Target;
    Do("frames 2");
    Do("click BtnLevelUp");
    GameRoomManager* room = GameRoomManager::Instance();
    for (int i = 0; i < 240 && room->IsLevelUpInProgress(); ++i) {
      if (FightStep()) continue;
      if (Shown("Claim")) Do("click Claim");
      if (Shown("OK")) Do("click OK");
      Do("wait 0.25");
    }
    ASSERT_FALSE(room->IsLevelUpInProgress()) << Ui();
    ASSERT_EQ(State().Progress, level + 1);
  }
};

TEST_F(OfferPopupsScenario, RemoveAdsBoughtFromItsButtonTakesTheBannerAndTheNoAdsButtonsAwayAlsoAfterARestart) {
  config = R"({"config_banner": {"BannerMainScreen": true}})";
  BootPastTutorial();
  // The banner's network belongs to the running game: asked again after each start.
  const auto bannerOnScreen = [] {
    auto* network = dynamic_cast<sdk::LocalMediationAdsService*>(GameAdsManager::Instance()->mediationService.get());
    return network && network->bannerOnScreen();
  };
  Do("wait 2");
  ASSERT_TRUE(Shown("BtnNoAds")) << Ui();
  EXPECT_TRUE(bannerOnScreen());
  const int before = Gem();

  Do("click BtnNoAds");
  Settle();
  ASSERT_TRUE(Shown("BuyRemoveAds")) << Ui();
  EXPECT_NE(Label("AdsRemove_new(Clone)/BuyRemoveAds/Price"), "") << Ui();
  EXPECT_EQ(Label("AdsRemove_new(Clone)/Diamonds"), "500");
  Do("click BuyRemoveAds");
  Do("wait 4");
  EXPECT_TRUE(State().NoAdsPurchased());
  EXPECT_EQ(Records(IAPItem::IAP_REMOVE_ADS), 1);
  EXPECT_EQ(Gem(), before + 500);
  EXPECT_FALSE(bannerOnScreen());
  EXPECT_FALSE(Shown("BtnNoAds"));
  EXPECT_FALSE(Shown("BuyRemoveAds")) << "the offer closes once its purchase is done";
  // The purchase reports where the offer was shown.
  out.str("");
  Do("events 5 purchase_completed_new");
  EXPECT_NE(out.str().find("icon_click"), std::string::npos) << out.str();

  Restart();
  Do("wait 3");
  EXPECT_FALSE(bannerOnScreen());
  EXPECT_FALSE(Shown("BtnNoAds"));
  EXPECT_FALSE(Shown("BtnNoAdsSubscription"));
  EXPECT_EQ(Gem(), before + 500);
  EXPECT_EQ(Records(IAPItem::IAP_REMOVE_ADS), 1);
}

TEST_F(OfferPopupsScenario, ADeclinedPurchaseLeavesTheOfferOpenAndGrantsNothing) {
  BootPastTutorial();
  const int before = Gem();
  Do("click BtnNoAds");
  Settle();
  Do("store next decline");
  Do("click BuyRemoveAds");
  Do("wait 1");
  EXPECT_NE(Ui().find("Your Transaction Cannot Be Completed"), std::string::npos) << Ui();
  EXPECT_TRUE(Shown("BuyRemoveAds"));
  Do("wait 4");
  EXPECT_FALSE(State().NoAdsPurchased());
  EXPECT_EQ(Gem(), before);
  Do("click CloseRemoveAds");
  EXPECT_FALSE(Shown("BuyRemoveAds"));
  EXPECT_TRUE(Shown("BtnNoAds"));
}
TEST_F(OfferPopupsScenario, TheStarterPackOpensAtItsLevelAndItsIconCountsDownOnTheDeviceClockUntilItsEnd) {
  BootPastTutorial();
  EXPECT_FALSE(Shown("BtnStarterPack"));
  LevelUpFrom(3);
  Do("wait 1");
  // The level's trigger opens the offer; its countdown runs from the device clock.
  ASSERT_TRUE(Shown("BuyStarterPack")) << Ui();
  EXPECT_EQ(Label("StarterPackPopup(Clone)/Countdown").substr(0, 5), "47:59") << Ui();
  EXPECT_EQ(Label("StarterPackPopup(Clone)/Diamonds"), "500");
  Settle();
  Do("click CloseStarterPack");
  Do("wait 1.5");
  ASSERT_TRUE(Shown("BtnStarterPack")) << Ui();
  EXPECT_EQ(Label("BtnStarterPack/StarterPackRemaining").substr(0, 5), "47:59");
  Do("clock +5h");
  Do("wait 1.5");
  EXPECT_EQ(Label("BtnStarterPack/StarterPackRemaining").substr(0, 5), "42:59");
  Do("clock +42h");
  Do("wait 1.5");
  EXPECT_EQ(Label("BtnStarterPack/StarterPackRemaining").substr(0, 3), "00:");
  Do("clock +1h");
  Do("wait 1.5");
  EXPECT_FALSE(Shown("BtnStarterPack")) << Ui();
  Restart();
  Do("wait 2");
  EXPECT_FALSE(Shown("BtnStarterPack"));
}

TEST_F(OfferPopupsScenario, TheStarterPackBoughtFromItsIconIsGrantedOnceAndItsIconGoes) {
  BootPastTutorial();
  LevelUpFrom(3);
  Do("wait 1");
  Settle();
  Do("click CloseStarterPack");
  Do("wait 1.5");
  const int before = Gem();
  Do("click BtnStarterPack");
  Settle();
  ASSERT_TRUE(Shown("BuyStarterPack")) << Ui();
  Do("click BuyStarterPack");
  Do("wait 4");
  EXPECT_EQ(Gem(), before + 500);
  EXPECT_EQ(Records(IAPItem::IAP_STARTER_PACK), 1);
  EXPECT_TRUE(State().HasEquipmentItem(GameAdsManager::Instance()->starterPackItemRewardID - 1));
  EXPECT_FALSE(Shown("BuyStarterPack"));
  Do("wait 1.5");
  EXPECT_FALSE(Shown("BtnStarterPack"));
  Restart();
  EXPECT_EQ(Gem(), before + 500);
  EXPECT_FALSE(Shown("BtnStarterPack"));
}
TEST_F(OfferPopupsScenario, TheGoldMembershipPaysItsDailyRewardOnceADay) {
  BootPastTutorial();
  ASSERT_TRUE(Shown("BtnGoldMembership")) << Ui();
  const int before = Gem();
  Do("click BtnGoldMembership");
  Settle();
  ASSERT_TRUE(Shown("BuyGoldMembership")) << Ui();
  EXPECT_EQ(Label("GoldMembershipPopup(Clone)/Diamonds"), "1000");
  EXPECT_NE(Label("GoldMembershipPopup(Clone)/BuyGoldMembership/Price").find("/month"), std::string::npos) << Ui();
  Do("click BuyGoldMembership");
  Do("wait 2");
  ASSERT_TRUE(State().IsGoldMembershipSubscriptionPurchased);
  EXPECT_EQ(Gem(), before + 1000);
  // Owning neither before, the notice shows the cat and double income the membership gave.
  for (const char* icon : {"DiamondIcon", "MoneyIcon", "NoAdsIcon", "CatIcon", "DoubleIncomeIcon"})
    EXPECT_NE(engine::GameObject::Find(icon), nullptr) << icon;
  // The purchase day counts as the first day of the reward.
  ASSERT_TRUE(Shown("ClaimGoldDailyReward")) << Ui();
  EXPECT_EQ(Label("GoldSubDailyRewardPopup(Clone)/DiamondRow/Diamonds"), "500");
  Do("click ClaimGoldDailyReward");
  Do("wait 4");
  EXPECT_EQ(Gem(), before + 1500);
  EXPECT_FALSE(Shown("ClaimGoldDailyReward"));
  EXPECT_FALSE(Shown("BtnGoldMembership"));
  EXPECT_FALSE(Shown("BtnNoAds"));

  // The same day again: nothing more.
  Restart();
  Do("wait 2");
  EXPECT_FALSE(Shown("ClaimGoldDailyReward")) << Ui();
  EXPECT_EQ(Gem(), before + 1500);

  // The next day: one day's reward, once.
  Do("clock +1d");
  Restart();
  Do("wait 2");
  ASSERT_TRUE(Shown("ClaimGoldDailyReward")) << Ui();
  EXPECT_EQ(Label("GoldSubDailyRewardPopup(Clone)/DiamondRow/Diamonds"), "500");
  Do("click ClaimGoldDailyReward");
  Do("wait 4");
  EXPECT_EQ(Gem(), before + 2000);
  Restart();
  Do("wait 2");
  EXPECT_FALSE(Shown("ClaimGoldDailyReward"));
  EXPECT_EQ(Gem(), before + 2000);
}
TEST_F(OfferPopupsScenario, TheSubscriptionOfferOpensFromItsButtonCountsEachImpressionAndSellsOnce) {
  config = R"({"config_ads_subscription": {"EnableSubscription": true}})";
  BootPastTutorial();
  ASSERT_TRUE(Shown("BtnNoAdsSubscription")) << Ui();
  EXPECT_FALSE(Shown("BtnNoAds"));
  const auto impressions = [this] {
    out.str("");
    Do("events 100 iap_impression_show");
    const std::string text = out.str();
    return std::count(text.begin(), text.end(), '\n');
  };
  const auto seen = impressions();
  Do("click BtnNoAdsSubscription");
  Settle();
  ASSERT_TRUE(Shown("BuyNoAdsSubscription")) << Ui();
  EXPECT_NE(Label("AdsRemoveSubscription(Clone)/BuyNoAdsSubscription/Price").find("3-day free trial, then"), std::string::npos)
      << Ui();
  Do("click CloseNoAdsSubscription");
  Do("click BtnNoAdsSubscription");
  Settle();
  EXPECT_EQ(impressions(), seen + 2);
  const int before = Gem();
  Do("click BuyNoAdsSubscription");
  Do("wait 4");
  EXPECT_TRUE(State().IsNoAdsSubscriptionPurchased);
  EXPECT_EQ(Gem(), before + 500);
  EXPECT_FALSE(Shown("BtnNoAdsSubscription"));
  EXPECT_FALSE(Shown("BuyNoAdsSubscription"));
  Restart();
  EXPECT_EQ(Gem(), before + 500);
  EXPECT_FALSE(Shown("BtnNoAdsSubscription"));
  EXPECT_TRUE(Shown("BtnGoldMembership")) << "a weekly subscriber is still offered the gold membership";
}

TEST_F(OfferPopupsScenario, ThePackIntroAtItsLevelAndTheSaleComboFromItsIconEachSellTheirPackOnce) {
  BootPastTutorial();
  // The legendary pack's level: its intro opens, and its sale starts a day later.
  LevelUpFrom(24);
  Do("wait 1");
  ASSERT_TRUE(Shown("BuyLegendaryPack")) << Ui();
  EXPECT_EQ(Label("SkyFallPopup(Clone)/Diamonds"), "500");
  Settle();
  Do("click CloseLegendaryPack");
  Do("wait 1.5");
  EXPECT_FALSE(Shown("BtnProgressionComboPack"));
  Do("clock +25h");
  Do("wait 1.5");
  ASSERT_TRUE(Shown("BtnProgressionComboPack")) << Ui();
  EXPECT_EQ(Label("BtnProgressionComboPack/ProgressionComboPackRemaining").substr(0, 3), "34:");
  Do("click BtnProgressionComboPack");
  Settle();
  ASSERT_TRUE(Shown("BuyLegendaryPackSale")) << Ui();
  EXPECT_TRUE(Shown("BuyEpicPackSale"));
  const int before = Gem();
  Do("click BuyLegendaryPackSale");
  Do("wait 4");
  EXPECT_EQ(Gem(), before + 500);
  EXPECT_EQ(Records(IAPItem::IAP_LEGENDARY_PACK_SALE), 1);
  EXPECT_TRUE(State().HasEquipmentItem(GameAdsManager::Instance()->legendaryPackItemID - 1));
  // The combo closed after the purchase and the pack's item card opens in its place; the sale
  // goes on for the epic pack alone.
  EXPECT_FALSE(Shown("CloseComboOffer")) << Ui();
  ASSERT_TRUE(Shown("OpenBag")) << Ui();
  CloseItemCard();
  Do("click BtnProgressionComboPack");
  Settle();
  EXPECT_TRUE(Shown("BuyEpicPackSale"));
  EXPECT_FALSE(Shown("BuyLegendaryPackSale"));
  Do("clock +2d");
  Do("wait 1.5");
  EXPECT_FALSE(Shown("BtnProgressionComboPack"));
}
TEST_F(OfferPopupsScenario, TheNoAdsIntroOpensAfterEnoughWatchedAdsAndWaitsWhileAnotherPopupIsOpen) {
  config = R"({"config_ads_subscription": {"UseNewDisplayLogic": true, "NumberOfAdsWatchRequiredToShow": 2}})";
  BootOnline();
  // Past the tutorials that open the rewarded offers (a dozen level-ups of play).
  for (auto name : {NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial, NewTutorialName::LevelUpTutorial})
    State().SaveTutorialProgress(name);
  Restart();
  const auto watch = [this] {
    ASSERT_TRUE(Shown("X2Offer")) << Ui();
    Do("click X2Offer");
    Do("wait 6");  // the ad plays 5 s to its end
  };
  watch();
  EXPECT_FALSE(Shown("BuyRemoveAdsNotice"));
  // The second ad is counted while it is on screen: the intro does not open over it, and the
  // count starts again.
  watch();
  Do("wait 3");
  EXPECT_FALSE(Shown("BuyRemoveAdsNotice"));
  EXPECT_LT(GameAdsManager::Instance()->numberOfAdsShowed, 2);
  EXPECT_TRUE(GameAdsManager::Instance()->IsCanShowIntroPopup);
  watch();
  watch();
  Do("wait 3");
  ASSERT_TRUE(Shown("BuyRemoveAdsNotice")) << Ui();
  Settle();
  Do("click CloseRemoveAdsNotice");
  EXPECT_EQ(GameAdsManager::Instance()->numberOfAdsShowed, 0);
  EXPECT_TRUE(GameAdsManager::Instance()->IsCanShowIntroPopup);
}
TEST_F(OfferPopupsScenario, TheCatOfferFromThePetButtonShowsTwiceItsPriceStruckThroughAndSellsOnce) {
  BootPastTutorial();
  LevelUpFrom(1);  // the pet's offer opens at level 2
  // The pet button turns between its ad phase and its purchase phase: wait for the purchase phase.
  for (int i = 0; i < 120 && !(Shown("CatOfferButton") && MainMenu::Instance()->catIconStatus == CatIconStatus::OfferIAP); ++i)
    Do("wait 0.5");
  ASSERT_TRUE(Shown("CatOfferButton")) << Ui();
  Do("click CatOfferButton");
  Settle();
  ASSERT_TRUE(Shown("BuyCatOffer")) << Ui();
  EXPECT_EQ(Label("CatOfferPopup(Clone)/BuyCatOffer/Price"), "$8.99");
  EXPECT_EQ(Label("CatOfferPopup(Clone)/BeforeDiscount"), "17.98");
  EXPECT_EQ(Label("CatOfferPopup(Clone)/Diamonds"), "+200 diamonds");
  const int before = Gem();
  Do("click BuyCatOffer");
  Do("wait 4");
  EXPECT_TRUE(State().CatOfferPurchased());
  EXPECT_EQ(Gem(), before + 200);
  EXPECT_FALSE(Shown("BuyCatOffer"));
  Restart();
  EXPECT_EQ(Gem(), before + 200);
  EXPECT_EQ(Records(IAPItem::IAP_CAT_OFFER), 1);
}
// The sale combo sells each pack once: a second press while the store answers the first charges
// nothing, the bought pack's cell goes at once, the popup itself 1.5 s after the purchase (the
// pack's new item then shows), and an owned pack is never offered again.
TEST_F(OfferPopupsScenario, TheSaleComboClosesAfterAPurchaseAndNeverSellsAPackTwice) {
  OpenSaleCombo();
  ASSERT_FALSE(HasFatalFailure());
  const int before = Gem();
  Do("click BuyLegendaryPackSale");
  // The finger comes down again before the store answers (on the button, or on the loading
  // popup over it).
  Try(*driver_, "click BuyLegendaryPackSale");
  Do("wait 0.6");
  EXPECT_EQ(Charged(IAPItem::IAP_LEGENDARY_PACK_SALE), 1);
  EXPECT_FALSE(Shown("BuyLegendaryPackSale")) << "the bought pack is still offered\n" << Ui();
  EXPECT_TRUE(Shown("BuyEpicPackSale"));
  Do("wait 1.5");
  EXPECT_FALSE(Shown("CloseComboOffer")) << "the combo stays open after its purchase\n" << Ui();
  EXPECT_TRUE(Shown("EquipmentPackagePopup(Clone)/Bag/OpenBag")) << Ui();
  CloseItemCard();
  Do("wait 4");
  EXPECT_EQ(Charged(IAPItem::IAP_LEGENDARY_PACK_SALE), 1);
  EXPECT_EQ(Records(IAPItem::IAP_LEGENDARY_PACK_SALE), 1);
  EXPECT_EQ(Gem(), before + 500);
  // The icon opens the sale again with the epic pack alone, also after a restart.
  for (int run = 0; run < 2; ++run) {
    Do("click BtnProgressionComboPack");
    Settle();
    EXPECT_TRUE(Shown("BuyEpicPackSale")) << Ui();
    EXPECT_FALSE(Shown("BuyLegendaryPackSale")) << Ui();
    Do("click CloseComboOffer");
    Do("wait 1");
    if (run == 0) Restart();
  }
  EXPECT_EQ(Gem(), before + 500);
}

// A quit at each step of a combo purchase, then a start: the store's charge is granted exactly
// once (its diamonds, its item, one purchase record), and nothing is granted without a charge.
TEST_F(OfferPopupsScenario, AQuitAtEachStepOfAComboPurchaseGrantsEveryChargeExactlyOnce) {
  struct Step {
    const char* name;
    const char* wait;  // from the press to the quit; none: no press
    int charged;       // what the store has charged by then; -1 when it may not have answered yet
  };
  for (const Step step : {Step{"the combo open, nothing pressed", nullptr, 0},
                          Step{"the press, the store not answered", "frames 2", -1},
                          Step{"the purchase notice", "wait 0.7", 1}, Step{"the combo about to close", "wait 1.8", 1},
                          Step{"the new item's card", "wait 2.5", 1}, Step{"all of it over", "wait 6", 1}}) {
    SCOPED_TRACE(step.name);
    if (driver_) driver_->Quit();
    driver_.reset();
    ScenarioTest::TearDown();
    ScenarioTest::SetUp();
    OpenSaleCombo();
    ASSERT_FALSE(HasFatalFailure());
    const int before = Gem();
    if (step.wait) {
      Do("click BuyLegendaryPackSale");
      Do(step.wait);
    }
    Restart();
    const int charged = Charged(IAPItem::IAP_LEGENDARY_PACK_SALE);
    if (step.charged >= 0) {
      EXPECT_EQ(charged, step.charged);
    }
    EXPECT_LE(charged, 1);
    EXPECT_EQ(Records(IAPItem::IAP_LEGENDARY_PACK_SALE), charged);
    EXPECT_EQ(Gem(), before + 500 * charged);
    EXPECT_EQ(State().HasEquipmentItem(GameAdsManager::Instance()->legendaryPackItemID - 1), charged == 1);
    // A second start changes nothing.
    Restart();
    EXPECT_EQ(Charged(IAPItem::IAP_LEGENDARY_PACK_SALE), charged);
    EXPECT_EQ(Records(IAPItem::IAP_LEGENDARY_PACK_SALE), charged);
    EXPECT_EQ(Gem(), before + 500 * charged);
  }
}

// The gold membership's preview: its three screens paged both ways with their title, and BACK to
// the offer again (reported as shown after the preview) with the room, its camera and the money
// text back; the offer's X then leaves the main screen as it was.
TEST_F(OfferPopupsScenario, TheGoldMembershipPreviewPagesItsScreensAndBackGivesTheOfferAndTheRoomAgain) {
  BootPastTutorial();
  Do("click BtnGoldMembership");
  Settle();
  Do("click PreviewGoldMembership");
  Do("wait 0.5");
  EXPECT_EQ(Label("ModelReview/PreviewTitle"), "Preview 1/3") << Ui();
  EXPECT_FALSE(Shown("BuyGoldMembership"));
  EXPECT_FALSE(Shown("BtnTournament")) << "the room's controls stay under the preview";
  struct Page {
    const char* button;
    const char* title;
  };
  for (const Page page : {Page{"BtnPreviewNext", "Preview 2/3"}, Page{"BtnPreviewNext", "Preview 3/3"},
                          Page{"BtnPreviewNext", "Preview 1/3"}, Page{"BtnPreviewPrevious", "Preview 3/3"},
                          Page{"BtnPreviewPrevious", "Preview 2/3"}}) {
    Do(std::string("click ") + page.button);
    EXPECT_EQ(Label("ModelReview/PreviewTitle"), page.title);
  }
  Do("click BtnPreviewBack");
  Do("wait 0.5");
  EXPECT_FALSE(Shown("BtnPreviewBack")) << Ui();
  ASSERT_TRUE(Shown("BuyGoldMembership")) << Ui();
  out.str("");
  Do("events 1 iap_impression_show");
  EXPECT_NE(out.str().find("\"imp_source\":\"after_preview\""), std::string::npos) << out.str();
  EXPECT_EQ(GameRoomManager::Instance()->CurrentExercise(), Exercise::Training);
  const engine::Camera* camera = engine::Camera::main();
  EXPECT_TRUE(camera && camera->enabled());
  const std::string money = Label("TopBar/Money/MoneyValue");
  Do("wait 3");
  EXPECT_NE(Label("TopBar/Money/MoneyValue"), money) << "the money text stands still";
  Settle();
  Do("click CloseGoldMembership");
  Do("wait 1");
  for (const char* control : {"BtnMoneyShop", "Power/None", "Weight/None", "BtnTournament", "BtnGoldMembership"})
    EXPECT_TRUE(Shown(control)) << control << "\n" << Ui();
}

}  // namespace
