// The analytics manager: event shapes and parameter order, the per-ad counters, the once-only
// guards, the user properties and the services' start, as the recording services receive them.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "core/save_file_format.h"
#include "services/game_analytics_manager.h"
#include "services/analytics_fixture.h"
#include "support/error_line_guard.h"

namespace {

using Names = std::vector<std::string>;

// No ad network has started: the services are not registered yet.
struct AnalyticsWithoutAdsFixture : AnalyticsFixture {
  // Cleared in the constructor body, which runs after the base class is built and before gtest
  // calls SetUp.
  AnalyticsWithoutAdsFixture() { startAds_ = false; }
};

// The block of parameters that many events share, in sending order. The tests compare names as
// ordered lists, so a swapped pair fails too.
const Names kDefaults{"level_main", "level_submain", "income", "money", "play_time", "current_map"};
// Flattens the groups in the order given, so an expected list reads like the event itself: own
// names, defaults and device in their places.
Names Join(std::initializer_list<Names> parts) {
  Names out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(AnalyticsFixture, EachShapePlacesTheDefaultsAndEndsWithTheDevice) {
  struct Case {
    const char* what;
    // A lambda for each row lets send methods with different arguments go through one loop and the
    // same two checks.
    std::function<void(GameAnalyticsManager&)> send;
    Names expected;
  };
  const Names device{"user_device_id"};
  const std::vector<Case> cases = {
      {"default first", [](auto& a) { a.SubmainMainTabTap("hair"); }, Join({kDefaults, {"maintab_id"}, device})},
      {"default last", [](auto& a) { a.LevelUpReward(1); }, Join({{"type"}, kDefaults, device})},
      {"own only", [](auto& a) { a.LevelUpReady(); }, Join({{"level_main", "current_map"}, device})},
      {"name only", [](auto& a) { a.EventSurveyShow(); }, device},
      {"one pair", [](auto& a) { a.VitalManageActive("M52"); }, Join({{"DeviceModel"}, device})},
      {"game start", [](auto& a) { a.GameStart(3, 1); }, Join({{"att", "launch_option"}, kDefaults, device})},
      {"offer before position", [](auto& a) { a.EventIAPButtonShow("main_screen", "remove_ad"); },
       Join({kDefaults, {"offer", "position"}, device})},
      {"device twice", [](auto& a) { a.EventBannerShow(SourceTypeAds::bigo_CB); },
       Join({kDefaults, {"accumulated", "user_device_id", "source_type"}, device})},
  };
  for (const auto& c : cases) {
    c.send(*analytics_);
    // Order and repeats both count: the banner row expects user_device_id twice, once before
    // source_type and once at the end.
    EXPECT_EQ(LastNames(), c.expected) << c.what;
    EXPECT_EQ(Last().Text("user_device_id"), "device-1") << c.what;
  }
}

TEST_F(AnalyticsFixture, CountedAdEventsRaiseTheirSavedCounterBeforeSending) {
  analytics_->FullAdsRequestEvent("AppLovin", "level_up");
  // The counter is raised before the event is built, so the first event already carries 1 and not
  // 0.
  EXPECT_EQ(Last().Text("accumulated"), "1");
  // The counters travel with the save file.
  std::unique_ptr<GameState> reloaded = SaveFileFormat::Read(SaveFileFormat::Write(state_));
  ASSERT_TRUE(reloaded);
  // From here the manager counts on the reloaded copy, so the 2 below can only come from a counter
  // that was written and read back. GameState is a bare pointer; reloaded keeps the object alive.
  gm_->GameState = reloaded.get();
  analytics_->FullAdsRequestEvent("AppLovin", "level_up");
  EXPECT_EQ(Last().Text("accumulated"), "2");
  EXPECT_EQ(Last().Text("ads_network"), "AppLovin");
  EXPECT_EQ(Last().Text("level"), "1");

  // No ready ad: no offer event and no count; the next one counts as the first.
  const auto before = rec_.EventNames().size();
  analytics_->VideoAdOfferEvent("income_x2", "main_gameplay");
  EXPECT_EQ(rec_.EventNames().size(), before);
  max_->MakeReady(sdk::AdFormat::Rewarded);
  analytics_->VideoAdOfferEvent("income_x2", "main_gameplay");
  EXPECT_EQ(Last().name, "videoads_offer");
  EXPECT_EQ(Last().Text("accumulated"), "1");

  analytics_->EventAppOpenAdShow(AppOpenAdPlacement::app_resume);
  analytics_->EventAppOpenAdRevenue(1200);
  EXPECT_EQ(Last().Text("accumulated"), "1");
  EXPECT_EQ(Last().Text("revenue"), "1200");

  analytics_->EventBannerRemoveAdClicked(ScreenTypeOfRemoveAdBottomPlacement::shop);
  EXPECT_EQ(Last().Text("source_type"), "max");  // no banner reported yet
  // The manager remembers the source of the last banner shown and the remove-ad click reports it,
  // so the answer changes from "max" to "bigo_CB" after this call.
  analytics_->EventBannerShow(SourceTypeAds::bigo_CB);
  analytics_->EventBannerRemoveAdClicked(ScreenTypeOfRemoveAdBottomPlacement::submain);
  EXPECT_EQ(Last().Text("source_type"), "bigo_CB");
  EXPECT_EQ(Last().Text("screen_type"), "submain");
}

TEST_F(AnalyticsFixture, ASpinResultIsTheMultiplierOfExactlyTheNextMoneyEvent) {
  // The 3 is held by the manager until a money event uses it up: the level_up event carries it,
  // and the trivia event after it has none left.
  analytics_->LuckySpin2DReward(true, 3, MoneyReceivePosition::level_up);
  EXPECT_EQ(Last().Text("reward_slot"), "3");
  EXPECT_EQ(Last().Text("spin_status"), "on");
  EXPECT_EQ(Last().Text("reward_offer"), "level_up");
  analytics_->EventMoneyReceive(MoneyReceivePosition::level_up, 500);
  EXPECT_EQ(Last().Text("multiplier"), "3");
  EXPECT_EQ(Last().Text("value"), "500");
  analytics_->EventMoneyReceive(MoneyReceivePosition::trivia, 10);
  // A missing multiplier is sent as the text "null". The parameter itself stays, so the event
  // keeps its shape, as the list below confirms.
  EXPECT_EQ(Last().Text("multiplier"), "null");
  EXPECT_EQ(LastNames(), (Names{"position", "value", "total_amount", "level_main", "level_submain", "play_time",
                                "current_map", "income", "multiplier", "user_device_id"}));
}

TEST_F(AnalyticsFixture, RewardTextsAndTheirRejection) {
  EXPECT_EQ(analytics_->GetRWAdRewardInfo(RewardAdType::MINIGAMES_MONEY_X2, RewardAdPosition::MINIGAMES),
            std::make_pair(std::string("money_punch_x2"), std::string("minigames")));
  // Besides returning the two texts, the call stores the type text here, so it is not a plain
  // query.
  EXPECT_EQ(analytics_->Watching_RW_Type, "money_punch_x2");
  EXPECT_THROW(analytics_->GetRWAdRewardInfo(RewardAdType::NONE, RewardAdPosition::SHOP), std::invalid_argument);
  // The type is valid here and only the position is not. Storing the type before checking the
  // position would replace the earlier text.
  EXPECT_THROW(analytics_->GetRWAdRewardInfo(RewardAdType::INCOME_X2, RewardAdPosition::NONE), std::invalid_argument);
  EXPECT_EQ(analytics_->Watching_RW_Type, "money_punch_x2");  // nothing stored by a rejected call
}

TEST_F(AnalyticsFixture, FirstTimeStepsGoOncePerStateAndTheFlowAlwaysGoesOn) {
  int finished = 0;
  analytics_->FTUE_Events(41, [&] { ++finished; });
  analytics_->FTUE_Events(41, [&] { ++finished; });
  // A repeated step still calls back; otherwise a flow that waits for the callback would stop
  // there.
  EXPECT_EQ(finished, 2);
  // Two calls for step 41 give one event. The list of sent steps in the state is the guard, so the
  // limit holds for each saved state and not for each run.
  EXPECT_EQ(rec_.EventNames(), (Names{"user_ftue_4"}));
  EXPECT_EQ(Last().Text("step"), "41");
  EXPECT_EQ(Last().Text("step_desc"), "Pop up level up - show");
  EXPECT_EQ(state_.CountFTUEStep_4, (std::vector<int>{41}));
  // A step with no known description is still sent, with an empty text, and the callback may be
  // left out.
  analytics_->FTUE_Events(99);
  EXPECT_EQ(Last().Text("step_desc"), "");
  EXPECT_EQ(GameAnalyticsManager::FTUEStepDescription(10), "Boss fight round 2 -  Tutorial for Health booster - Show");
  EXPECT_EQ(GameAnalyticsManager::FTUEStepDescription(32),
            "Upgrade  POWER 05 times to earn more Money and Experience -  tap");
}

TEST_F(AnalyticsFixture, TheLevelEightTapGoesOnceOnlineAndTheSixthTriviaTapBeforeItsOwn) {
  analytics_->token_levelup_tap_8 = "abc123";
  state_.Progress = 7;
  analytics_->LevelUpTap();
  state_.Progress = 8;
  // At level 8 but offline only the plain event goes out. The settings key stays 0, so the
  // one-time event is not used up and waits for a tap made online.
  engine_.network().SetReachable(false);
  analytics_->LevelUpTap();
  EXPECT_EQ(rec_.EventNames(), (Names{"levelup_tap", "levelup_tap"}));
  EXPECT_EQ(engine_.settings().GetInt("key_levelup_tap_8"), 0);
  engine_.network().SetReachable(true);
  analytics_->LevelUpTap();
  // The first online tap has used up the one-time event, so this one adds just a plain
  // "levelup_tap".
  analytics_->LevelUpTap();
  EXPECT_EQ(rec_.EventNames(), (Names{"levelup_tap", "levelup_tap", "levelup_tap", "levelup_tap_8", "levelup_tap"}));
  EXPECT_EQ(rec_.Of("adjust", "event").size(), 1u);
  EXPECT_EQ(rec_.Of("appsflyer", "event").back().name, "levelup_tap_8");

  rec_.calls.clear();
  analytics_->adjustEnable = false;  // Adjust off: the other two still get it
  // Taps 1 to 5 fill indexes 0 to 4. The sixth puts "trivia_tap_6" at index 5 and its own
  // "trivia_tap" at 6; the seventh sends the plain event again.
  for (int i = 0; i < 7; ++i) analytics_->TriviaTap();
  Names names = rec_.EventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "trivia_tap"), 7);
  EXPECT_EQ(names[5], "trivia_tap_6");
  EXPECT_EQ(names[6], "trivia_tap");
  EXPECT_TRUE(rec_.Of("adjust").empty());
  EXPECT_EQ(rec_.Of("appsflyer", "event").size(), 1u);
}

