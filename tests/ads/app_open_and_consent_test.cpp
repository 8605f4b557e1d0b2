// The app-open ad's configuration and the consent gate's flow, on their own engine.
#include <gtest/gtest.h>

#include "ads/app_open_ad_manager.h"
#include "ads/ump_consent_manager.h"
#include "ads_fixture.h"
#include "core/game_config_manager.h"
#include "support/fake_remote_config_service.h"

namespace {

struct AppOpenConfigTest : AdsFixture {
  AppOpenAdManager* appOpen = engine::GameObject::Create("appOpen")->AddComponent<AppOpenAdManager>();

  void ApplyOnline(const std::string& value) {
    FetchRemoteConfig({{"config_app_open_ad", value}});
    if (HasFatalFailure()) return;
    appOpen->RemoteConfigUpdate(true);
  }
};

TEST_F(AppOpenConfigTest, UnitIdsComeAsTextFromStringOrNumberAndAnOfflineStartUsesTheCache) {
  for (const char* id : {R"("123456")", "123456"}) {
    SCOPED_TRACE(id);
    ApplyOnline(std::string(R"({"Enable": false, "MaxAdsPerDay": 2, "IntervalAdSecond": 15.5, "Placement_ID_Android": )") +
                id + "}");
    EXPECT_EQ(appOpen->AppOpenID, "123456");
    EXPECT_FALSE(appOpen->enable);
    EXPECT_EQ(appOpen->maxAdPerDay, 2);
  }
  // Absent and broken keys keep what they had.
  ApplyOnline(R"({"MaxAdsPerDay": "many"})");
  EXPECT_EQ(appOpen->maxAdPerDay, 2);
  EXPECT_EQ(appOpen->AppOpenID, "123456");
  appOpen->maxAdPerDay = 9;
  appOpen->enable = true;
  appOpen->AppOpenID.clear();
  appOpen->RemoteConfigUpdate(false);
  EXPECT_EQ(appOpen->maxAdPerDay, 2);
  EXPECT_FALSE(appOpen->enable);
  EXPECT_FLOAT_EQ(appOpen->intervalAdSecond, 15.5f);
  EXPECT_EQ(appOpen->AppOpenID, "123456");
}

TEST_F(AppOpenConfigTest, AnAdIsNotShownOnceItsLifetimeHasPassedNorOverAnotherFullScreenAd) {
  FinishBeginningTutorial();
  state_.TotalPlayedTime = 1000;
  state_.NextTimeAvailableForShowAppOpenAd = DateTime::MinValue();
  bool loaded = false;
  appOpen->LoadAppOpenAd([&] { loaded = true; });
  Seconds(2);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(appOpen->IsAdAvailable());
  ads_->isAdShowing = true;
  appOpen->ShowAdIfAvailable(AppOpenAdPlacement::app_resume);
  EXPECT_FALSE(appOpen->IsShowingAppOpenAd());
  ads_->isAdShowing = false;
  engine_.clock().Advance(4 * 3600 + 1);
  EXPECT_FALSE(appOpen->IsAdAvailable());
  appOpen->ShowAdIfAvailable(AppOpenAdPlacement::app_resume);
  Seconds(0.1);
  EXPECT_FALSE(appOpen->IsShowingAppOpenAd());
}

// The platform's answers, held until the test lets them out.
struct HeldConsent : sdk::ConsentService {
  sdk::ConsentChoice stored = sdk::ConsentChoice::None;
  std::function<void(const std::string&)> update, form;
  int resets = 0;
  void RequestConsentInfoUpdate(const sdk::ConsentRequest&, std::function<void(const std::string&)> done) override {
    update = std::move(done);
  }
  bool CanRequestAds() const override { return stored != sdk::ConsentChoice::None; }
  void LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> dismissed) override {
    form = std::move(dismissed);
  }
  bool IsConsentFormAvailable() const override { return true; }
  void Reset() override {
    ++resets;
    stored = sdk::ConsentChoice::None;
  }
  sdk::ConsentChoice StoredChoice() const override { return stored; }
};

TEST(ConsentFlowTest, TheGateWaitsForTheFormOnlyWhenNoChoiceIsStoredAndEveryEndOpensIt) {
  engine::Engine engine;
  HeldConsent platform;
  auto* consent = engine::GameObject::Create("consent")->AddComponent<UMPConsentManager>();
  consent->service = &platform;
  engine.RunFrames(1);  // its own request at start, superseded below

  // No stored choice: closed until the form is dismissed, with or without an error.
  for (const char* formError : {"", "form broke"}) {
    consent->InitRequest();
    EXPECT_FALSE(consent->AvailableToLoadAds());
    platform.update("");
    EXPECT_FALSE(consent->AvailableToLoadAds());
    platform.form(formError);
    EXPECT_TRUE(consent->AvailableToLoadAds()) << formError;
  }
  // An update error ends the flow too.
  consent->InitRequest();
  platform.update("offline");
  EXPECT_TRUE(consent->AvailableToLoadAds());

  // A stored choice opens the gate before the update answers; a stale answer changes nothing.
  platform.stored = sdk::ConsentChoice::Declined;
  consent->InitRequest();
  EXPECT_TRUE(consent->AvailableToLoadAds());
  auto stale = platform.update;

  // A reset asks again; an answer that never comes is given up after the bound.
  consent->ResetConsent();
  EXPECT_EQ(platform.stored, sdk::ConsentChoice::None);
  consent->InitRequest(3);
  stale("");
  EXPECT_FALSE(consent->AvailableToLoadAds());
  engine.RunFor(2);
  EXPECT_FALSE(consent->AvailableToLoadAds());
  engine.RunFor(1.5);
  EXPECT_TRUE(consent->AvailableToLoadAds());
}

}  // namespace
