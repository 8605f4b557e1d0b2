// The ad policy's remote keys: what a document changes, what an offline start restores from the
// device cache, and that a broken value keeps its default.
#include <gtest/gtest.h>

#include "ads/bigo_ads_manager.h"
#include "ads_fixture.h"
#include "core/game_config_manager.h"
#include "support/fake_remote_config_service.h"

namespace {

struct AdsConfigTest : AdsFixture {
  // Fetches `values` through the configuration facade and hands them to the policy online.
  void ApplyOnline(std::map<std::string, std::string> values) {
    FetchRemoteConfig(std::move(values));
    if (HasFatalFailure()) return;
    ads_->RemoteConfigUpdate(true);
  }
};

TEST_F(AdsConfigTest, OnlineValuesApplyAndTheTenCachedOnesComeBackOnAnOfflineStart) {
  StartAds();
  ApplyOnline({
      {"config_ads", R"({"money_time": 120, "show_interval": 7.5, "isEnableFirstISAds": true})"},
      {"config_is_ads_new",
       R"({"isCountdown": 12, "isRWCountdown": 40, "triggerPoints": [{"key": "trivia", "enable": true, "levelActive": 10}]})"},
      {"config_default_multiplier", R"({"levelup": 7, "trivia": 3})"},
      {"config_cat_offer", R"({"LevelEnable": 4, "CatActivitySecond": 12.5, "EnableCatOffer": false})"},
      {"config_gold_membership_subscription", R"({"LevelShowPopupNotice": "10,20, 30,,", "InstantMoneyRewardMinute": 90})"},
      {"config_ads_subscription", R"({"MainButtonDescription": "[0] days free"})"},
  });
  EXPECT_EQ(ads_->_RWRandomOfferFactor, 120);
  EXPECT_FLOAT_EQ(ads_->RWRandomShowIntervalCountDown, 7.5f);
  EXPECT_TRUE(ads_->IsEnableFirstIsAds);
  EXPECT_FLOAT_EQ(ads_->_ISCountdown_new, 12);
  ASSERT_EQ(ads_->TriggerIsAdsRevampPoints.size(), 1u);
  EXPECT_EQ(ads_->TriggerIsAdsRevampPoints[0].levelActive, 10);
  EXPECT_EQ(ads_->levelUpDefaultMultiplier, 7);
  EXPECT_FALSE(ads_->enableCatOffer);
  EXPECT_EQ(ads_->LevelShowGoldMembershipNoticePopups, (std::vector<std::string>{"10", "20", "30", "", ""}));
  EXPECT_EQ(ads_->FetchGoldMemberShipIAPTimeMoneyReward().first, 1);
  EXPECT_EQ(ads_->mainButtonDescription, "[0] days free");

  // The next start is offline: a fresh policy reads the ten cached values and nothing else.
  engine::Destroy(&ads_->gameObject());
  engine_.RunFrames(1);
  ads_ = engine::GameObject::Create("ads2")->AddComponent<GameAdsManager>();
  StartAds();
  ads_->RemoteConfigUpdate(false);
  EXPECT_EQ(ads_->_RWRandomOfferFactor, 120);
  EXPECT_EQ(ads_->levelUpDefaultMultiplier, 7);
  EXPECT_EQ(ads_->triviaDefaultMultiplier, 3);
  EXPECT_EQ(ads_->levelEnableCat, 4);
  EXPECT_FLOAT_EQ(ads_->catActivityTimeSecond, 12.5f);
  EXPECT_FLOAT_EQ(ads_->RWRandomShowIntervalCountDown, 10);  // not cached
  EXPECT_TRUE(ads_->TriggerIsAdsRevampPoints.empty());
  EXPECT_TRUE(ads_->enableCatOffer);
  EXPECT_EQ(ads_->LevelShowGoldMembershipNoticePopups.size(), 9u);  // 6 to 30 in steps of 3
}

TEST_F(AdsConfigTest, BrokenValuesKeepTheirDefaultsAndTheRestStillApplies) {
  StartAds();
  ads_->useNewAdsIntroPopupDisplayLogic = true;
  ApplyOnline({
      {"config_ads", R"({"money_time": "lots", "autoTapTarget": 5})"},
      {"config_is_ads_new", R"({"isCountdown": 15, "triggerPoints": {"key": "trivia"})"},  // not JSON
      {"config_default_multiplier", R"({"levelup": 2.5, "minigame": 4})"},
      {"config_ads_subscription", R"({"EnableSubscription": true})"},
  });
  EXPECT_EQ(ads_->_RWRandomOfferFactor, 90);
  EXPECT_EQ(ads_->RWAutoTapTarget, 5);
  EXPECT_FLOAT_EQ(ads_->_ISCountdown_new, 30);
  EXPECT_TRUE(ads_->TriggerIsAdsRevampPoints.empty());
  EXPECT_EQ(ads_->levelUpDefaultMultiplier, 5);
  EXPECT_EQ(ads_->minigameUpDefaultMultiplier, 4);
  EXPECT_TRUE(ads_->enableSubscription);
  EXPECT_FALSE(ads_->useNewAdsIntroPopupDisplayLogic);  // absent: off
}

TEST_F(AdsConfigTest, TheBiddingNetworkStartsWithItsIdUnquotedAndIsBuiltOncePerKeys) {
  StartAds(/*overFake=*/false);
  const std::map<std::string, std::string> config = {
      {"config_bigo_bidding",
       R"({"BigoBiddingEnable": true, "BigoBiddingEnable_IS": true, "App_ID_Android": "10182906", "IS_ID_Android": "slot-is"})"}};
  ApplyOnline(config);
  EXPECT_EQ(ads_->bigoAppKey_Android, "10182906");
  IGameAds* bigo = ads_->Bigo();
  ASSERT_NE(bigo, nullptr);
  Seconds(0.5);
  EXPECT_TRUE(BigoAdsManager::BIGOInitFinished);
  ads_->RemoteConfigUpdate(true);  // the same keys again: the same adapter
  EXPECT_EQ(ads_->Bigo(), bigo);
  // An empty trigger list is looked up without touching the rest of the configuration.
  ads_->levelUpDefaultMultiplier = 9;
  EXPECT_FALSE(ads_->CheckingTriggerIsAdsRevampPoints("trivia").has_value());
  EXPECT_EQ(ads_->levelUpDefaultMultiplier, 9);
  EXPECT_EQ(ads_->Bigo(), bigo);
}

}  // namespace