TEST_F(AnalyticsWithoutAdsFixture, PropertiesReachOnlyRegisteredServicesAndFollowEveryChange) {
  // With no service registered nothing is sent, but the value must be kept: the first property
  // pushed after registration is expected to be this 4.
  analytics_->SetProperties("full_ads_shown", "4");
  EXPECT_TRUE(rec_.Of("analytics", "user_property").empty());

  rec_.appsflyerStartThrows = true;  // one service that fails to start stops no other
  ExpectErrorLines expected{"appsflyer did not start"};
  analytics_->InitFirebaseEvent();
  // AppsFlyer throws in its start, yet Adjust must have started and the properties below must
  // still arrive.
  EXPECT_EQ(rec_.Of("adjust", "start").size(), 1u);
  EXPECT_EQ(rec_.Of("appsflyer", "observe").size(), 1u);
  Names properties;
  const auto pushed = rec_.Of("analytics", "user_property");
  for (const auto& c : pushed) properties.push_back(c.name);
  // The one set before the services existed follows at their registration, then the saved seven.
  EXPECT_EQ(pushed.at(0).Text("value"), "4");
  EXPECT_EQ(properties, (Names{"full_ads_shown", "full_ads_shown", "rw_instant_income_shown", "rw_double_money_shown", "att_approved",
                               "pre_att_shown", "customer_completed", "property_play_time"}));
  // No manager method is called here: the state's own change has to push the property. The value
  // is 1 and not 5, since the 4 set by hand never entered the state.
  state_.IncreaseFullAdsShown();
  EXPECT_EQ(rec_.Of("analytics", "user_property").back().name, "full_ads_shown");
  EXPECT_EQ(rec_.Of("analytics", "user_property").back().Text("value"), "1");
  // The push token: Adjust's device token and AppsFlyer's uninstall token.
  EXPECT_EQ(rec_.Of("adjust", "device_token").at(0).name, "push-token-1");
  EXPECT_EQ(rec_.Of("appsflyer", "uninstall_token").at(0).name, "push-token-1");
}

