// The bidding network against the mediation network's last price: who shows, what the bidding
// network is told, and the banner it may take over.
#include <gtest/gtest.h>

#include "ads/bigo_ads_manager.h"
#include "ads_fixture.h"
#include "sdk/bidding_ads_service.h"

namespace {

struct BiddingTest : AdsFixture {
  std::shared_ptr<sdk::LocalBiddingAdsService> bigo_;

  void SetUp() override {
    bigo_ = std::make_shared<sdk::LocalBiddingAdsService>();
    ads_->biddingService = bigo_;
    StartAds();
    ads_->bigoBiddingEnable = ads_->bigoBiddingInterstitialEnable = ads_->bigoBiddingBannerEnable = true;
    ads_->RemoteConfigUpdate(true);  // creates the bidding adapter
    Seconds(0.2);
    ASSERT_TRUE(BigoAdsManager::BIGOInitFinished);
  }
  void MaxLoadsAt(double price) {
    max_->revenue = price;
    max_->Load(sdk::AdFormat::Interstitial, "unit");
  }
};

TEST_F(BiddingTest, TheHigherBidShowsAndTheBiddingNetworkHearsWhy) {
  sdk::LocalAdScript::Current().biddingPrice = 3.0;  // 0.003 per impression
  MaxLoadsAt(0.0025);
  // No bidding ad yet: the mediation network shows, and one is requested.
  EXPECT_EQ(ads_->ChooseNetworkName(AdsType::interstitiaAd), "max");
  Seconds(1.2);
  ASSERT_EQ(bigo_->notices().size(), 1u);  // its late comparison is told, but decided nothing
  struct Case {
    double maxPrice;
    const char* shows;
    bool won;
    int reason;
  } cases[] = {{0.0025, "bigo", true, 0}, {0.003, "max", false, BigoAdsManager::kLossBelowHighest}};
  for (const Case& c : cases) {
    MaxLoadsAt(c.maxPrice);
    EXPECT_EQ(ads_->ChooseNetworkName(AdsType::interstitiaAd), c.shows) << c.maxPrice;
    const sdk::BiddingAd::Notice& n = bigo_->notices().back();
    EXPECT_EQ(n.won, c.won) << c.maxPrice;
    EXPECT_DOUBLE_EQ(n.price, c.maxPrice);
    EXPECT_EQ(n.bidder, "FakeNetwork");
    EXPECT_EQ(n.reason, c.reason);
  }
  // An expired ad cannot win and tells nothing.
  sdk::LocalAdScript::Current().expireSeconds = 1;
  Seconds(2);
  const std::size_t told = bigo_->notices().size();
  MaxLoadsAt(0.0001);
  EXPECT_EQ(ads_->ChooseNetworkName(AdsType::interstitiaAd), "max");
  EXPECT_EQ(bigo_->notices().size(), told);
}

TEST_F(BiddingTest, ABannerIsShownOnlyWhenWantedAndAHiddenOneIsReplacedByAFreshLoad) {
  sdk::LocalAdScript::Current().biddingPrice = 50.0;  // beats the mediation banner
  FinishBeginningTutorial();
  Seconds(1.2);  // the bidding banner requested at its start has loaded
  EXPECT_FALSE(bigo_->bannerOnScreen());
  // The mediation banner loads while no banner is wanted: nothing is handed over.
  ads_->Max()->HideBanner();
  max_->Load(sdk::AdFormat::Banner, "unit");
  EXPECT_FALSE(bigo_->bannerOnScreen());
  ads_->ShowBanner();
  EXPECT_TRUE(bigo_->bannerOnScreen());
  EXPECT_TRUE(ads_->BannerFooterOpen());
  ads_->HideBanner();
  EXPECT_FALSE(bigo_->bannerOnScreen());
  EXPECT_FALSE(ads_->BannerFooterOpen());
  Seconds(1.2);
  ads_->ShowBanner();
  EXPECT_TRUE(bigo_->bannerOnScreen());
  // An owned ad-removing product hides it for good.
  state_.IsGoldMembershipSubscriptionPurchased = true;
  ads_->ShowBanner();
  EXPECT_FALSE(bigo_->bannerOnScreen());
  EXPECT_FALSE(ads_->BannerFooterOpen());
}

}  // namespace
