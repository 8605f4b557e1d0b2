/*
 * Steps a private engine through time and reads the UI objects between steps, so delays are
 * checked just before and just after they end. The handler tests show that hiding and its
 * completion wait for a clip or the next update. The stat row tests drive a counter through events
 * in a looping clip. The last tests cover fixed scale and fade timings and a visibility check
 * against a viewport's edges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene_object_extensions.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "ui/animation_handler.h"
#include "ui/animation_utils.h"
#include "ui/check_visible_rect_transform.h"
#include "ui/popup_stats_animation_update.h"

namespace {

// The members are initialised in the order they are declared, so the engine has to stay above the
// objects created in it.
class AnimationHandlerFixture : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::GameObject* go = engine::GameObject::Create("Panel");
  engine::Animation* player = go->AddComponent<engine::Animation>();
  AnimationHandler* handler = go->AddComponent<AnimationHandler>();
  std::vector<std::string> events;

  void SetUp() override {
    player->playAutomatically = false;
    engine.RunFrames(1);  // the handler takes its clip player
  }
  // Fade clips are optional so that tests can cover their absence; the looping idle is added every
  // time.
  void Clips(bool fadeIn, bool fadeOut) {
    if (fadeIn) handler->m_animtionData[EVENT_ANIMATION::FADEIN] = engine::AnimationClip::Create("in", 0.5f);
    if (fadeOut) handler->m_animtionData[EVENT_ANIMATION::FADEOUT] = engine::AnimationClip::Create("out", 0.25f);
    handler->m_animtionData[EVENT_ANIMATION::IDLE] = engine::AnimationClip::Create("idle", 1, true);
  }
};

TEST_F(AnimationHandlerFixture, OnAndOffScreenAfterTheirClipsWithCompletions) {
  Clips(true, true);
  // The object starts hidden, so MoveOnscreen has to activate it before the clip can play.
  go->SetActive(false);
  handler->MoveOnscreen([&] { events.push_back("shown"); });
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(player->currentClipName(), "in");
  // 0.45 s is just short of the 0.5 s fade-in and the next step passes it. Only then do the
  // completion and the idle clip follow.
  engine.RunFor(0.45);
  EXPECT_TRUE(events.empty());
  engine.RunFor(0.1);
  EXPECT_EQ(events, std::vector<std::string>{"shown"});
  EXPECT_EQ(player->currentClipName(), "idle");

  handler->MoveOffscreen([&] { events.push_back("hidden"); });
  EXPECT_EQ(player->currentClipName(), "out");
  engine.RunFor(0.2);
  // The object stays active until the 0.25 s fade-out is over, or the clip would be cut off.
  EXPECT_TRUE(go->activeSelf());
  engine.RunFor(0.1);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "hidden"}));
}

// Without clips both directions still finish at an update, so a caller can rely on the completion
// never running inside the call.
TEST_F(AnimationHandlerFixture, WithoutAClipOffAtTheNextUpdateNotAtOnce) {
  handler->MoveOffscreen([&] { events.push_back("hidden"); });
  EXPECT_TRUE(go->activeSelf());
  engine.RunFrames(1);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(events, std::vector<std::string>{"hidden"});

  handler->MoveOnscreen([&] { events.push_back("shown"); });
  EXPECT_TRUE(go->activeSelf());
  engine.RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"hidden", "shown"}));
}

// Only the fade-out has a clip. The show must cancel the pending hide; otherwise the object would
// vanish when the 0.25 s are up.
TEST_F(AnimationHandlerFixture, AShowRightAfterAHideStaysShown) {
  Clips(false, true);
  handler->MoveOffscreen();
  handler->MoveOnscreen();
  engine.RunFor(1);
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(AnimationHandlerFixture, SceneObjectActiveGoesThroughTheHandler) {
  SceneObjectExtensions::Active(go, false);
  // Setting the object inactive directly would take effect at once. Still being active here shows
  // that the call went through the handler.
  EXPECT_TRUE(go->activeSelf());
  engine.RunFrames(1);
  EXPECT_FALSE(go->activeSelf());
}

TEST(AnimationHandlerPress, APressClipHidesItsObjectAtItsEnd) {
  engine::Engine engine;
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine::GameObject* go = engine::GameObject::Create("Button");
  auto* button = go->AddComponent<engine::Button>();
  go->AddComponent<engine::Animation>()->playAutomatically = false;
  auto* handler = go->AddComponent<AnimationHandler>();
  handler->m_animtionData[EVENT_ANIMATION::BUTTON_CLICKED] = engine::AnimationClip::Create("press", 0.3f);
  engine.RunFrames(1);
  ASSERT_TRUE(button->Press());
  EXPECT_TRUE(handler->animation()->IsPlaying("press"));
  // 0.35 s is just past the 0.3 s press clip, whose end hides the button.
  engine.RunFor(0.35);
  EXPECT_FALSE(go->activeSelf());
}

class StatRowFixture : public ::testing::Test {
 protected:
  engine::Engine engine;
  PopupStatsAnimationUpdate* row = nullptr;
  engine::Text* current = nullptr;
  engine::Text* add = nullptr;

  void SetUp() override {
    engine::GameObject* go = engine::GameObject::Create("Row");
    auto* player = go->AddComponent<engine::Animation>();
    player->playAutomatically = false;
    // One counting event every 0.1 s, looping.
    auto clip = engine::AnimationClip::Create("count", 0.1f, true);
    // The event name ties the clip to the row's counting method, and each loop of the clip fires
    // it once.
    clip->AddEvent(0.05f, "LevelUpPopupAnimUpdate");
    player->SetClip(clip);
    row = go->AddComponent<PopupStatsAnimationUpdate>();
    row->_animation = player;
    current = engine::GameObject::Create("Current", go)->AddComponent<engine::Text>();
    add = engine::GameObject::Create("Add", go)->AddComponent<engine::Text>();
    row->currentText = current;
    row->addText = add;
  }
};

// Three events take 5 to 8 while the plus text falls from +3 to +0. After that the plus is hidden
// and the looping clip has to be stopped.
TEST_F(StatRowFixture, CountsUpOneStepPerEventAndHidesThePlus) {
  row->PlayUpdateAnim(5, 8);
  EXPECT_EQ(current->text, "5");
  EXPECT_EQ(add->text, "+3");
  engine.RunFor(1.9);  // 1 s delayed start, then delayTime 1 s
  EXPECT_FALSE(row->_animation->isPlaying());
  engine.RunFor(0.2);
  EXPECT_TRUE(row->_animation->isPlaying());
  // One second holds about ten loops, far more than the three steps needed, so this also shows
  // that counting stops at the target.
  engine.RunFor(1);
  EXPECT_EQ(current->text, "8");
  EXPECT_EQ(add->text, "+0");
  EXPECT_FALSE(add->gameObject().activeSelf());
  EXPECT_FALSE(row->_animation->isPlaying());
}

TEST_F(StatRowFixture, NoRiseOrAFallStopsAtTheFirstEvent) {
  row->PlayUpdateAnim(8, 5);
  // The plus sign is put in front of the difference whatever its sign, so 5 - 8 reads "+-3".
  EXPECT_EQ(add->text, "+-3");
  engine.RunFor(3);
  // The first event finds nothing to count up, so both texts keep their values and only the plus
  // is hidden.
  EXPECT_EQ(current->text, "8");
  EXPECT_EQ(add->text, "+-3");
  EXPECT_FALSE(add->gameObject().activeSelf());
}

TEST_F(StatRowFixture, OneDecimalForm) {
  row->PlayUpdateAnimFloat(1234.25f, 1240.5f);
  // Both values are exact halves at the second decimal and go to the even digit: 1234.25 shows
  // 1,234.2 and the difference of 6.25 shows +6.2. Thousands get a comma.
  EXPECT_EQ(current->text, "1,234.2");
  EXPECT_EQ(add->text, "+6.2");
}

TEST(AnimationUtilsTest, ScaleHalfShowAndCloseTimings) {
  engine::Engine engine;
  engine::GameObject* go = engine::GameObject::Create("Multiplier");
  auto* group = go->AddComponent<engine::CanvasGroup>();
  bool shown = false, closed = false;
  AnimationUtils::ScaleHalfShow(go, group, 2, 2, [&] { shown = true; });
  // The show starts from half the target scale, 2 / 2 = 1, and fully transparent.
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  engine.RunFor(0.2);  // fade 0.175 s
  EXPECT_FLOAT_EQ(group->alpha, 1);
  engine.RunFor(0.4);
  // 0.6 s have passed: the fade is long finished, but the completion waits for the longer scale.
  EXPECT_FALSE(shown);  // scale ends at 0.625 s
  engine.RunFor(0.05);
  EXPECT_TRUE(shown);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 2);

  AnimationUtils::ScaleHalfClose(go, group, 2, 1, [&] { closed = true; });
  engine.RunFor(0.28);
  // The close is still running at 0.28 s and done by 0.33 s. The object is hidden only at the end,
  // so the fade can be seen.
  EXPECT_TRUE(go->activeSelf());
  engine.RunFor(0.05);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

// The item is 100 high, so its edges lie 50 above and below its centre. At 250 its bottom is at
// 200, touching the viewport's top edge, which still counts as visible; at 251 it is outside.
TEST(CheckVisibleRectTransformTest, HiddenOnlyWhollyOutsideTheViewport) {
  engine::Engine engine;
  engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
  canvasGo->AddComponent<engine::Canvas>();
  engine::RectOf(*canvasGo);
  engine::GameObject* viewport = engine::GameObject::Create("Viewport", canvasGo);
  engine::RectTransform& vp = engine::RectOf(*viewport);
  vp.SetSizeDelta({500, 400});  // heights -200 .. 200 around the canvas centre
  engine::GameObject* item = nullptr;
  CheckVisibleRectTransform* check = nullptr;
  {
    engine::BuildScope build;
    item = engine::GameObject::Create("Item", viewport);
    engine::RectOf(*item).SetSizeDelta({100, 100});
    item->AddComponent<engine::CanvasGroup>();
    check = item->AddComponent<CheckVisibleRectTransform>();
    check->viewportRectTransform = &vp;
  }
  auto* group = item->GetComponent<engine::CanvasGroup>();
  struct Case {
    float y;
    bool visible;
  };
  for (const Case& c : {Case{0, true}, Case{250, true} /*bottom exactly on the top edge*/, Case{251, false},
                        Case{-250, true} /*top exactly on the bottom edge*/, Case{-260, false}}) {
    engine::RectOf(*item).SetAnchoredPosition({0, c.y});
    // Moving the item changes nothing by itself; the check needs a frame to run.
    engine.RunFrames(1);
    EXPECT_EQ(group->alpha, c.visible ? 1.0f : 0.0f) << c.y;
    // A hidden item must also stop taking input, since alpha alone would leave an invisible
    // control that can be pressed.
    EXPECT_EQ(group->interactable, c.visible) << c.y;
  }
}

}  // namespace
