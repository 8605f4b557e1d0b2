// The shop popup on its own engine: the hub, the shop's template, a small catalogue and the
// in-memory store, with no start-up. What each press pays, where the shop opens, and the texts
// of its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ads_fixture.h"
#include "core/hb_asset_loader.h"
#include "core/launch_options.h"
#include "engine/find.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_readout.h"
#include "engine/ui/text.h"
#include "shop/game_iap_manager.h"
#include "shop/iap_manager.h"
#include "shop/shop_popup_button_view.h"
#include "shop/shop_popup_coin_alert.h"
#include "shop/shop_popup_group_size_adjustment.h"
#include "shop/shop_popup_model.h"
#include "shop/shop_popup_templates.h"
#include "shop/shop_popup_view.h"
#include "ui/confirm_popup_menu.h"
#include "ui/menu_manager.h"
#include "ui/shell_popup_templates.h"

namespace {

// The rows carry the numbers the tests below work out: 2.99 struck through at ten times its price
// is 29.9 and at twice is 5.98, and 3600 seconds is the income of one hour. IAP_SOMETHING_ELSE
// shares shopItemType 3 with the offers, so only its packID sets it apart. Changing a price or
// reward here means changing the expected values too.
constexpr const char* kCatalogue = R"({"products": [
  {"packID": "IAP_COIN_PACK_1", "name": "Pile", "price": 4.99, "priceString": "$4.99", "shopItemType": 0, "isIAP": true, "coinsReward": 500},
  {"packID": "FREE_COIN_PACK", "name": "Free", "price": 0, "priceString": "FREE", "shopItemType": 0, "coinsReward": 50, "adsCooldownDurationInSecond": 600},
  {"packID": "TIME_RUSH_1_HOUR", "name": "1 Hour", "price": 40, "priceString": "40", "timeInSeconds": 3600, "shopItemType": 1},
  {"packID": "TIME_RUSH_4_HOUR", "name": "4 Hours", "price": 140, "priceString": "140", "timeInSeconds": 14400, "shopItemType": 1},
  {"packID": "IAP_STARTER_PACK", "name": "Starter", "price": 2.99, "priceString": "$2.99", "shopItemType": 3, "isIAP": true, "showDiscountPrice": true},
  {"packID": "IAP_SUBSCRIPTION", "name": "No Ads", "price": 2.99, "priceString": "$2.99", "productType": 2, "shopItemType": 3, "isIAP": true, "showDiscountPrice": true},
  {"packID": "IAP_GOLD_MEMBERSHIP", "name": "Gold", "price": 19.99, "priceString": "$19.99", "productType": 2, "shopItemType": 3, "isIAP": true},
  {"packID": "IAP_SOMETHING_ELSE", "name": "Stray", "price": 1, "priceString": "$1", "shopItemType": 3, "isIAP": true}
]})";

// Wires the hub, the IAP manager and the catalogue onto the engine and state inherited from
// AdsFixture. The tests open the shop through the hub, press packs by calling the model with a
// packID, then read the result from the game state, the view or the texts on screen.
struct ShopPopupTest : AdsFixture {
  // Shared with the launch options, so a test can script the next store answer through this handle
  // after the shop is already wired to it.
  std::shared_ptr<sdk::LocalStoreService> store = std::make_shared<sdk::LocalStoreService>("");
  MenuManager* hub = nullptr;
  IAPManager* iap = nullptr;

  ShopPopupTest() {
    // The store goes into the launch options before the IAP manager is created and InitIAPStore
    // runs, so that setup reading the options from here on finds the in-memory store.
    LaunchOptions::Current().storeService = store;
    shell_popups::RegisterTemplates(engine_);
    shop_popups::RegisterTemplates(engine_);
    engine::GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    hub = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    iap = engine::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
    iap->InitIAPStore();
    gm_->GameIAPManager = std::make_shared<GameIAPManager>();
    gm_->GameIAPManager->LoadShopRemoteConfig(kCatalogue);
    engine_.RunFrames(2);
  }
  // Launch options are global, so they go back to their defaults here. Otherwise the next test in
  // the same process would start with this test's store.
  ~ShopPopupTest() override { LaunchOptions::Current() = LaunchOptions{}; }

  // Two frames run between the request and the lookup, so callers see the shop after it has been
  // built and updated. The result can be null, which is why callers that use it assert it first.
  ShopPopupModel* Open(MainMenu::PopupOpenFrom from = MainMenu::PopupOpenFrom::TabMenu) {
    hub->ShowShop(from);
    engine_.RunFrames(2);
    return engine::FindObjectOfType<ShopPopupModel>(true);
  }
  // A missing text and one under an inactive object both read "(hidden)", so an expectation of
  // "(hidden)" does not prove that the object exists.
  static std::string TextOf(const std::string& path) {
    engine::Text* text = engine::ScreenReadout::FindText(path);
    return text && text->gameObject().activeInHierarchy() ? text->PlainText() : "(hidden)";
  }
  static ShopPopupView* View() { return engine::FindObjectOfType<ShopPopupView>(true); }
};