TEST_F(AnalyticsFixture, ImpressionsAndPurchasesNameTheirProduct) {
  analytics_->EventPurchaseCompletedNew(IAPItem::IAP_STARTER_PACK, "", IAPImpressionSource::shop,
                                        IAPImpressionPosition::none, false);
  const RecordedCall bought = Last();
  EXPECT_EQ(bought.Text("imp_source"), "shop");
  EXPECT_EQ(bought.Text("imp_popup_position"), "null");
  EXPECT_EQ(bought.Text("iap_item"), "starter_pack");
  EXPECT_EQ(bought.Text("product_id"), DefaultProductId(IAPItem::IAP_STARTER_PACK));
  // An empty transaction id goes out as "null", like the position none above, while the discount
  // below stays an empty text.
  EXPECT_EQ(bought.Text("transaction"), "null");
  EXPECT_EQ(bought.Text("free_trial"), "False");
  EXPECT_EQ(bought.Text("discount_value"), "");

  analytics_->EventIAPImpressionShow(IAPImpressionSource::icon, IAPImpressionPosition::level_up,
                                     IAPImpressionItem::noads_sub);
  // The impression item has its own enum and must be mapped to the purchase item whose product id
  // is sent, here noads_sub to the subscription.
  EXPECT_EQ(Last().Text("product_id"), DefaultProductId(IAPItem::IAP_SUBSCRIPTION));
  EXPECT_EQ(Last().Text("imp_popup_position"), "level_up");
  analytics_->EventIAPImpressionShow(IAPImpressionSource::icon, IAPImpressionPosition::none, IAPImpressionItem::none);
  // For the item, none is sent as the word "none" with an empty product id, unlike the popup
  // position, where none becomes "null".
  EXPECT_EQ(Last().Text("iap_item"), "none");
  EXPECT_EQ(Last().Text("product_id"), "");

  analytics_->EventPurchaseFailed("com.x", "t-1", PurchaseFailureReason::UserCancelled);
  EXPECT_EQ(Last().Text("reason"), "UserCancelled");
  // A number outside the enum must be rejected, not sent under an empty or invented tab name.
  EXPECT_THROW(analytics_->ShopNavigation(static_cast<ShopTabType>(9)), std::invalid_argument);
}

