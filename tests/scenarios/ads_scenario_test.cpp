// Ads as a player meets them, through the driver: the level-up popup's watch-ad button with every
// outcome of the ad, interstitials at the room's points over several level-ups, the banner, and
// the ad keys of a remote configuration with the device cache on the next offline start.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "sdk/local_ad_slot.h"
#include "room/cutscene_manager.h"
#include "room/level_up_fixture.h"
#include "sdk/mediation_ads_service.h"
#include "ui/level_up_popup_menu.h"

namespace {

struct AdsScenario : LevelUpFixture {
  std::string remoteConfig;  // a remote-configuration file; empty: none
  bool offline = false;

  void SetUp() override { ScenarioTest::SetUp(); }
  cavolta::DriverOptions AdsOptions() const {
    cavolta::DriverOptions o = ScenarioTest::Options();
    o.offline = offline;
    o.remoteConfigFile = remoteConfig;
    return o;
  }
  void BootWith() {
    if (driver_) driver_->Quit();
    driver_ = std::make_unique<cavolta::Driver>(AdsOptions(), out, err);
    Start(*driver_);
    if (HasFatalFailure()) return;
    Run("wait 8");
    ASSERT_NE(Room(), nullptr);
    ASSERT_TRUE(Room()->IsRoomSceneLoaded());
  }
  static GameAdsManager* Ads() { return GameAdsManager::Instance(); }
  std::string AdsText() {
    out.str("");
    Run("ads");
    return out.str();
  }
  // The level-up popup is up with its buttons usable.
  LevelUpPopupMenu* OpenLevelUpPopup() {
    FillBar();
    Run("frames 2");
    Run("click BtnLevelUp");
    for (int i = 0; i < 60; ++i) {
      LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>();
      if (popup && popup->goContinue && popup->goContinue->activeInHierarchy() && popup->TimeRemaining() <= 0)
        return popup;
      Run("wait 0.25");
    }
    return nullptr;
  }
  // Answers what follows a level-up until it has ended.
  void EndLevelUp() {
    for (int i = 0; i < 240 && (Room()->IsLevelUpInProgress() || ActivePopup<NewItemPopupMenu>()); ++i) {
      if (FightStep()) continue;
      if (LevelUpPopupMenu* p = ActivePopup<LevelUpPopupMenu>(); p && p->goContinue && p->goContinue->activeInHierarchy())
        Run("click Claim");
      if (NewItemPopupMenu* p = ActivePopup<NewItemPopupMenu>(); p && p->TimeRemaining() <= 0) Run("click OK");
      Run("wait 0.25");
    }
  }
  std::string WriteConfig(const std::string& json) {
    const std::string path = dir + "/remote-config.json";
    engine::files::WriteFileAtomic(path, json);
    return path;
  }
  static int SavedProgress(const std::string& folder) {
    std::ifstream in(folder + "/game-save.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() && doc.contains("Progress") ? doc["Progress"].get<int>() : -1;
  }
};

TEST_F(AdsScenario, TheLevelUpWatchAdButtonPaysOnlyAWatchedAdAndEveryOtherOutcomeLeavesThePopupUsable) {
  BootWith();
  ASSERT_NE(AdsText().find("rewarded:     loaded"), std::string::npos) << AdsText();
  const char* outcomes[] = {"skip", "fail", "never", "complete"};
  for (const char* outcome : outcomes) {
    SCOPED_TRACE(outcome);
    const int level = State().Progress;
    LevelUpPopupMenu* popup = OpenLevelUpPopup();
    ASSERT_NE(popup, nullptr) << Screen();
    const double normal = popup->RewardValue;
    for (int i = 0; i < 20 && !Ads()->IsRewardedReady(); ++i) Run("wait 0.5");
    ASSERT_TRUE(Ads()->IsRewardedReady()) << AdsText();
    Run(std::string("ads next ") + outcome);
    const double before = State().GetMoney();
    Run("click WatchAd");
    // The press stops the lucky spin; the ad comes after the spin's pause and pays its slot.
    const auto spin = Spin(Screen(), "LevelUpPopup(Clone)");
    ASSERT_TRUE(spin && !spin->swinging) << Screen();
    const double extra = normal * spin->multiplier;
    ASSERT_GT(extra, normal);
    Run("wait 0.6");
    if (std::string(outcome) != "fail") {
      EXPECT_TRUE(Ads()->isAdShowing);
      EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    }
    Run(std::string(outcome) == "never" ? "wait 22" : "wait 6");
    EXPECT_FALSE(Ads()->isAdShowing) << AdsText();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    // The application still saves when it goes to the background.
    Run("pause");
    Run("resume");
    EXPECT_EQ(SavedProgress(dir), State().Progress);
    if (std::string(outcome) == "complete") {
      EndLevelUp();
      EXPECT_EQ(State().Progress, level + 1);
      EXPECT_GE(State().GetMoney() - before, extra);
      EXPECT_LT(State().GetMoney() - before, extra + normal);  // paid at the multiplier, once
    } else {
      // Nothing was paid and the popup's own claim still works.
      EXPECT_EQ(ActivePopup<LevelUpPopupMenu>(), popup) << Screen();
      EXPECT_LT(State().GetMoney() - before, extra);
      Run("click Claim");
      EndLevelUp();
      EXPECT_EQ(State().Progress, level + 1);
    }
  }
}

TEST_F(AdsScenario, InterstitialsComeAtTheRoomsPointsOnlyAsThePausesAndLevelsAllow) {
  remoteConfig = WriteConfig(R"({
    "config_is_ads_new": {"isCountdown": 60, "isRWCountdown": 20,
      "triggerPoints": [{"key": "level_up_success", "enable": true, "levelActive": 4},
                        {"key": "level_up_popup", "enable": false, "levelActive": 0}]}
  })");
  BootWith();
  ASSERT_EQ(Ads()->TriggerIsAdsRevampPoints.size(), 2u);
  int seenBefore = sdk::LocalAdScript::Current().showsStarted;
  std::vector<int> shownAtLevel;
  // Levels 1 to 3 back to back; level 4 after a minute of play, 5 right after it, 6 after
  // another minute.
  for (int round = 0; round < 6; ++round) {
    const int level = State().Progress;
    if (round == 3 || round == 5) Run("wait 65");
    ASSERT_NE(OpenLevelUpPopup(), nullptr) << Screen();
    Run("click Claim");
    EndLevelUp();
    Run("wait 8");  // the interstitial's delays and its show
    EndLevelUp();
    const int seen = sdk::LocalAdScript::Current().showsStarted;
    if (seen > seenBefore) shownAtLevel.push_back(level);
    seenBefore = seen;
    EXPECT_FALSE(Ads()->isAdShowing);
  }
  // Below the point's level nothing shows; right after an interstitial its pause holds the next.
  // Level 3's punch fight asks for the point once the level has risen to 4, where it is active.
  EXPECT_EQ(shownAtLevel, (std::vector<int>{3, 4, 6})) << AdsText();
}

TEST_F(AdsScenario, TheIdleInterstitialCountsOnlyIdleTimeInTheRoom) {
  remoteConfig = WriteConfig(R"({
    "config_ads": {"isEnableFirstISAds": true},
    "config_is_ads_new": {"triggerPoints": [{"key": "idle", "enable": true, "levelActive": 0}]}
  })");
  BootWith();
  const int before = sdk::LocalAdScript::Current().showsStarted;
  // Idle until 20 s are left of the built-in 60, a minute in the settings popup, then 20 s idle.
  Run("wait " + std::to_string(Ads()->ISIdleRemaining_new - 20));
  Run("click BtnSettings");
  Run("wait 60");
  EXPECT_EQ(sdk::LocalAdScript::Current().showsStarted, before) << AdsText();
  Run("click SettingPopup(Clone)/Close");
  Run("wait 18");
  EXPECT_EQ(sdk::LocalAdScript::Current().showsStarted, before) << AdsText();
  Run("wait 3");
  EXPECT_EQ(sdk::LocalAdScript::Current().showsStarted, before + 1) << AdsText();
  EXPECT_EQ(Ads()->positionFullAds, "idle");
}