// Hours wrap at a full day because the days are dropped: 25 hours leaves 01:00:00. The value 14399
// is one second short of four hours and gives 03:59:59, so nothing is rounded up.
TEST(ShopPopupButtonViewTest, TheCooldownClockShowsHoursMinutesAndSecondsWithoutDays) {
  const struct {
    int seconds;
    const char* clock;
  } cases[] = {{90, "00:01:30"}, {25 * 3600, "01:00:00"}, {14399, "03:59:59"}, {0, "00:00:00"}};
  for (const auto& c : cases)
    EXPECT_EQ(ShopPopupButtonView::CooldownText(c.seconds), std::string(ShopPopupButtonView::ADS_BTN_MESSAGE) + " " + c.clock)
        << c.seconds;
}

TEST_F(ShopPopupTest, OfferCardsArePricedByTheirKindAndOnlyOfferPacksGetACard) {
  state_.Progress = 4;
  // The starter pack is a timed offer, so its end is put an hour ahead to keep it on sale while
  // the texts are read.
  state_.EndTimeOfStarterPack = DateTime::Now().AddHours(1);
  ads_->enableSubscription = true;
  ASSERT_TRUE(Open());
  // The starter pack's struck-through price is ten times its price, the subscription's twice.
  EXPECT_EQ(TextOf("IAP_STARTER_PACK/Buy/PriceBeforeDiscount"), "29.9");
  EXPECT_EQ(TextOf("IAP_STARTER_PACK/Buy/PriceDiscounted"), "$2.99");
  EXPECT_EQ(TextOf("IAP_SUBSCRIPTION/Buy/PriceBeforeDiscount"), "5.98");
  EXPECT_EQ(TextOf("IAP_SUBSCRIPTION/Buy/PriceDiscounted"), "$2.99/week");
  EXPECT_EQ(TextOf("IAP_GOLD_MEMBERSHIP/Buy/Price"), "$19.99/month");
  // The gold row has no showDiscountPrice, so its price stands in the plain Price text and the
  // struck-through one stays hidden.
  EXPECT_EQ(TextOf("IAP_GOLD_MEMBERSHIP/Buy/PriceBeforeDiscount"), "(hidden)");
  // The stray pack is loaded with the others, yet no object is made for it, because its packID is
  // not one of the offers.
  EXPECT_EQ(engine::ScreenReadout::FindObject("IAP_SOMETHING_ELSE"), nullptr);
}

TEST_F(ShopPopupTest, ATimeRushCostingExactlyTheDiamondsHeldLeavesNoneAndOneShortOnlyShowsTheBubble) {
  ShopPopupModel* shop = Open(MainMenu::PopupOpenFrom::MoneyButton);
  ASSERT_TRUE(shop);
  // Taken before any purchase, this is the income of the pack's 3600 seconds at the current rate.
  // The later check compares against money plus this amount.
  const double reward = state_.TotalMoneyPerSecond() * 3600;
  // One diamond short of the price of 40. The refused press must leave both diamonds and money
  // exactly as they were.
  state_.AddCoin(39);
  const double money = state_.GetMoney();
  shop->OnShopButtonClicked("TIME_RUSH_1_HOUR", {});
  EXPECT_EQ(state_.GetCoin(), 39);
  EXPECT_EQ(state_.GetMoney(), money);
  auto* bubble = engine::FindObjectOfType<ShopPopupCoinAlert>(true);
  ASSERT_TRUE(bubble);
  EXPECT_TRUE(bubble->view->activeSelf());
  // Pressed again at once, it starts over, and it never stays up after its sequence.
  shop->OnShopButtonClicked("TIME_RUSH_1_HOUR", {});
  EXPECT_TRUE(bubble->IsShowing());
  engine_.RunFor(1.2);
  EXPECT_FALSE(bubble->view->activeSelf());

  // Now 39 + 1 = 40, which equals the price. The purchase goes through and leaves 0, so the
  // comparison with the price includes equality.
  state_.AddCoin(1);
  shop->OnShopButtonClicked("TIME_RUSH_1_HOUR", {});
  EXPECT_EQ(state_.GetCoin(), 0);
  EXPECT_DOUBLE_EQ(state_.GetMoney(), money + reward);
  // An ordinary pack pays without a notice.
  EXPECT_FALSE(hub->CurrentPurchaseNotice() && hub->CurrentPurchaseNotice()->gameObject().activeSelf());
  // Time passes before these checks because the top bar hold and the loading popup are released
  // some time after the press, not within it.
  engine_.RunFor(2);
  EXPECT_FALSE(hub->IsPreventUpdateTopUI);
  EXPECT_FALSE(hub->IsLoadingPopupShown());

  // The four-hour pack shows the giant-money notice before the counters move.
  state_.AddCoin(140);
  shop->OnShopButtonClicked("TIME_RUSH_4_HOUR", {});
  ASSERT_TRUE(hub->CurrentPurchaseNotice());
  EXPECT_EQ(hub->CurrentPurchaseNotice()->gameObject().name(), "PurchasedPopup_money(Clone)");
  EXPECT_TRUE(hub->CurrentPurchaseNotice()->gameObject().activeSelf());
  // While the notice is up the top bar is held back. The five seconds that follow must release it
  // again, or the counters would stay frozen.
  EXPECT_TRUE(hub->IsPreventUpdateTopUI);
  engine_.RunFor(5);
  EXPECT_FALSE(hub->IsPreventUpdateTopUI);
  EXPECT_EQ(state_.GetCoin(), 0);
}

