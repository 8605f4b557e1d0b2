/*
 * Plays a one-second timeline on a director and checks its clock, its stop notices and its signals
 * under the different wrap, update and pause settings. The fixture builds the asset, a group with
 * a child track and a signal at 0.5 s, and its listeners record what the director reports. Tests
 * start playback themselves and then step the engine.
 */
#include "engine/timeline.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {
class TimelineTest : public ::testing::Test {
 protected:
  Engine engine;
  // Needs the engine, so it has to be declared after it.
  GameObject* go = GameObject::Create("Intro");
  PlayableDirector* director = nullptr;
  TimelineAssetPtr asset = TimelineAsset::Create("Intro", 1.0);
  int stops = 0;
  std::vector<std::string> signals;

  void SetUp() override {
    asset->AddTrack("Animation Track");
    const int group = asset->AddTrack("CAM", TrackKind::Group);
    asset->AddTrack("MC_Y_1", TrackKind::Animation, group);
    asset->AddSignal(0.5, "Pause");
    director = go->AddComponent<PlayableDirector>();
    director->playOnAwake = false;
    director->SetPlayableAsset(asset);
    director->stopped.Add([this](PlayableDirector&) { ++stops; });
    director->signal.Add([this](const std::string& s) { signals.push_back(s); });
  }
};
}  // namespace

TEST_F(TimelineTest, WrapNoneStopsAtTheEndOnce) {
  director->Play();
  engine.RunFor(0.5);
  EXPECT_EQ(signals, (std::vector<std::string>{"Pause"}));
  EXPECT_TRUE(director->isPlaying());
  engine.RunFor(0.5);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(director->isPlaying());
  EXPECT_DOUBLE_EQ(director->time(), 0.0);
  engine.RunFor(1.0);
  EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, HoldAndLoopDoNotStop) {
  director->extrapolationMode = DirectorWrapMode::Hold;
  director->Play();
  engine.RunFor(2.0);
  EXPECT_TRUE(director->isPlaying());
  EXPECT_DOUBLE_EQ(director->time(), 1.0);
  EXPECT_EQ(stops, 0);
  director->Stop();
  EXPECT_EQ(stops, 1);
  director->Stop();  // already stopped: no second notice
  EXPECT_EQ(stops, 1);
  director->extrapolationMode = DirectorWrapMode::Loop;
  // The run in Hold mode already passed the signal once, which would spoil the count below.
  signals.clear();
  director->Play();
  // The signal is passed at 0.5, 1.5 and 2.5 s, and the ends at 1 and 2 s leave 2.6 - 2 = 0.6 on
  // the clock.
  engine.Step(2.6);  // one long frame over two loop points and three signals
  EXPECT_EQ(signals.size(), 3u);
  EXPECT_NEAR(director->time(), 0.6, 1e-6);
}

TEST_F(TimelineTest, PauseResumeUnscaledAndDisable) {
  director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
  director->Play();
  // With scaled time stopped, only the unscaled clock can move the director.
  engine.time().timeScale = 0;
  engine.RunFor(0.25);
  director->Pause();
  engine.RunFor(0.5);
  EXPECT_NEAR(director->time(), 0.25, 1e-6);
  director->Resume();
  engine.RunFor(0.25);
  EXPECT_NEAR(director->time(), 0.5, 1e-6);
  go->SetActive(false);  // a director that goes away stops
  EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, BindingsAndMutes) {
  auto* avatar = GameObject::Create("Avatar");
  director->SetGenericBinding("Animation Track", avatar);
  EXPECT_EQ(director->GetBinding<GameObject>("Animation Track"), avatar);
  Destroy(avatar);
  EXPECT_EQ(director->GetGenericBinding("Animation Track"), nullptr);
  TrackAsset* cam = director->GetTrack("CAM");
  ASSERT_NE(cam, nullptr);
  const TrackAsset* child = asset->FindTrack("MC_Y_1");
  EXPECT_FALSE(asset->IsMutedInHierarchy(*child));
  // Only the group is muted and the child's own flag is untouched, so the answer for the child
  // must come from walking up its parents.
  cam->muted = true;
  EXPECT_TRUE(asset->IsMutedInHierarchy(*child));
  EXPECT_EQ(director->GetTrack("Nope"), nullptr);
}
