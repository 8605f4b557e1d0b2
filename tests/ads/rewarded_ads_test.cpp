// Rewarded ads through the policy: every outcome calls back exactly what it should, once; free
// rewards; the gate; and an ad that never reports ends after the bound.
#include <gtest/gtest.h>

#include "ads/max_ads.h"
#include "ads/ump_consent_manager.h"
#include "ads_fixture.h"
#include "core/data_helper.h"
#include "services/game_analytics_manager.h"
#include "ui/offer_type.h"

namespace {

using sdk::AdFormat;
using sdk::AdShowOutcome;

// Counts the two callbacks separately, so a test can tell a payout from a failure and notice a
// double call. The lambdas capture the fixture, and the tests reset the counters themselves when
// they loop over cases.
struct RewardedAdsTest : AdsFixture {
  int finished = 0, failed = 0;
  void Request() {
    ads_->ShowRewardedVideo([this] { ++finished; }, [this] { ++failed; });
  }
};

TEST_F(RewardedAdsTest, EachOutcomePaysOrFailsOnceAndEndsTheShowingState) {
  StartAds();
  // An ad closed early counts as failed, just like one that could not be displayed; a completed
  // one pays.
  struct Case {
    AdShowOutcome outcome;
    int finished, failed;
  } cases[] = {{AdShowOutcome::Complete, 1, 0}, {AdShowOutcome::Skip, 0, 1}, {AdShowOutcome::Fail, 0, 1}};
  for (const Case& c : cases) {
    finished = failed = 0;
    max_->MakeReady(AdFormat::Rewarded);
    max_->outcome = c.outcome;
    // The counter keeps growing across cases, so the check compares against its value before the
    // request.
    const int shown = ads_->numberOfAdsShowed;
    Request();
    EXPECT_EQ(finished, c.finished) << sdk::ToString(c.outcome);
    EXPECT_EQ(failed, c.failed) << sdk::ToString(c.outcome);
    EXPECT_FALSE(ads_->isAdShowing) << sdk::ToString(c.outcome);
    EXPECT_EQ(ads_->numberOfAdsShowed, shown + 1);
  }
}

// With a bound of 5 s, the ad still counts as showing after 4 s and is given up by 6 s, which
// calls the failure callback once. The reward that arrives afterwards must call neither callback
// again, or one request would both fail and pay.
TEST_F(RewardedAdsTest, AnAdThatNeverReportsIsGivenUpAfterTheBoundAndALateCloseStillPaysNothing) {
  StartAds();
  ads_->adShowingBoundSeconds = 5;
  max_->MakeReady(AdFormat::Rewarded);
  max_->outcome = AdShowOutcome::Never;
  Request();
  EXPECT_TRUE(ads_->isAdShowing);
  Seconds(4);
  EXPECT_TRUE(ads_->isAdShowing);
  EXPECT_EQ(failed, 0);
  Seconds(2);
  EXPECT_FALSE(ads_->isAdShowing);
  EXPECT_EQ(failed, 1);
  max_->FinishShow(/*rewarded=*/true);  // the network wakes up at last
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(failed, 1);
}

TEST_F(RewardedAdsTest, AnEarlierAdsActionsNeverRunForALaterAd) {
  StartAds();
  // A feature's ad closed early, then an ad that is watched: only the second one's reward runs.
  max_->MakeReady(AdFormat::Rewarded);
  max_->outcome = AdShowOutcome::Skip;
  Request();
  ASSERT_EQ(failed, 1);
  max_->MakeReady(AdFormat::Rewarded);
  max_->outcome = AdShowOutcome::Complete;
  int second = 0;
  // A null failure callback is accepted here, and the first request's callbacks must stay silent
  // although this ad completes.
  ads_->ShowRewardedVideo([&second] { ++second; }, nullptr);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(failed, 1);
  // An offer's ad closed early leaves nothing for the next feature's ad to pay.
  max_->MakeReady(AdFormat::Rewarded);
  max_->outcome = AdShowOutcome::Skip;
  ads_->ShowRewardedVideo("random", 100, nullptr, nullptr);
  // The balance is read after the skipped offer, so a leftover grant of 100 paid by the next ad
  // would show up as a difference.
  const double money = state_.GetMoney();
  max_->MakeReady(AdFormat::Rewarded);
  max_->outcome = AdShowOutcome::Complete;
  Request();
  EXPECT_EQ(finished, 1);
  EXPECT_DOUBLE_EQ(state_.GetMoney(), money);
}

TEST_F(RewardedAdsTest, NotReadyAtTheShowCallsWatchFailedWithoutMutingTheGame) {
  StartAds();
  max_->MakeReady(AdFormat::Rewarded);
  auto* max = dynamic_cast<MAXAds*>(ads_->Max());
  ASSERT_NE(max, nullptr);
  // The failed load takes back the readiness set above, so the show finds no ad to display.
  max_->FailLoad(AdFormat::Rewarded);
  // Called on the network adapter itself rather than through the policy, to exercise the adapter's
  // own not-ready path.
  max->ShowRewardedVideo([this] { ++finished; }, [this] { ++failed; });
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(ads_->isAdShowing);
}

// Gold membership is checked ahead of tickets: the member is rewarded with 5 tickets still in hand
// and no change to the free count. Without membership, an active ticket is spent and counted
// instead of showing an ad; with tickets inactive, the ad plays and the ticket stays.
TEST_F(RewardedAdsTest, FreeRewardsForMembersAndTicketHolders) {
  StartAds();
  struct Case {
    const char* what;
    bool gold;
    bool ticketsActive;
    int tickets;
    int ticketsAfter;
    int freeCountAdded;
    int adsShown;
  } cases[] = {
      {"gold member keeps the tickets", true, true, 5, 5, 0, 0},
      {"a ticket replaces the ad", false, true, 1, 0, 1, 0},
      {"tickets switched off: an ad", false, false, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    state_.IsGoldMembershipSubscriptionPurchased = c.gold;
    ads_->activeAdFreeTicket = c.ticketsActive;
    // AddAdFreeTicket takes a difference, so target minus current sets an exact count whatever the
    // previous case left: going from 5 to 1 adds -4.
    state_.AddAdFreeTicket(c.tickets - state_.GetAdFreeTicket());
    max_->MakeReady(AdFormat::Rewarded);
    max_->outcome = AdShowOutcome::Complete;
    const int freeCount = state_.countRWAdsFreeForRemoveAds;
    const int shows = max_->shows[AdFormat::Rewarded];
    const int counted = ads_->numberOfAdsShowed;
    finished = 0;
    Request();
    EXPECT_EQ(finished, 1) << c.what;
    EXPECT_EQ(state_.GetAdFreeTicket(), c.ticketsAfter) << c.what;
    EXPECT_EQ(state_.countRWAdsFreeForRemoveAds - freeCount, c.freeCountAdded) << c.what;
    EXPECT_EQ(max_->shows[AdFormat::Rewarded] - shows, c.adsShown) << c.what;
    EXPECT_EQ(ads_->numberOfAdsShowed - counted, c.adsShown) << c.what;
  }
}

TEST_F(RewardedAdsTest, AClosedGateShowsNothingCallsNothingAndStillRestartsTheInterstitialPause) {
  StartAds();
  engine::GameObject::Create("consent")->AddComponent<UMPConsentManager>()->isRequestingConsent = true;
  max_->MakeReady(AdFormat::Rewarded);
  // Zeroed first, so that the full pause seen after the request can only come from a restart.
  ads_->ISRWRemaining_New = 0;
  Request();
  // Neither callback runs while consent is being requested, so a caller must not wait for one of
  // them to continue.
  EXPECT_EQ(finished + failed, 0);
  EXPECT_EQ(max_->shows[AdFormat::Rewarded], 0);
  EXPECT_FLOAT_EQ(ads_->ISRWRemaining_New, ads_->_ISRWCountdown_new);
  EXPECT_FALSE(ads_->IsRewardedReady());
}

// Two claims of 120 s stack to 240 s in x2Remaining, while X2 stays at the 120 s of a single
// claim.
TEST_F(RewardedAdsTest, OfferGrantsAddUpAndTheInstantMoneyOfferComesBackAfterItsInterval) {
  StartAds();
  ads_->OfferClaimed(OFFER_TYPE::x2, 120);
  ads_->OfferClaimed(OFFER_TYPE::x2, 120);
  EXPECT_FLOAT_EQ(ads_->x2Remaining, 240);
  EXPECT_FLOAT_EQ(ads_->X2, 120);
  EXPECT_TRUE(ads_->IsX2());
  // Claimed at t = 0 with a 10 s interval: due again after 10 s of frames online.
  FinishBeginningTutorial();
  ads_->RWRandomShowIntervalCountDown = 10;
  ads_->SetRWRandomShow(false);
  // Delivers the reward directly, without an ad, which starts the 10 s interval: the offer is
  // still hidden at 9.5 s and due at 10.5 s.
  ads_->RewardedVideoAdRewarded("random", 50);
  Seconds(9.5);
  EXPECT_FALSE(ads_->RWRandomShouldActive());
  Seconds(1);
  EXPECT_TRUE(ads_->RWRandomShouldActive());
}

TEST(ShopAdsCooldown, RemainingSecondsDropTheFractionAndAnUnknownTimeIsNotAnElapsedCooldown) {
  engine::Engine e;
  GameState state;
  state.Init("1.0.0");
  engine::GameObject* entry = engine::GameObject::Create("gm");
  // Deactivated before the component is added, so that the manager serves as a holder for the
  // state without running its start-up.
  entry->SetActive(false);
  GameManager* gm = entry->AddComponent<GameManager>();
  gm->GameState = &state;
  GameManager::SetInstance(gm);
  const DateTime now = DateTime::Now();
  struct Case {
    double startedAgo;
    int remaining;
    bool cooling;
  } cases[] = {{100.7, 200, true}, {300, 0, false}, {-10, 310, false}};
  for (const Case& c : cases) {
    state.LastStartAdsTimerCoinPack = now.AddSeconds(-c.startedAgo);
    // Starts at a value no case expects, so a call that leaves the output unwritten is noticed.
    int remaining = -1;
    EXPECT_EQ(GameAdsManager::ShouldStartAdsCountDown(now, ShopPopupItemType::COIN_PACK, 300, remaining), c.cooling)
        << c.startedAgo;
    EXPECT_EQ(remaining, c.remaining) << c.startedAgo;
  }
  // Network time unknown: the device clock stands in, so the button keeps cooling down.
  state.LastStartAdsTimerCoinPack = DateTime::Now().AddSeconds(-10);
  int remaining = 0;
  EXPECT_TRUE(GameAdsManager::ShouldStartAdsCountDown(DateTime::MinValue(), ShopPopupItemType::COIN_PACK, 300, remaining));
  // 300 - 10 = 290; a delay of under a second between the two clock readings would vanish with the
  // dropped fraction.
  EXPECT_EQ(remaining, 290);
  // Cleared while the engine is still alive, so the static instance does not outlast the manager
  // it points to.
  GameManager::SetInstance(nullptr);
}

// Amounts gather in the cache until they reach 0.01: 0.004 and 0.008 are kept, then 0.012 is
// reported and the stored sum returns to zero. A single 0.02 passes the limit at once and leaves
// nothing behind. The -1 default tells a missing key from a stored zero.
TEST(DailyAdRevenue, ReportsFromOneCentAndStartsAgainFromZero) {
  engine::Engine e;
  MAXAds::AccumulateDailyRevenue(0.004);
  EXPECT_NEAR(DataHelper::GetFloat(MAXAds::kTroasCacheKey, -1), 0.004, 1e-6);
  MAXAds::AccumulateDailyRevenue(0.004);
  EXPECT_NEAR(DataHelper::GetFloat(MAXAds::kTroasCacheKey, -1), 0.008, 1e-6);
  MAXAds::AccumulateDailyRevenue(0.004);
  EXPECT_FLOAT_EQ(DataHelper::GetFloat(MAXAds::kTroasCacheKey, -1), 0);
  MAXAds::AccumulateDailyRevenue(0.02);
  EXPECT_FLOAT_EQ(DataHelper::GetFloat(MAXAds::kTroasCacheKey, -1), 0);
}

}  // namespace

namespace {

TEST_F(RewardedAdsTest, TheAdsEventsAndTheDailyRevenueReachAnalytics) {
  auto* analytics = engine::GameObject::Create("analytics")->AddComponent<GameAnalyticsManager>();
  // Above the one-cent limit, so the rewarded ad and the interstitial each trigger their own
  // revenue report, two in total.
  max_->revenue = 0.02;
  StartAds();
  max_->MakeReady(AdFormat::Rewarded);
  Request();
  max_->MakeReady(AdFormat::Interstitial);
  ads_->ShowInterstitial(nullptr);
  ads_->activeAdFreeTicket = true;
  state_.AddAdFreeTicket(1 - state_.GetAdFreeTicket());
  // This request spends the ticket instead of showing an ad, so it adds neither a finished video
  // nor revenue to the counts below.
  Request();
  engine_.RunFrames(2);  // the revenue is added up a frame later
  EXPECT_EQ(analytics->CountOf("videoads_finish"), 1);
  EXPECT_EQ(analytics->CountOf("fullads_show_success"), 1);
  EXPECT_EQ(analytics->CountOf("ad_ticket_spend"), 1);
  EXPECT_EQ(analytics->CountOf("Daily_Ads_Revenue"), 2);
}

}  // namespace
