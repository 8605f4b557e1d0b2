// The player's privacy choices through the driver: what the consent form answers on a first
// launch, how the ad requests honour it, that the choice outlives a restart, and that a form that
// never answers does not hold start-up.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "room/game_room_manager.h"
#include "sdk/consent_service.h"
#include "sdk/local_ad_slot.h"
#include "support/scenario_test.h"

namespace {

struct PrivacyScenario : ScenarioTest {
  std::string Said(cavolta::Driver& d, const std::string& line) {
    out.str("");
    Run(d, {line});
    return out.str();
  }
};

TEST_F(PrivacyScenario, TheFirstLaunchAnswerDecidesWhetherAdRequestsArePersonalised) {
  struct Case {
    const char* consent;
    const char* tracking;  // empty: the phone's default (not determined)
    const char* stored;
    bool personalised;
  };
  for (const Case& c : {Case{"accept", "", "stored choice granted", true},
                        Case{"accept", "deny", "stored choice granted", false},
                        Case{"decline", "allow", "stored choice declined", false},
                        Case{"error", "", "stored choice none", false},
                        Case{"never", "", "stored choice none", false}}) {
    SCOPED_TRACE(std::string(c.consent) + " / " + c.tracking);
    SetUp();
    {
      cavolta::Driver driver(Options(), out, err);
      Run(driver, {std::string("consent ") + c.consent});
      if (*c.tracking) Run(driver, {std::string("tracking ") + c.tracking});
      Start(driver);
      // Start-up goes on within its bound whatever the form does, and the ads load.
      Run(driver, {"wait 12"});
      ASSERT_NE(GameRoomManager::Instance(), nullptr);
      EXPECT_TRUE(GameRoomManager::Instance()->IsRoomSceneLoaded());
      EXPECT_NE(Said(driver, "consent").find(c.stored), std::string::npos) << out.str();
      const sdk::LocalAdScript& ads = sdk::LocalAdScript::Current();
      EXPECT_GT(ads.loadsStarted, 0);
      EXPECT_EQ(ads.personalisedLoads > 0, c.personalised);
      EXPECT_EQ(ads.nonPersonalisedLoads > 0, !c.personalised);
      EXPECT_EQ(State().userProperties.AttApproved, *c.tracking ? (std::string(c.tracking) == "allow" ? 3 : 2) : 0);
      Run(driver, {"quit"});
    }
    TearDown();
  }
}

TEST_F(PrivacyScenario, ADeclinedConsentStaysDeclinedAfterARestartWithoutAskingAgain) {
  cavolta::Driver driver(Options(), out, err);
  Run(driver, {"consent decline"});
  Start(driver);
  Run(driver, {"wait 8"});
  EXPECT_NE(Said(driver, "consent").find("declined; 1 requests, 1 forms shown"), std::string::npos) << out.str();
  // Whatever the form would say now, the stored choice holds: no form is shown again.
  Run(driver, {"consent accept", "quit", "start", "wait 8"});
  EXPECT_NE(Said(driver, "consent").find("declined; 2 requests, 1 forms shown"), std::string::npos) << out.str();
  const sdk::LocalAdScript& ads = sdk::LocalAdScript::Current();
  EXPECT_GT(ads.nonPersonalisedLoads, 3);
  EXPECT_EQ(ads.personalisedLoads, 0);
  EXPECT_NE(Said(driver, "ads").find("(last not personalised)"), std::string::npos) << out.str();
}

// The settings' privacy button asks the form again; a form that never answers shows "Loading..."
// for at most the wait's bound, and closing the settings meanwhile does not leave it up for ever.
TEST_F(PrivacyScenario, TheLoadingOfAnUnansweredFormEndsAfterItsBoundWhateverCloses) {
  cavolta::Driver driver(Options(), out, err);
  Run(driver, {"consent accept"});
  Start(driver);
  Run(driver, {"wait 8", "consent never", "click BtnSettings", "wait 1", "click SettingPopup(Clone)/DataPrivacy",
               "wait 1"});
  ASSERT_NE(Screen(driver).find("Loading..."), std::string::npos);
  Run(driver, {"click SettingPopup(Clone)/Close", "wait 1"});
  EXPECT_EQ(Screen(driver).find("SettingPopup(Clone)/"), std::string::npos);
  Run(driver, {"wait 31"});
  EXPECT_EQ(Screen(driver).find("Loading..."), std::string::npos) << out.str();
  // The settings open again with the privacy button usable.
  Run(driver, {"click BtnSettings", "wait 1", "click SettingPopup(Clone)/DataPrivacy", "wait 1"});
}

}  // namespace