TEST_F(ShopPopupTest, TheFreePacksCommunityPressNeedsAConnectionAndPaysWithoutALinkConfigured) {
  ShopPopupModel* shop = Open(MainMenu::PopupOpenFrom::CoinButton);
  ASSERT_TRUE(shop);
  // Opening the shop is enough to carry the catalogue's adsCooldownDurationInSecond into the
  // state, before any press.
  EXPECT_EQ(state_.AdsCooldownDurationCoinPack, 600);
  // The offline press must leave the clicked flag unset as well as pay nothing, so that the same
  // press still earns its 50 diamonds once the connection is back.
  engine_.network().SetReachable(false);
  shop->OnShopButtonClicked("FREE_COIN_PACK", {});
  EXPECT_FALSE(state_.IsShopDiscordBtnClicked);
  EXPECT_EQ(state_.GetCoin(), 0);
  engine_.network().SetReachable(true);
  shop->OnShopButtonClicked("FREE_COIN_PACK", {});
  EXPECT_TRUE(state_.IsShopDiscordBtnClicked);
  EXPECT_EQ(state_.GetCoin(), 50);
  // No link is configured, so no page is opened, yet the reward has already been paid: payment
  // does not depend on the link.
  EXPECT_TRUE(engine_.platform().openedUrls().empty());
  // The claim started the cooldown: the ad is not ready.
  EXPECT_FALSE(state_.IsCoinPackAdsReady);
  engine_.RunFor(2);
}

TEST_F(ShopPopupTest, FromTheTabBarTheShopLandsOnTheFirstTabWithContent) {
  // Every special offer is owned or not offered at this level, and the items come later.
  state_.IsGoldMembershipSubscriptionPurchased = true;
  state_.Purchasing(IAPItem::IAP_REMOVE_ADS, "r1");
  state_.Purchasing(IAPItem::IAP_DOUBLE_INCOME, "r2");
  ASSERT_TRUE(Open());
  EXPECT_EQ(View()->GetShopTabType(), ShopTabType::SKIP_IT);
  // With tickets switched off the ticket tab is empty too: the currency tab.
  ads_->activeAdFreeTicket = false;
  // The landing tab is chosen when the shop opens, so the shop has to be closed and opened again
  // for the switched-off tickets to count.
  hub->HideShop();
  engine_.RunFrames(2);
  Open();
  EXPECT_EQ(View()->GetShopTabType(), ShopTabType::CURRENCY);
  View()->SetShopType(ShopTabType::ITEM);
  EXPECT_EQ(TextOf("NoProduct/Text"), "Coming soon");
  // The item tab has two empty states: "Coming soon" below the level of the epic pack, and "No
  // more Offers!" once that level is reached and both items are owned.
  state_.Progress = ads_->levelActiveEpicPack;
  state_.EquipmentItems.push_back({});
  // Owned equipment is numbered one below the configured pack item, so a configured ID of 8 is
  // matched by an owned ID of 7.
  state_.EquipmentItems.back().ID = ads_->epicPackItemID - 1;
  state_.EquipmentItems.push_back({});
  state_.EquipmentItems.back().ID = ads_->legendaryPackItemID - 1;
  // Selecting the tab that is already selected still works out its content afresh, which is how
  // the new level and items reach the text.
  View()->SetShopType(ShopTabType::ITEM);
  EXPECT_EQ(TextOf("NoProduct/Text"), "No more Offers!");
  View()->SetShopType(ShopTabType::SKIP_IT);
  EXPECT_EQ(TextOf("NoProduct/Text"), "Coming soon");
  // The selected tab's own button cannot be pressed; the others can.
  EXPECT_FALSE(engine::ScreenReadout::FindButton("TabSkipIt"));
  EXPECT_TRUE(engine::ScreenReadout::FindButton("TabItems"));
}

