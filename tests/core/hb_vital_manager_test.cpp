// Low-end device rules: model matching, tiers and the frame-rate reset.
#include "core/hb_vital_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

// Members are built in declaration order, so the engine exists before the manager's object is
// created. Each TEST_F gets a new fixture, so no tier or frame rate carries over between tests.
struct VitalFixture : ::testing::Test {
  engine::Engine e;
  HBVitalManager* vital = engine::GameObject::Create("vital")->AddComponent<HBVitalManager>();

  // Applies the rules to a device of this model, as start-up does after the loader's snapshot.
  void Apply(const std::string& deviceModel, const std::string& rules) {
    // The model is set before GetDeviceInfo, so the snapshot holds it by the time ApplyRules
    // compares it with the list.
    e.platform().device.deviceModel = deviceModel;
    vital->GetDeviceInfo();
    auto parsed = VitalRemoteConfig::Parse(rules);
    // A failed ASSERT leaves Apply only, before the empty optional is read; the calling test still
    // goes on to its own checks.
    ASSERT_TRUE(parsed.has_value());
    vital->ApplyRules(*parsed);
  }
};

// This is not valid JSON until Rules has put true or false in place of %ADS%.
constexpr const char* kRules = R"({"EnableVitalManage":true,"EnableAdsManage":%ADS%,"EnableQualityManage":true,
  "Medium":{"QualityLevel":3,"TargetFrameRate":60},"Low":{"QualityLevel":1,"TargetFrameRate":30},
  "DeviceModels":["Note 8","X-105"]})";

std::string Rules(bool ads) {
  std::string s = kRules;
  // The 5 is the length of "%ADS%". The marker must stay in kRules, since replace throws
  // std::out_of_range when find returns npos.
  s.replace(s.find("%ADS%"), 5, ads ? "true" : "false");
  return s;
}

TEST_F(VitalFixture, AListedDeviceGetsTheLowTierAndNoAds) {
  Apply("Note 8 Pro", Rules(true));
  EXPECT_TRUE(vital->IsVitalActive());
  EXPECT_TRUE(vital->IsVitalActive_Ads());
  EXPECT_EQ(e.time().targetFrameRate, 30);
  EXPECT_EQ(e.platform().quality.level(), 1);
  EXPECT_EQ(e.platform().quality.vSyncCount, 0);
  // The reset must go back to the Low tier's 30, not to the 60 asked for here.
  vital->ChangeTargetFramerate(60);  // a minigame
  vital->ResetTargetFramerate();
  EXPECT_EQ(e.time().targetFrameRate, 30);
}

TEST_F(VitalFixture, AdsStayWhenTheRulesDoNotManageThem) {
  // The model is still listed, so only the ads answer changes; the quality rules stay on.
  Apply("Note 8", Rules(false));
  EXPECT_TRUE(vital->IsVitalActive());
  EXPECT_FALSE(vital->IsVitalActive_Ads());
  EXPECT_TRUE(vital->IsVitalActive_Quality());
}

TEST_F(VitalFixture, OtherDevicesGetTheMediumTierAndAnUnknownModelMatchesNothing) {
  // Neither model contains a listed name, so both get Medium: level 3 at 60 frames.
  for (const char* model : {"A105F", ""}) {
    Apply(model, Rules(true));
    EXPECT_FALSE(vital->IsVitalActive()) << model;
    EXPECT_EQ(e.time().targetFrameRate, 60);
    EXPECT_EQ(e.platform().quality.level(), 3);
  }
}

TEST_F(VitalFixture, WithoutRulesNothingChangesAndTheResetKeepsSixty) {
  e.time().targetFrameRate = 60;
  // A default config carries no tiers, so the 60 set above has to survive it, and the reset after
  // 90 returns to 60.
  vital->ApplyRules(VitalRemoteConfig{});
  EXPECT_FALSE(vital->IsVitalActive());
  vital->ChangeTargetFramerate(90);
  vital->ResetTargetFramerate();
  EXPECT_EQ(e.time().targetFrameRate, 60);
}

TEST(VitalRules, ModelsMatchByContainmentAfterStripping) {
  struct Case {
    const char* listed;
    const char* device;
    bool match;
  };
  for (const Case c : {Case{"Note 8", "Note 8 Pro", true}, Case{"A10 Lite", "A105F", false},
                       Case{"X-105", "SM_x105(F)", true}, Case{"X-105", "SM-X106", false}}) {
    // Both names go through the same normaliser, then the device must contain the listed name, not
    // the reverse. "SM_x105(F)" matches "X-105" once case and punctuation no longer count, while
    // "A105F" does not contain all of "A10 Lite".
    const std::string device = HBVitalManager::NormalizeModel(c.device);
    const std::string listed = HBVitalManager::NormalizeModel(c.listed);
    EXPECT_EQ(device.find(listed) != std::string::npos, c.match) << c.listed << " / " << c.device;
  }
}

TEST(VitalRules, ParseRejectsWhatIsNotAnObject) {
  EXPECT_FALSE(VitalRemoteConfig::Parse("").has_value());
  EXPECT_FALSE(VitalRemoteConfig::Parse("[1]").has_value());
  // Only Low is given, so Medium must stay empty instead of being filled with defaults. Quality
  // level 0 is accepted.
  auto rules = VitalRemoteConfig::Parse(R"({"EnableVitalManage":true,"Low":{"QualityLevel":0,"TargetFrameRate":30}})");
  ASSERT_TRUE(rules.has_value());
  EXPECT_TRUE(rules->EnableVitalManage);
  EXPECT_FALSE(rules->Medium.has_value());
  EXPECT_EQ(rules->Low->TargetFrameRate, 30);
}

}  // namespace
