/*
 * Drives the room's cutscene manager through opening, pausing, continuing and closing, and checks
 * what is shown and how often the completion runs. The fixture loads the manager and detaches it
 * from its inactive parent. The tests then go through Open, which shows the manager's object first
 * and opens the cutscene from the callback of that step. From there a close by hand, the continue
 * button or elapsed time leads to the completion, which must run exactly once.
 */
#include <gtest/gtest.h>

#include "character_fixture.h"
#include "room/cutscene_manager.h"

namespace {

class CutsceneTest : public CharacterFixture {
 protected:
  CutsceneTest() {
    gm_->LoadCutSceneManager();
    // The fixture's entry object stays inactive: the cutscene object lives at the root instead.
    cutscenes = gm_->gameObject().GetComponentInChildren<CutsceneManager>(true);
    // Under an inactive parent the manager could not become active in the hierarchy, whatever its
    // own flag says.
    if (cutscenes) cutscenes->transform().SetParent(nullptr);
  }
  engine::GameObject* Object() const { return &cutscenes->gameObject(); }
  // As every caller does: show the manager's object, then open from the callback.
  void Open(CutsceneType type, int index, std::function<void()> finish, float r = 0, float g = 0, float b = 0) {
    // The arguments are captured by value, so the callback does not depend on this call's
    // parameters still being alive when it runs.
    gm_->SetActiveCutSceneGame(true, [=, this] { cutscenes->ActiveCutsceneCanvas2D(type, index, r, g, b, finish); });
  }
  CutsceneManager* cutscenes = nullptr;
};

TEST_F(CutsceneTest, TheManagerIsLoadedHiddenAndOpensAFrame) {
  ASSERT_NE(cutscenes, nullptr);
  EXPECT_FALSE(Object()->activeSelf());
  Open(CutsceneType::bossCutscene_2, 3, nullptr);
  EXPECT_TRUE(Object()->activeSelf());
  EXPECT_TRUE(cutscenes->HasOpenCutScene);
  EXPECT_TRUE(cutscenes->storyScreenCanvas2D->activeSelf());
  EXPECT_TRUE(cutscenes->BossStory_2.frames[3]->activeSelf());
  EXPECT_TRUE(cutscenes->BossStory_2.Director->isPlaying());
}

TEST_F(CutsceneTest, ACutsceneOpenedFromAnotherOnesCompletionStaysShown) {
  int secondDone = 0;
  bool sawClosed = false;
  // The second cutscene opens inside the first one's completion. If closing hid the object after
  // running the completion instead of before, it would hide the second cutscene too.
  Open(CutsceneType::bossCutscene_1, 0, [&] {
    // The first one is closed when its completion runs.
    sawClosed = !cutscenes->HasOpenCutScene && !Object()->activeSelf();
    Open(CutsceneType::bossCutscene_3, 2, [&] { ++secondDone; });
  }, 48, 153, 200);
  // Colours are passed as 0 to 255 and stored as 0 to 1, so green 153 becomes 0.6.
  EXPECT_NEAR(cutscenes->bossCutsceneBG->color.g, 153.0f / 255.0f, 1e-6);
  cutscenes->CloseCutScene();
  EXPECT_TRUE(sawClosed);
  EXPECT_TRUE(cutscenes->HasOpenCutScene);
  EXPECT_TRUE(Object()->activeSelf());
  EXPECT_TRUE(cutscenes->storyScreenCanvas2D->activeSelf());
  EXPECT_TRUE(cutscenes->BossStory_3.frames[2]->activeSelf());
  EXPECT_FALSE(cutscenes->BossStory_1.frames[0]->activeSelf());
  EXPECT_EQ(secondDone, 0);

  cutscenes->CloseCutScene();
  EXPECT_EQ(secondDone, 1);
  EXPECT_FALSE(cutscenes->HasOpenCutScene);
  EXPECT_FALSE(Object()->activeSelf());
  cutscenes->CloseCutScene();  // closing again runs nothing twice
  EXPECT_EQ(secondDone, 1);
}

TEST_F(CutsceneTest, PausedStoryContinuesByItselfAndCloseRunsTheCompletionOnce) {
  int done = 0;
  Open(CutsceneType::beginningCutscene, 1, [&] { ++done; });
  // The template's timeline pauses at 2 s, continues 2 s later, ends at 3.5 s and pauses again.
  Seconds(2.1);
  EXPECT_TRUE(cutscenes->continueBtn->activeSelf());
  Seconds(2.0);
  EXPECT_FALSE(cutscenes->continueBtn->activeSelf());
  // The 2 s pause shifts the end from 3.5 s on the timeline to 5.5 s of play; this step reaches
  // 5.7 s.
  Seconds(1.6);
  EXPECT_TRUE(cutscenes->IsCutsceneEnd());
  EXPECT_TRUE(cutscenes->HasOpenCutScene);
  cutscenes->ResumeTutorialCutscene();  // continue pressed before the wait ends
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(cutscenes->HasOpenCutScene);
  // Long enough for the wait of the second pause to run out, which must not complete the cutscene
  // again.
  Seconds(3);
  EXPECT_EQ(done, 1);
}

TEST_F(CutsceneTest, StoriesSwitchedOffRunTheCompletionAtOnce) {
  cutscenes->enableCutscene2D = false;
  int done = 0;
  Open(CutsceneType::bossCutscene_1, 0, [&] { ++done; });
  // No frame has run since Open, so the completion has to come from within the call itself.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(cutscenes->HasOpenCutScene);
}

TEST_F(CutsceneTest, ThreeDIntroPlaysTheVideoAndClosesAfterItsLength) {
  cutscenes->_cutSceneData3DLst.push_back({"Starting", true, false});
  int done = 0;
  Open(CutsceneType::beginningCutscene, 0, [&] { ++done; });
  EXPECT_TRUE(cutscenes->storyScreenCanvas3D->activeSelf());
  EXPECT_FALSE(cutscenes->skipButton3D->activeSelf());
  EXPECT_TRUE(cutscenes->videoPlayer3D->isPlaying());
  Seconds(cutscenes->beginningCutscene3D->length + 0.4);
  EXPECT_EQ(done, 0);
  // The close comes between 0.4 s and 0.6 s after the video's length, not right at its end.
  Seconds(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(cutscenes->storyScreenCanvas3D->activeSelf());
  // Only index 0 was given an entry above, so index 1 reports no 3D cutscene.
  EXPECT_EQ(cutscenes->HaveCutscene3D(CutsceneType::beginningCutscene, 1), std::make_pair(false, false));
}

}  // namespace