TEST_F(ShopPopupTest, TheDiamondOfferReportsItsPurchaseAndClosesWhileTheShopTabStaysOpen) {
  ShopPopupModel* shop = Open(MainMenu::PopupOpenFrom::CoinButton);
  ASSERT_TRUE(shop);
  EXPECT_EQ(View()->GetShopTabType(), ShopTabType::CURRENCY);
  // The shop tab: no callback, it stays open after the purchase.
  shop->OnShopButtonClicked("IAP_COIN_PACK_1", {});
  engine_.RunFor(5);
  // The first purchase of the 500-diamond pack brings 1000, twice its listed reward. The second,
  // further down, adds the plain 500 and makes 1500.
  EXPECT_EQ(state_.GetCoin(), 1000);
  EXPECT_TRUE(shop->gameObject().activeSelf());
  EXPECT_TRUE(View()->gameObject().activeSelf());

  // As the diamond offer: told the outcome, then closed.
  std::vector<bool> outcomes;
  // The model is shown directly here, with a callback and the last argument true, instead of
  // through the hub. That is what makes the shop report the outcome and close.
  shop->ShowView(MainMenu::PopupOpenFrom::None, [&outcomes](bool ok) { outcomes.push_back(ok); }, true);
  engine_.RunFrames(2);
  shop->OnShopButtonClicked("IAP_COIN_PACK_1", {});
  engine_.RunFor(5);
  EXPECT_EQ(state_.GetCoin(), 1500);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FALSE(View()->gameObject().activeSelf());

  shop->ShowView(MainMenu::PopupOpenFrom::None, [&outcomes](bool ok) { outcomes.push_back(ok); }, true);
  shop->MoveOnscreen(false);
  engine_.RunFrames(2);
  // The scripted refusal is set just before the press that uses it. The two purchases above needed
  // no script and succeeded.
  store->ScriptNext({sdk::LocalStoreService::Answer::Decline});
  shop->OnShopButtonClicked("IAP_COIN_PACK_1", {});
  engine_.RunFor(5);
  EXPECT_EQ(state_.GetCoin(), 1500);
  // The list holds one entry per purchase, so it also proves that neither callback ran twice. The
  // extra parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ((outcomes), (std::vector<bool>{true, false}));
  EXPECT_FALSE(hub->IsLoadingPopupShown());
  // A pack the catalogue lacks does nothing.
  shop->OnShopButtonClicked("IAP_COIN_PACK_9", {});
  EXPECT_FALSE(hub->IsLoadingPopupShown());
}

}  // namespace

namespace {

TEST(ShopPopupGroupSizeAdjustmentTest, AGroupShrinksByExactlyTheHeightsOfItsHiddenChildren) {
  engine::Engine engine;
  auto* group = engine::GameObject::Create("Group");
  // The group stays inactive while it is put together, so the component becomes active only once
  // its rects and its children are all assigned.
  group->SetActive(false);
  auto* sizes = group->AddComponent<ShopPopupGroupSizeAdjustment>();
  const auto rect = [](const char* name, engine::GameObject* parent, float height) {
    engine::RectTransform& r = engine::RectOf(*engine::GameObject::Create(name, parent));
    r.SetSizeDelta({300, height});
    return &r;
  };
  sizes->selfRect = &engine::RectOf(*group);
  // The sizes agree with each other: the title's 60 and the content's 440 make 500, and the four
  // children, 100 + 110 + 120 + 110, make 440.
  sizes->selfRect->SetSizeDelta({300, 500});
  sizes->groupTitleRect = rect("Title", group, 60);
  sizes->groupContentRect = rect("Content", group, 440);
  for (float h : {100.f, 110.f, 120.f, 110.f})
    sizes->allChildInContent.emplace_back(rect("Child", &sizes->groupContentRect->gameObject(), h));
  group->SetActive(true);
  sizes->allChildInContent[1]->gameObject().SetActive(false);
  sizes->allChildInContent[2]->gameObject().SetActive(false);
  sizes->AdjustHeight();
  // Hiding the 110 and 120 children takes 230 off, leaving 210 for the content and 270 for the
  // group with its title. The width stays at 300.
  EXPECT_FLOAT_EQ(sizes->groupContentRect->sizeDelta().y, 440 - 110 - 120);
  EXPECT_FLOAT_EQ(sizes->selfRect->sizeDelta().y, 440 - 110 - 120 + 60);
  EXPECT_FLOAT_EQ(sizes->selfRect->sizeDelta().x, 300);
  // Shown again, the group grows back to its recorded size.
  sizes->allChildInContent[1]->gameObject().SetActive(true);
  sizes->allChildInContent[2]->gameObject().SetActive(true);
  sizes->AdjustHeight();
  EXPECT_FLOAT_EQ(sizes->selfRect->sizeDelta().y, 500);
}

}  // namespace
