// The popup base classes' guard and one-shot answers, and the tap zone's tap against drag.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "ui/confirm_popup_menu.h"
#include "ui/input_handler.h"

namespace {

struct PopupBaseTest : ::testing::Test {
  // Declared before the popup pointer, which refers to an object living in this engine and owns
  // nothing.
  engine::Engine engine_;
  ConfirmPopupMenu* popup = nullptr;
  int oks = 0, backs = 0, closes = 0;

  void SetUp() override {
    engine::GameObject* go = engine::GameObject::Create("Confirm");
    // The object stays inactive while the popup is added and wired; MoveOnscreen then shows it,
    // and the guard period starts with that opening.
    go->SetActive(false);
    popup = go->AddComponent<ConfirmPopupMenu>();
    popup->OnPopupClose.Add([this] { ++closes; });
    popup->Set([this] { ++oks; }, [this] { ++backs; });
    popup->MoveOnscreen(false);
  }
};

TEST_F(PopupBaseTest, AnswersWaitForTheGuardAndRunOnce) {
  popup->OnOK();
  popup->OnBack();
  EXPECT_EQ(oks, 0);
  EXPECT_EQ(backs, 0);
  // Two refused answers raise one close event between them.
  EXPECT_EQ(closes, 1);  // the hub hears of the request even during the guard
  EXPECT_TRUE(popup->gameObject().activeSelf());
  engine_.RunFor(0.8);
  popup->OnOK();
  // The second answer comes after the guard and before the popup is hidden, so it is the one-shot
  // rule that stops it.
  popup->OnOK();
  EXPECT_EQ(oks, 1);
  // Hiding is checked only after two frames, as it need not happen inside the call.
  engine_.RunFrames(2);
  EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(PopupBaseTest, WithoutAutoHideTheAnswerLeavesThePopupOpen) {
  popup->m_autoHide = false;
  engine_.RunFor(0.8);
  popup->OnOK();
  engine_.RunFrames(2);
  EXPECT_EQ(oks, 1);
  EXPECT_TRUE(popup->gameObject().activeSelf());
}

TEST(InputHandlerTest, ADragRaisesDragStepsAndNoTap) {
  engine::Engine engine;
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine::GameObject* zoneObject = engine::GameObject::Create("TapZone", canvas);
  engine::RectOf(*zoneObject).Stretch();
  auto* zone = zoneObject->AddComponent<InputHandler>();
  int taps = 0;
  float dragged = 0;
  zone->onClick.Add([&] { ++taps; });
  zone->onDrag.Add([&](float v) { dragged += v; });
  engine.RunFrames(1);
  engine::EventSystem::Drag(*zoneObject, {100, 500}, {300, 500}, 4);
  EXPECT_EQ(taps, 0);
  // 200 pixels at 0.1 give 20; the tolerance of 1.5 leaves room for 15 pixels lost before the drag
  // is recognised.
  EXPECT_NEAR(dragged, 20, 1.5);  // 0.1 per pixel, past the drag threshold
  engine::EventSystem::Tap(*zoneObject);
  EXPECT_EQ(taps, 1);
  // Turning click support off silences taps at once, so the count stays at 1.
  zone->m_clickSupport = false;
  engine::EventSystem::Tap(*zoneObject);
  EXPECT_EQ(taps, 1);
}

}  // namespace
