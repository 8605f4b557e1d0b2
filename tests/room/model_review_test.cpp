/*
 * Walks through one session of the model preview: creating it, opening it, paging with
 * wrap-around, reacting to a punch and closing it. The character manager owns the preview and asks
 * for exercise changes through its exerciseRequested event, which the test records, while the
 * review handler keeps the page index and shows that page's character. InitModelReviewSkinGO has
 * to run first, as showing the preview before it does nothing.
 */
#include <gtest/gtest.h>

#include "character_fixture.h"
#include "room/new_model_type_review_handler.h"

namespace {

class ModelReviewTest : public CharacterFixture {};

TEST_F(ModelReviewTest, PreviewOpensOnTrainingPagesWithWrapAndClosesBackToTraining) {
  manager_->MapRoomCharacterScene(true);
  std::vector<Exercise> requested;
  manager_->exerciseRequested.Add([&](Exercise e) { requested.push_back(e); });
  manager_->ShowModelSkinReview(0, nullptr);  // no preview yet: nothing happens
  EXPECT_TRUE(requested.empty());

  manager_->InitModelReviewSkinGO();
  manager_->InitModelReviewSkinGO();  // created once
  ASSERT_TRUE(manager_->reviewModelSkinHandler);
  NewModelTypeReviewHandler* review = manager_->reviewModelSkinHandler.Get();
  EXPECT_FALSE(manager_->reviewModelSkin->activeSelf());

  int backs = 0;
  manager_->ShowModelSkinReview(0, [&] { ++backs; });
  EXPECT_EQ(requested, std::vector<Exercise>{Exercise::Model_Review});
  EXPECT_TRUE(manager_->reviewModelSkin->activeSelf());
  EXPECT_EQ(review->CurrentIndex(), 0);
  EXPECT_TRUE(review->reviewMainChar_training->activeSelf());
  EXPECT_FALSE(review->reviewMainChar_hammer->activeSelf());
  EXPECT_EQ(review->Accessories().size(), 2u);  // the worn "20-MeatLeg_2_2" in both hands
  EXPECT_FLOAT_EQ(review->mainCharAnim_Training->GetFloat("Exercise"), 2);
  EXPECT_TRUE(review->mainCharAnim_Training->GetBool("isTrainning"));

  // Going back from page 0 wraps to the last of the three pages, index 2, which is titled 3/3
  // because titles count from 1.
  manager_->DecreaseModelSkinReview();
  EXPECT_EQ(review->CurrentIndex(), 2);
  EXPECT_EQ(NewModelTypeReviewHandler::Title(review->CurrentIndex()), "Preview 3/3");
  EXPECT_TRUE(review->reviewBossChar->activeSelf());
  EXPECT_TRUE(review->Accessories().empty());
  const float style = review->bossCharAnim->GetFloat("Style2");
  // Only the range is checked, since the boss's style may be any value from 1 to 5.
  EXPECT_GE(style, 1);
  EXPECT_LE(style, 5);
  EXPECT_EQ(review->bossCharAnim->GetInteger("Combo"), 2);

  manager_->IncreaseModelSkinReview();
  // Two steps forward from page 2 wrap to 0 and then reach 1, the hammer page.
  manager_->IncreaseModelSkinReview();
  EXPECT_EQ(review->CurrentIndex(), 1);
  // On the hammer page a punch reported as hitting its target starts both the machine's effect and
  // the hammer animation.
  review->AlertObservers("Punch", "Target");
  EXPECT_TRUE(review->hammerMachineVFX->activeSelf());
  EXPECT_TRUE(review->mainCharAnim_hammer->IsTriggerSet("HammerAtk"));

  manager_->HideModelSkinReviewScreen();
  EXPECT_FALSE(manager_->reviewModelSkin->activeSelf());
  // Closing asks for training again and runs the back callback given at opening, once.
  EXPECT_EQ(requested.back(), Exercise::Training);
  EXPECT_EQ(backs, 1);
}

}  // namespace