TEST_F(AdsScenario, TheRemoteAdKeysChangeThePolicyAndComeFromTheDeviceCacheOnTheNextOfflineStart) {
  remoteConfig = WriteConfig(R"({
    "config_default_multiplier": {"levelup": 7, "offline_earning": "three"},
    "config_ads": {"money_time": 150, "autoTapTarget": 6},
    "config_cat_offer": {"LevelEnable": 3}
  })");
  BootWith();
  EXPECT_EQ(Ads()->levelUpDefaultMultiplier, 7);
  EXPECT_EQ(Ads()->offlineEarningDefaultMultiplier, 2);  // broken: the default stays
  EXPECT_EQ(Ads()->RWAutoTapTarget, 6);
  LevelUpPopupMenu* popup = OpenLevelUpPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_DOUBLE_EQ(popup->RewardExtraValue, popup->RewardValue * 7);
  Run("click Claim");
  EndLevelUp();
  // The next start has no network: the cached values serve, the others are the built-in ones.
  Run("quit");
  driver_->SetNetwork(false);
  offline = true;
  remoteConfig.clear();
  BootWith();
  EXPECT_EQ(Ads()->levelUpDefaultMultiplier, 7);
  EXPECT_EQ(Ads()->_RWRandomOfferFactor, 150);
  EXPECT_EQ(Ads()->levelEnableCat, 3);
  EXPECT_EQ(Ads()->RWAutoTapTarget, 3);
  popup = OpenLevelUpPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_DOUBLE_EQ(popup->RewardExtraValue, popup->RewardValue * 7);
}

