// Interstitials and the load queue: the show's every path ends in `finished`, the pauses, one
// load at a time with nothing that can jam it, and the retry back-off.
#include <gtest/gtest.h>

#include "ads/max_ads.h"
#include "ads_fixture.h"

namespace {

using sdk::AdFormat;
using sdk::AdShowOutcome;

using InterstitialTest = AdsFixture;

TEST_F(InterstitialTest, EveryShowEndsInFinishedOnceAndLeavesTheGameUnmuted) {
  StartAds();
  struct Case {
    const char* what;
    bool ready;
    AdShowOutcome outcome;
    bool removeAds;
    int adsShown;  // handed to a network
  } cases[] = {
      {"watched", true, AdShowOutcome::Complete, false, 1},
      {"closed early", true, AdShowOutcome::Skip, false, 1},
      {"display failed", true, AdShowOutcome::Fail, false, 1},
      {"not ready any more at the show", false, AdShowOutcome::Complete, false, 1},
      {"ads removed", true, AdShowOutcome::Complete, true, 0},
  };
  for (const Case& c : cases) {
    state_.IsGoldMembershipSubscriptionPurchased = c.removeAds;
    if (c.ready) max_->MakeReady(AdFormat::Interstitial);
    max_->outcome = c.outcome;
    const int counted = ads_->numberOfAdsShowed;
    int finished = 0;
    ads_->ShowInterstitial([&finished] { ++finished; });
    EXPECT_EQ(finished, 1) << c.what;
    EXPECT_FALSE(ads_->isAdShowing) << c.what;
    EXPECT_EQ(ads_->numberOfAdsShowed - counted, c.adsShown) << c.what;
    EXPECT_FLOAT_EQ(ads_->ISRemaining_New, ads_->_ISCountdown_new) << c.what;
  }
}

TEST_F(InterstitialTest, TheFirstPauseIsTheBuiltInOneAndAConfiguredPauseAppliesFromTheNextRearm) {
  StartAds();
  ads_->_ISCountdown_new = 10;  // as the configuration, read after the start, sets it
  max_->MakeReady(AdFormat::Interstitial);
  ads_->ISRWRemaining_New = 0;
  Seconds(25);
  EXPECT_FALSE(ads_->AllowISToShow());
  Seconds(6);
  EXPECT_TRUE(ads_->AllowISToShow());
  max_->outcome = AdShowOutcome::Complete;
  ads_->ShowInterstitial(nullptr);
  max_->MakeReady(AdFormat::Interstitial);
  Seconds(9);
  EXPECT_FALSE(ads_->AllowISToShow());
  Seconds(1.5);
  EXPECT_TRUE(ads_->AllowISToShow());
  // A rewarded request starts the pause after a rewarded ad, shown or not.
  ads_->ShowRewardedVideo(nullptr, nullptr);
  EXPECT_FALSE(ads_->AllowISToShow());
}

TEST_F(InterstitialTest, TriggerPointsMatchTheirExactName) {
  ads_->TriggerIsAdsRevampPoints = {{"trivia", true, 10}, {"Idle", true, 0}};
  EXPECT_TRUE(ads_->CheckTriggerISAds("trivia").has_value());
  EXPECT_EQ(ads_->CheckTriggerISAds("trivia")->levelActive, 10);
  EXPECT_FALSE(ads_->CheckTriggerISAds("idle").has_value());
}

using LoadQueueTest = AdsFixture;

TEST_F(LoadQueueTest, OneEntryPerFormatAndOneLoadAtATime) {
  max_->fill = true;
  StartAds();
  ads_->AddQueueLoadCachedAds(0, AdsType::rewardedAd);
  ads_->AddQueueLoadCachedAds(0, AdsType::rewardedAd);
  Seconds(0.1);
  EXPECT_EQ(ads_->cachedAdsQueue().size(), 1u);
  Seconds(1.2);
  EXPECT_EQ(max_->loads[AdFormat::Rewarded], 1);
  EXPECT_TRUE(ads_->IsRewardedReady());
  // A format already loaded queues nothing.
  ads_->AddQueueLoadCachedAds(0, AdsType::rewardedAd);
  Seconds(0.1);
  EXPECT_TRUE(ads_->cachedAdsQueue().empty());
}

TEST_F(LoadQueueTest, AnEntryThatStartsNoLoadOrNeverHearsBackDoesNotHoldTheQueue) {
  StartAds();
  ads_->loadTimeoutSeconds = 5;
  max_->answerLoads = false;
  ads_->AddQueueLoadCachedAds(0, AdsType::interstitiaAd);
  ads_->AddQueueLoadCachedAds(0, AdsType::rewardedAd);
  Seconds(3);
  EXPECT_EQ(max_->loads[AdFormat::Interstitial], 1);
  EXPECT_EQ(max_->loads[AdFormat::Rewarded], 0);  // one load at a time
  Seconds(4);                                      // past the load's time-out
  EXPECT_EQ(max_->loads[AdFormat::Rewarded], 1);
  // An entry whose format is ready when it is taken starts nothing and holds nothing.
  Seconds(6);
  max_->answerLoads = true;
  ads_->AddQueueLoadCachedAds(0, AdsType::interstitiaAd);
  ads_->AddQueueLoadCachedAds(0, AdsType::rewardedAd);
  Seconds(0.05);
  max_->MakeReady(AdFormat::Interstitial);
  Seconds(2.1);
  EXPECT_EQ(max_->loads[AdFormat::Interstitial], 1);
  EXPECT_EQ(max_->loads[AdFormat::Rewarded], 2);
}

TEST_F(LoadQueueTest, FailedLoadsRetryAfterTwoToTheAttemptSecondsUpToSixtyFour) {
  max_->fill = false;
  StartAds();
  auto* max = dynamic_cast<MAXAds*>(ads_->Max());
  ASSERT_NE(max, nullptr);
  ads_->AddQueueLoadCachedAds(0, AdsType::interstitiaAd);
  Seconds(400);
  const std::vector<double>& at = max_->loadTimes[AdFormat::Interstitial];
  ASSERT_GE(at.size(), 9u);
  // Each retry waits 2^attempt s (at most 64) and then the next queue step, within a second.
  for (std::size_t attempt = 1; attempt + 1 < 9; ++attempt) {
    const double delay = 1 << std::min<std::size_t>(6, attempt);
    EXPECT_GE(at[attempt] - at[attempt - 1], delay) << "attempt " << attempt;
    EXPECT_LE(at[attempt] - at[attempt - 1], delay + 1.05) << "attempt " << attempt;
  }
  // A successful load resets the back-off; the rewarded counter never moved.
  max_->fill = true;
  Seconds(70);
  EXPECT_EQ(max->interstitialRetryAttempt(), 0);
  EXPECT_EQ(max->rewardedRetryAttempt(), 0);
}

TEST_F(LoadQueueTest, AFailedLoadNeverEndsTheShowingStateOfAnAdOnScreen) {
  StartAds();
  max_->MakeReady(AdFormat::Rewarded);
  max_->outcome = AdShowOutcome::Never;
  ads_->ShowRewardedVideo(nullptr, nullptr);
  ASSERT_TRUE(ads_->isAdShowing);
  max_->FailLoad(AdFormat::Interstitial);
  EXPECT_TRUE(ads_->isAdShowing);
}

}  // namespace
