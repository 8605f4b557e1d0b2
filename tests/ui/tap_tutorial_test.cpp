// The tap-hand overlay's clips and completions.
#include <gtest/gtest.h>

#include "core/timer.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "ui/tap_tutorial.h"

namespace {

// Puts three short clips on one player: 0.5 s to appear, a looping idle and 0.25 s to disappear.
// The engine member is declared below the constructor but is still built before its body runs, so
// objects can be created there.
class TapTutorialTest : public ::testing::Test {
 protected:
  TapTutorialTest() {
    engine::BuildScope build;
    engine::GameObject* go = engine::GameObject::Create("TapTutorial");
    player_ = go->AddComponent<engine::Animation>();
    // Nothing may play on its own, so any clip seen in a test was started by the overlay.
    player_->playAutomatically = false;
    player_->AddClip(engine::AnimationClip::Create(TapTutorial::kAppear, 0.5f));
    player_->AddClip(engine::AnimationClip::Create(TapTutorial::kIdle, 1.0f, true));
    player_->AddClip(engine::AnimationClip::Create(TapTutorial::kDisappear, 0.25f));
    tutorial_ = go->AddComponent<TapTutorial>();
    tutorial_->SetAnimation(player_);
  }
  void SetUp() override { engine_.RunFrames(1); }

  engine::Engine engine_;
  engine::Animation* player_ = nullptr;
  TapTutorial* tutorial_ = nullptr;
};

TEST_F(TapTutorialTest, AppearsThenIdlesAndFinishesAfterTheAppearClip) {
  int finished = 0;
  tutorial_->PlayAppearAnim([&] { ++finished; });
  EXPECT_EQ(player_->currentClipName(), TapTutorial::kAppear);
  engine_.RunFrames(20);  // 0.33 s
  EXPECT_EQ(finished, 0);
  // Forty frames are about 0.67 s, past the 0.5 s clip, so the completion has run and the idle
  // loop has taken over.
  engine_.RunFrames(20);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(player_->currentClipName(), TapTutorial::kIdle);
  EXPECT_TRUE(player_->isPlaying());
}

TEST_F(TapTutorialTest, AnOverlayHiddenBeforeTheAppearClipEndsNeitherIdlesNorFinishes) {
  int finished = 0;
  tutorial_->PlayAppearAnim([&] { ++finished; });
  engine_.RunFrames(10);
  // Hidden after about 0.17 s, well before the clip would end.
  tutorial_->gameObject().SetActive(false);
  engine_.RunFrames(60);
  tutorial_->gameObject().SetActive(true);
  engine_.RunFrames(60);
  // A full second passes hidden and another one shown again. The completion is dropped, not
  // postponed until the overlay returns.
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(player_->currentClipName(), TapTutorial::kAppear);
}

TEST_F(TapTutorialTest, DisappearRunsBeforeAtOnceAndFinishAfterTheClip) {
  int before = 0, finished = 0;
  tutorial_->PlayDisappearAnim([&] { ++before; }, [&] { ++finished; });
  // The first action has run before PlayDisappearAnim returns, with no frame in between.
  EXPECT_EQ(before, 1);
  EXPECT_EQ(player_->currentClipName(), TapTutorial::kDisappear);
  engine_.RunFrames(10);
  EXPECT_EQ(finished, 0);
  // Ten frames are about 0.17 s and twenty about 0.33 s, on either side of the 0.25 s clip.
  engine_.RunFrames(10);
  EXPECT_EQ(finished, 1);
  tutorial_->PlayDisappearAnim();  // no actions: nothing to run
  engine_.RunFrames(30);
}

}  // namespace
