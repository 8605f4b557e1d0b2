// Buttons, canvas groups and the event system: who gets a touch and who does not.
#include <functional>

#include "engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

// Checks which object receives a simulated touch and which conditions stop it. Button tests build
// a small world with a button under a popup and count clicks through a listener, while the routing
// tests attach a component that logs each pointer and drag callback in order. Touches enter either
// through the button's own press or through the static event system calls, whose result codes are
// compared with what the handlers saw. Those static calls depend on the current event system, so
// enabling, disabling or destroying one changes the outcome.
struct ButtonWorld : UiWorld {
  ButtonWorld() {
    popup = Ui("Popup");
    button = Widget<Button>("Ok", popup);
    button->onClick.Add([this] { ++clicks; });
  }
  GameObject* popup = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

// Googletest builds a new fixture for each TEST_F, so the click count starts at zero every time.
class ButtonTest : public ::testing::Test, public ButtonWorld {};

TEST(Button, PressFiresOnlyWhenEverythingAllowsIt) {
  struct Case {
    const char* what;
    // Runs after the world is built and before the press, so each case changes just the condition
    // it names.
    std::function<void(ButtonWorld&)> setUp;
    bool fires;
  };
  const Case cases[] = {
      {"all allowed", [](ButtonWorld&) {}, true},
      {"button not interactable", [](ButtonWorld& t) { t.button->SetInteractable(false); }, false},
      {"button component disabled", [](ButtonWorld& t) { t.button->SetEnabled(false); }, false},
      {"button object inactive", [](ButtonWorld& t) { t.button->gameObject().SetActive(false); }, false},
      {"parent inactive", [](ButtonWorld& t) { t.popup->SetActive(false); }, false},
      {"event system disabled", [](ButtonWorld& t) { t.eventSystem->SetEnabled(false); }, false},
      {"event system object off", [](ButtonWorld& t) { t.eventSystemObject->SetActive(false); }, false},
      {"canvas disabled", [](ButtonWorld& t) { t.canvas->SetEnabled(false); }, false},
      {"group above not interactable",
       [](ButtonWorld& t) { t.popup->AddComponent<CanvasGroup>()->interactable = false; }, false},
      {"group on the canvas not interactable",
       [](ButtonWorld& t) { t.canvasObject->AddComponent<CanvasGroup>()->interactable = false; }, false},
      {"group above lets touches through",
       [](ButtonWorld& t) { t.popup->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
      {"disabled group has no effect",
       [](ButtonWorld& t) {
         // Left enabled, this group would block the press; the expected click proves that a
         // disabled group is skipped.
         auto* g = t.popup->AddComponent<CanvasGroup>();
         g->interactable = false;
         g->SetEnabled(false);
       },
       true},
      {"inner group ignores the parents' groups",
       [](ButtonWorld& t) {
         // The canvas group alone would block the button, as an earlier case shows. The popup's
         // group sits between them and cuts off that influence.
         t.canvasObject->AddComponent<CanvasGroup>()->interactable = false;
         t.popup->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       true},
      {"faded out but interactable", [](ButtonWorld& t) { t.popup->AddComponent<CanvasGroup>()->alpha = 0; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world per case keeps one case's disabled parts and click count out of the next.
    ButtonWorld fresh;
    c.setUp(fresh);
    EXPECT_EQ(fresh.button->Press(), c.fires);
    EXPECT_EQ(fresh.clicks, c.fires ? 1 : 0);
    // A tap through the event system obeys the same rules.
    EventSystem::Tap(fresh.button->gameObject());
    // The counter carries on from the press above: an allowed case goes from 1 to 2, a blocked one
    // stays at 0.
    EXPECT_EQ(fresh.clicks, c.fires ? 2 : 0);
  }
}

TEST_F(ButtonTest, PointerDownAndUpComeBeforeTheClick) {
  std::vector<std::string> order;
  button->onPointerDown.Add([&] { order.push_back("down"); });
  button->onPointerUp.Add([&] { order.push_back("up"); });
  button->onClick.Add([&] { order.push_back("click"); });
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(order, (std::vector<std::string>{"down", "up", "click"}));
  // A press also leaves the button as the selected object.
  EXPECT_EQ(eventSystem->currentSelectedGameObject(), &button->gameObject());
}

TEST_F(ButtonTest, AListenerMayDestroyTheButton) {
  // The popup is the button's parent, so the button is destroyed while its own click is still
  // being delivered. Press must still return true afterwards.
  button->onClick.Add([this] { Destroy(popup); });
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(clicks, 1);
  engine.Step(1.0 / 60);
  EXPECT_EQ(ScreenReadout::FindAnyButton("Ok"), nullptr);
}

TEST_F(UiTest, CurrentEventSystemFollowsEnabling) {
  EXPECT_EQ(EventSystem::current(), eventSystem);
  auto* second = GameObject::Create("Second")->AddComponent<EventSystem>();
  // A second enabled system does not displace the first; it takes over only once the first is
  // disabled.
  EXPECT_EQ(EventSystem::current(), eventSystem);
  eventSystem->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), second);
  Destroy(&second->gameObject());
  // The first system is still disabled, so nothing is left to fall back on, and no frame has to
  // run before this shows.
  EXPECT_EQ(EventSystem::current(), nullptr);
  EXPECT_EQ(EventSystem::Check(*canvasObject), InputResult::NoEventSystem);
}

// Records pointer and drag events on its object.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  std::vector<std::string> log;
  Vec2 lastDelta{};
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  // The drag flag must already be set when the drag begins; otherwise "begin?" is logged and the
  // exact log comparison fails.
  void OnBeginDrag(PointerEventData& d) override { log.push_back(d.dragging ? "begin" : "begin?"); }
  void OnDrag(PointerEventData& d) override {
    lastDelta = d.delta;
    log.push_back("drag");
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

TEST_F(UiTest, EventsGoToTheNearestHandlerAbove) {
  auto* zone = Widget<Recorder>("Zone");
  // The icon has no handler of its own, so the tap has to climb to its parent.
  GameObject* icon = Ui("Icon", &zone->gameObject());
  EXPECT_EQ(EventSystem::Tap(*icon), InputResult::Delivered);
  EXPECT_EQ(zone->log, (std::vector<std::string>{"down", "up", "click"}));

  GameObject* lonely = Ui("Lonely");
  EXPECT_EQ(EventSystem::Tap(*lonely), InputResult::NoHandler);

  // A disabled handler is passed over, so the same tap now finds none.
  zone->SetEnabled(false);
  EXPECT_EQ(EventSystem::Tap(*icon), InputResult::NoHandler);
}

TEST_F(UiTest, DragPastTheThresholdEndsWithoutAClick) {
  auto* zone = Widget<Recorder>("Zone");
  EXPECT_EQ(EventSystem::Drag(zone->gameObject(), {0, 0}, {100, 0}, 4), InputResult::Delivered);
  EXPECT_EQ(zone->log, (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "drag", "up", "end"}));
  // The delta is per step, not the total: 100 units over 4 steps gives 25 each.
  EXPECT_EQ(zone->lastDelta, (Vec2{25, 0}));

  zone->log.clear();
  // Three steps of 1 unit stay within the drag threshold, so no drag callback runs and the click
  // survives.
  EXPECT_EQ(EventSystem::Drag(zone->gameObject(), {0, 0}, {3, 0}, 3), InputResult::Delivered);
  EXPECT_EQ(zone->log, (std::vector<std::string>{"down", "up", "click"}));  // a wobble is still a tap
}

TEST_F(UiTest, InputOffMidTouchDropsIt) {
  auto* zone = Widget<Recorder>("Zone");
  EXPECT_EQ(EventSystem::BeginTouch(zone->gameObject(), {0, 0}), InputResult::Delivered);
  // Switching the system off between the two halves of the touch abandons it. Switching it back on
  // does not resume it, so the zone gets neither an up nor a click.
  eventSystem->SetEnabled(false);
  EXPECT_EQ(EventSystem::EndTouch({0, 0}), InputResult::NoEventSystem);
  eventSystem->SetEnabled(true);
  EXPECT_FALSE(EventSystem::touching());
  EXPECT_EQ(zone->log, (std::vector<std::string>{"down"}));
}

}  // namespace
}  // namespace engine::testing