TEST_F(AdsScenario, TheBannerShowsInTheRoomOnceTheBeginningTutorialIsDoneAndHidesUnderCutscenes) {
  remoteConfig = WriteConfig(R"({"config_banner": {"BannerMainScreen": true}})");
  BootWith();
  auto* network = dynamic_cast<sdk::LocalMediationAdsService*>(Ads()->mediationService.get());
  ASSERT_NE(network, nullptr);
  bool sawShown = false, sawCutscene = false;
  while (State().Progress < 12) {
    const bool tutorialDone = State().IsFinishBeginningTutorial();
    ASSERT_NE(OpenLevelUpPopup(), nullptr) << Screen();
    Run("click Claim");
    for (int i = 0; i < 240 && (Room()->IsLevelUpInProgress() || ActivePopup<NewItemPopupMenu>() ||
                                 CutsceneManager::Instance()->HasOpenCutScene);
         ++i) {
      if (CutsceneManager::Instance()->HasOpenCutScene) {
        sawCutscene = true;
        EXPECT_FALSE(Ads()->BannerFooterOpen()) << "under a cutscene at level " << State().Progress;
        EXPECT_FALSE(network->bannerOnScreen());
      }
      EndLevelUp();
      Run("wait 0.25");
    }
    Run("wait 2");
    if (!tutorialDone && !State().IsFinishBeginningTutorial()) {
      EXPECT_FALSE(network->bannerOnScreen()) << "level " << State().Progress;
    }
    if (State().IsFinishBeginningTutorial() && Ads()->BannerFooterOpen()) {
      sawShown = true;
      EXPECT_TRUE(network->bannerOnScreen());
    }
  }
  EXPECT_TRUE(sawShown) << AdsText();
  EXPECT_TRUE(sawCutscene);
  // Bought ad removal: the banner goes and stays gone.
  State().IsGoldMembershipSubscriptionPurchased = true;
  Ads()->CheckShowBannerAds();
  EXPECT_FALSE(network->bannerOnScreen());
  EXPECT_FALSE(Ads()->BannerFooterOpen());
}

}  // namespace