TEST_F(AnalyticsFixture, AdMobRevenueIsLeftOutOnlyUnderItsSwitch) {
  const AdInfo admob{"Google AdMob", "unit-1", "REWARDED", 0.02};
  analytics_->AdRevenuePaid(admob);
  EXPECT_EQ(Last().name, "ad_impression");
  EXPECT_EQ(rec_.Of("appsflyer", "ad_revenue").at(0).Text("value"), "0.02");
  ads_->admobIgnoreRevenueTracking = true;
  rec_.calls.clear();
  analytics_->AdRevenuePaid(admob);
  // No service at all may be called: the switch drops the whole report, not only AppsFlyer's
  // revenue. The list was cleared above, so any call here is a new one.
  EXPECT_TRUE(rec_.calls.empty());
}

TEST_F(AnalyticsFixture, StateGuardedEventsWaitForAState) {
  // These events read the game state, so without one they must be dropped and the null pointer
  // left alone.
  gm_->GameState = nullptr;
  analytics_->EventPopupShow("offline_earning");
  analytics_->BattlePassBossFight(2);
  EXPECT_TRUE(rec_.EventNames().empty());
  gm_->GameState = &state_;
  state_.BattlePassProgress = 5;
  analytics_->ISAdsBattlePass();
  // The reported win is one below the progress: 5 gives 4, and 2 gives 1 further down.
  EXPECT_EQ(Last().Text("battle_pass_win"), "4");
  state_.BattlePassProgress = 2;
  analytics_->ISAdsBattlePass();
  EXPECT_EQ(Last().Text("battle_pass_win"), "1");
}

}  // namespace
