// Frame-rate sampling and the resolution factor of slow devices.
#include "core/game_profile_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

struct ProfileFixture : ::testing::Test {
  engine::Engine e;
  GameProfileManager* profile = engine::GameObject::Create("profile")->AddComponent<GameProfileManager>();
};

TEST_F(ProfileFixture, SamplesOnceASecondAndMapsToTheResolutionFactor) {
  // 60 is the answer until the first sample is taken.
  EXPECT_EQ(profile->GetFps(), 60);
  EXPECT_FLOAT_EQ(profile->GetScalingDPIFactor(), 1.0f);  // before the first sample
  struct Case {
    double fps;
    int sampled;
    float factor;
    GameProfileManager::PROFILE level;
  };
  for (const Case c : {Case{25, 25, 0.6f, GameProfileManager::PROFILE::LOW},
                       Case{35, 35, 0.8f, GameProfileManager::PROFILE::MEDIUM},
                       Case{40, 40, 1.0f, GameProfileManager::PROFILE::HIGH}}) {
    // Frames of 1/25 s for 1.1 s cross the one-second sampling point, so the sample reads 25. The
    // cases give 0.6 at 25, 0.8 at 35 and 1.0 at 40.
    e.RunFor(1.1, 1.0 / c.fps);
    EXPECT_EQ(profile->GetFps(), c.sampled);
    EXPECT_FLOAT_EQ(profile->GetScalingDPIFactor(), c.factor);
    EXPECT_EQ(profile->GetProfile(), c.level);
    profile->UpdateFpsProfile();
    EXPECT_FLOAT_EQ(e.platform().quality.resolutionScalingFixedDPIFactor, c.factor);
  }
}

TEST_F(ProfileFixture, AZeroLengthFrameKeepsTheLastSample) {
  e.RunFor(1.1, 1.0 / 35);
  ASSERT_EQ(profile->GetFps(), 35);
  e.time().unscaledTime += 2;  // the sample is due, and the frame that takes it has no length
  // A rate taken as one over the frame length would divide by zero here. The 35 has to survive,
  // and sampling has to go on to 50 afterwards.
  e.Step(0.0);
  EXPECT_EQ(profile->GetFps(), 35);
  e.RunFor(1.1, 1.0 / 50);
  EXPECT_EQ(profile->GetFps(), 50);
}

TEST_F(ProfileFixture, OnlyAndroidChangesTheResolution) {
  e.application().platform = "IPhonePlayer";
  // This is below the 25 that gave 0.6 above, so an unchanged 1.0 shows that the platform decides.
  e.RunFor(1.1, 1.0 / 20);
  profile->UpdateFpsProfile();
  EXPECT_FLOAT_EQ(e.platform().quality.resolutionScalingFixedDPIFactor, 1.0f);
}

}  // namespace
