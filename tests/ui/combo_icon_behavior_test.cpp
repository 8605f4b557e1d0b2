// The icon carousel: a single icon stands still without dots; several slide by themselves to the
// last icon and back; a drag snaps to the icon nearest to where it stopped.
#include "ui/combo_icon_behavior.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::GameObject;

struct ComboIconBehaviorTest : ::testing::Test {
  engine::Engine engine_;
  GameObject* root = nullptr;
  ComboIconBehavior* carousel = nullptr;

  // A carousel of `shown` active icons out of `total`, re-checked as the main screen does after
  // showing its icons.
  void Build(int total, int shown) {
    root = GameObject::Create("Carousel");
    carousel = root->AddComponent<ComboIconBehavior>();
    carousel->isCanDraggable = true;
    for (int i = 0; i < total; ++i) {
      GameObject* icon = GameObject::Create("Icon" + std::to_string(i), root);
      icon->SetActive(i < shown);
      GameObject* dot = GameObject::Create("Dot" + std::to_string(i), root);
      carousel->items.push_back({icon, &engine::RectOf(*dot), 0});
    }
    carousel->CheckDragAble();
    engine_.RunFrames(1);
  }
  bool DotShown(int i) const { return carousel->items[i].itemMenuDot->gameObject().activeSelf(); }
};

TEST_F(ComboIconBehaviorTest, OneIconNeitherSlidesNorShowsDots) {
  Build(3, 1);
  EXPECT_FALSE(carousel->IsDragAble());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(DotShown(i)) << i;
  engine_.RunFor(10);
  EXPECT_EQ(carousel->CurrentSelectIndex(), 0);
  EXPECT_FLOAT_EQ(carousel->Value(), 0);
}

TEST_F(ComboIconBehaviorTest, ThreeIconsSlideToTheLastAndBackEveryPauseAndMotion) {
  Build(3, 3);
  ASSERT_TRUE(carousel->IsDragAble());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(DotShown(i)) << i;
  std::vector<int> visited{carousel->CurrentSelectIndex()};
  for (int step = 0; step < 5; ++step) {
    engine_.RunFor(3.0 + 0.7 + 0.05);
    visited.push_back(carousel->CurrentSelectIndex());
  }
  // Every icon is reached, also the third, whose value is the end of the strip.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 1, 0, 1}));
  // Half-way through a pause nothing has moved yet.
  engine_.RunFor(1.5);
  EXPECT_EQ(carousel->CurrentSelectIndex(), 1);
}

TEST_F(ComboIconBehaviorTest, ADragSnapsToTheNearestIconAfterTheMotionTime) {
  Build(2, 2);
  engine::PointerEventData data;
  carousel->OnBeginDrag(data);
  carousel->SetValue(0.8f);  // where the player let go
  carousel->OnEndDrag(data);
  engine_.RunFor(0.5);
  EXPECT_EQ(carousel->CurrentSelectIndex(), 0);
  engine_.RunFor(0.3);
  EXPECT_EQ(carousel->CurrentSelectIndex(), 1);
  EXPECT_FLOAT_EQ(carousel->Value(), 1);
  // The snap starts the automatic slide again: back to the first icon after its pause.
  engine_.RunFor(3.8);
  EXPECT_EQ(carousel->CurrentSelectIndex(), 0);
}

}  // namespace
