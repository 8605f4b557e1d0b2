// Rectangles, layout groups and scroll views.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

TEST_F(UiTest, RectFollowsAnchorsPivotAndOffsets) {
  GameObject* panel = Ui("Panel", nullptr, {400, 200});
  RectTransform& rt = RectOf(*panel);
  EXPECT_EQ(rt.rect(), (Rect{-200, -100, 400, 200}));

  // Stretched with 10-unit margins: offsets set the size against the parent.
  GameObject* bg = Ui("Bg", panel);
  RectTransform& b = RectOf(*bg);
  b.SetAnchors({0, 0}, {1, 1});
  b.SetOffsetMin({10, 10});
  b.SetOffsetMax({-10, -10});
  EXPECT_EQ(b.rect().size(), (Vec2{380, 180}));
  EXPECT_EQ(b.sizeDelta(), (Vec2{-20, -20}));

  // A child pinned to the top-right corner moves when the parent grows.
  GameObject* badge = Ui("Badge", panel, {20, 20});
  RectTransform& d = RectOf(*badge);
  d.SetAnchors({1, 1}, {1, 1});
  d.SetPivot({1, 1});
  d.SetAnchoredPosition({0, 0});
  auto corners = d.GetWorldCorners();
  EXPECT_EQ(corners[2], (Vec3{200, 100, 0}));
  EXPECT_EQ(corners[0], (Vec3{180, 80, 0}));
  rt.SetSizeDelta({600, 200});
  EXPECT_EQ(d.GetWorldCorners()[2], (Vec3{300, 100, 0}));
  EXPECT_EQ(b.rect().width, 580);

  // Moving the transform moves the anchored position with it.
  badge->transform().SetLocalPosition({290, 100, 0});
  EXPECT_EQ(d.anchoredPosition(), (Vec2{-10, 0}));

  // A root canvas covers its size.
  EXPECT_EQ(RectOf(*canvasObject).rect().size(), (Vec2{1000, 2000}));
}

// Rectangles are kept between layout changes: each thing a rectangle depends on, changed after it
// was read, shows in the next read.
TEST_F(UiTest, AKeptRectFollowsEveryChangeItDependsOn) {
  GameObject* a = Ui("A", nullptr, {400, 200});
  GameObject* b = Ui("B", nullptr, {800, 600});
  RectTransform& child = RectOf(*Ui("Child", a));
  child.SetAnchors({0, 0}, {1, 1});
  child.SetSizeDelta({-20, -20});
  EXPECT_EQ(child.rect().size(), (Vec2{380, 180}));

  RectOf(*a).SetSizeDelta({500, 300});  // the parent's size
  EXPECT_EQ(child.rect().size(), (Vec2{480, 280}));
  child.gameObject().transform().SetParent(&b->transform(), false);  // a new parent
  EXPECT_EQ(child.rect().size(), (Vec2{780, 580}));
  RectOf(*b).SetAnchors({0, 0}, {1, 1});  // the parent's anchors, against the canvas
  EXPECT_EQ(child.rect().size(), (Vec2{1780, 2580}));
  canvas->SetSize({500, 1000});  // the canvas
  EXPECT_EQ(child.rect().size(), (Vec2{1280, 1580}));
  Destroy(b->GetComponent<RectTransform>());  // a parent without a rectangle
  EXPECT_EQ(child.rect().size(), (Vec2{-20, -20}));
  EXPECT_EQ(b->GetComponent<RectTransform>(), nullptr);
  RectTransform* again = b->AddComponent<RectTransform>();  // and one added back
  EXPECT_EQ(b->GetComponent<RectTransform>(), again);
  EXPECT_EQ(child.rect().size(), (Vec2{80, 80}));
}

TEST_F(UiTest, VerticalGroupStacksActiveChildrenWithPaddingAndSpacing) {
  GameObject* list = Ui("List", nullptr, {300, 1000});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 20, 0};
  group->spacing = 5;
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = false;
  std::vector<RectTransform*> rows;
  for (float h : {50.0f, 80.0f, 30.0f}) rows.push_back(&RectOf(*Ui("Row", list, {100, h})));
  rows[1]->gameObject().SetActive(false);  // hidden rows take no space
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(*list));

  // Top-left of the list is (-150, 500); rows hang below the top padding.
  const Rect r0 = rows[0]->WorldRect();
  const Rect r2 = rows[2]->WorldRect();
  EXPECT_EQ((Vec2{r0.x, r0.yMax()}), (Vec2{-140, 480}));
  EXPECT_EQ((Vec2{r2.x, r2.yMax()}), (Vec2{-140, 480 - 50 - 5}));
  EXPECT_EQ(group->PreferredSize(), (Vec2{120, 20 + 50 + 5 + 30}));

  rows[1]->gameObject().SetActive(true);
  engine.Step(1.0 / 60);  // groups also lay out after each frame's updates
  EXPECT_EQ(rows[2]->WorldRect().yMax(), 480 - 50 - 5 - 80 - 5);
}

TEST_F(UiTest, HorizontalGroupCentresAndControlsSizes) {
  GameObject* bar = Ui("Bar", nullptr, {500, 100});
  auto* group = bar->AddComponent<HorizontalLayoutGroup>();
  group->childAlignment = TextAnchor::MiddleCenter;
  group->spacing = 10;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  group->childControlHeight = true;
  auto& a = RectOf(*Ui("A", bar, {100, 40}));
  auto& b = RectOf(*Ui("B", bar, {100, 40}));
  b.gameObject().AddComponent<LayoutElement>()->preferredHeight = 60;
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(*bar));
  // 210 units of children centred in 500: they start 145 in from the left edge (-250).
  EXPECT_EQ(a.WorldRect(), (Rect{-105, -20, 100, 40}));
  EXPECT_EQ(b.WorldRect(), (Rect{5, -30, 100, 60}));
}

// A group with no child to place (one hidden, one without a rectangle) skips its late layout
// while nothing changes; each change that gives it a child to place is laid out in the next frame.
struct IdleGroupCase {
  const char* name;
  std::function<void(UiWorld&, GameObject& list, GameObject& hidden, GameObject& plain)> change;
  const char* placed;  // the child laid out at the group's top-left after the change
};

class IdleGroupTest : public UiTest, public ::testing::WithParamInterface<IdleGroupCase> {};

TEST_P(IdleGroupTest, AChildThatComesToTakePartIsLaidOut) {
  GameObject* list = Ui("List", nullptr, {300, 1000});
  list->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
  GameObject* hidden = Ui("Hidden", list, {100, 50});
  hidden->SetActive(false);
  GameObject* plain = GameObject::Create("Plain", list);
  Ui("Away", nullptr, {100, 50});
  engine.RunFrames(3);
  GetParam().change(*this, *list, *hidden, *plain);
  engine.Step(1.0 / 60);
  const Transform* t = list->transform().Find(GetParam().placed);
  ASSERT_NE(t, nullptr);
  const Rect r = t->gameObject().GetComponent<RectTransform>()->WorldRect();
  EXPECT_EQ((Vec2{r.x, r.yMax()}), (Vec2{-150, 500}));
}

const IdleGroupCase kIdleGroupCases[] = {
    {"HiddenChildShown", [](UiWorld&, GameObject&, GameObject& hidden, GameObject&) { hidden.SetActive(true); },
     "Hidden"},
    {"RectangleAdded", [](UiWorld&, GameObject&, GameObject&, GameObject& plain) { RectOf(plain).SetSizeDelta({100, 50}); },
     "Plain"},
    {"ChildCreated", [](UiWorld& w, GameObject& list, GameObject&, GameObject&) { w.Ui("New", &list, {100, 50}); },
     "New"},
    {"ChildMovedIn",
     [](UiWorld&, GameObject& list, GameObject&, GameObject&) {
       GameObject::Find("Away")->transform().SetParent(&list.transform(), false);
     },
     "Away"},
    {"HiddenChildShownAndAnotherHidden",
     [](UiWorld&, GameObject&, GameObject& hidden, GameObject& plain) {
       plain.SetActive(false);
       hidden.SetActive(true);
     },
     "Hidden"},
    // A frame after an active flag changed elsewhere (the group found its children the same then).
    {"HiddenChildShownAfterAnotherObjectHidden",
     [](UiWorld& w, GameObject&, GameObject& hidden, GameObject&) {
       GameObject::Find("Away")->SetActive(false);
       w.engine.Step(1.0 / 60);
       hidden.SetActive(true);
     },
     "Hidden"},
};

INSTANTIATE_TEST_SUITE_P(Changes, IdleGroupTest, ::testing::ValuesIn(kIdleGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An idle group keeps its children's active flags up to a count; at that count and past it, a
// child shown late among many hidden ones is laid out too.
TEST_F(UiTest, AGroupOfManyHiddenChildrenLaysOutTheOneShown) {
  for (const int count : {64, 70}) {
    GameObject* list = Ui("List" + std::to_string(count), nullptr, {300, 10000});
    list->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    std::vector<GameObject*> rows;
    for (int i = 0; i < count; ++i) {
      rows.push_back(Ui("Row" + std::to_string(i), list, {100, 50}));
      rows.back()->SetActive(false);
    }
    engine.RunFrames(3);
    for (const int shown : {count - 1, 3}) {
      GameObject& row = *rows[static_cast<std::size_t>(shown)];
      row.SetActive(true);
      engine.Step(1.0 / 60);
      const Rect r = RectOf(row).WorldRect();
      EXPECT_EQ((Vec2{r.x, r.yMax()}), (Vec2{-150, 5000})) << count << " children, row " << shown;
      row.SetActive(false);
      engine.RunFrames(2);
    }
    Destroy(list);
  }
}

TEST_F(UiTest, GridFillsRowsFromTheStartCorner) {
  GameObject* grid = Ui("Grid", nullptr, {400, 400});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  g->padding = {5, 0, 5, 0};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&RectOf(*Ui("Cell", grid)));
  auto* fitter = grid->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(*grid));

  EXPECT_EQ(RectOf(*grid).rect().height, 5 + 50 + 10 + 50);
  const float top = RectOf(*grid).WorldRect().yMax();
  EXPECT_EQ(cells[0]->WorldRect(), (Rect{-195, top - 5 - 50, 100, 50}));
  EXPECT_EQ(cells[2]->WorldRect().x, -195 + 220);
  EXPECT_EQ(cells[3]->WorldRect(), (Rect{-195, top - 5 - 110, 100, 50}));
}

class ScrollTest : public UiTest {
 protected:
  ScrollTest() {
    GameObject* view = Ui("Scroll", nullptr, {200, 400});
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform& c = RectOf(*Ui("Content", view));
    c.SetAnchors({0, 1}, {1, 1});
    c.SetPivot({0.5f, 1});
    c.SetSizeDelta({0, 1400});
    c.SetAnchoredPosition({0, 0});
    scroll->content = &c;
    content = &c;
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionMapsTopToOneAndBottomToZero) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
}

TEST_F(ScrollTest, InertiaSlowsToAStopAndClampedStopsAtTheEdge) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->SetVerticalNormalizedPosition(0.5f);
  scroll->SetVelocity({0, 300});
  engine.Step(1.0 / 60);
  const float afterOne = content->anchoredPosition().y;
  EXPECT_GT(afterOne, 500);
  EXPECT_LT(scroll->velocity().y, 300);
  engine.RunFor(10);
  EXPECT_EQ(scroll->velocity().y, 0);
  const float rest = content->anchoredPosition().y;
  // About v / ln(1/rate) units: 300 / 2 = 150.
  EXPECT_NEAR(rest, 650, 5);
  engine.RunFor(1);
  EXPECT_EQ(content->anchoredPosition().y, rest);

  scroll->SetVelocity({0, 5000});
  engine.RunFor(5);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000);
  EXPECT_EQ(scroll->velocity().y, 0);
}

// A scroll view at rest keeps its content's bounds; a move of the view itself, of its content or a
// change of the content's size still reaches the clamping.
TEST_F(ScrollTest, TheContentBoundsFollowMovesAndResizesAtRest) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->SetVerticalNormalizedPosition(0.5f);
  engine.RunFor(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500);
  content->SetSizeDelta({0, 800});  // 400 hidden now: 500 is past the end
  engine.RunFor(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
  content->gameObject().transform().SetLocalPosition({0, -1000, 0});  // moved by hand above the top
  engine.RunFor(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

  // An icon flying elsewhere moves a transform every frame; a move on the content's own chain
  // made in such a frame still counts.
  RectTransform& icon = RectOf(*Ui("Icon", nullptr, {10, 10}));
  for (int i = 0; i < 3; ++i) {
    icon.SetAnchoredPosition({static_cast<float>(i), 0});
    engine.Step(1.0 / 60);
  }
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  content->gameObject().transform().SetLocalPosition({0, 3000, 0});  // far past the end
  icon.SetAnchoredPosition({5, 0});
  engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
}

// With another object moving every frame, the view must still notice a move of its own content.
TEST_F(ScrollTest, AMoveOfTheContentIsSeenWhileOtherObjectsMoveEveryFrame) {
  struct Drifter : Component {
    void Update() override { transform().SetLocalPosition(transform().localPosition() + Vec3{1, 0, 0}); }
  };
  GameObject::Create("Drifter")->AddComponent<Drifter>();
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->SetVerticalNormalizedPosition(0.5f);
  engine.RunFor(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500);
  content->gameObject().transform().SetLocalPosition({0, -1000, 0});  // above the top
  engine.RunFor(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

// A view at rest with its content inside skips its work while nothing it depends on changes;
// each of those, changed at rest, is still seen in the next frame.
struct RestCase {
  const char* name;
  std::function<void(ScrollRect&, RectTransform& content, RectTransform& window)> setup, change;
  float y;  // the content's anchored position after the change and a second of frames
};

class ScrollRestTest : public ScrollTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(ScrollRestTest, AChangeAtRestIsSeen) {
  // A second rectangle in the view's place, not on the content's way to the root.
  RectTransform& window = RectOf(*Ui("Window", nullptr, {200, 400}));
  RectTransform& other = RectOf(*Ui("Other", &scroll->gameObject()));
  other.SetAnchors({0, 1}, {1, 1});
  other.SetPivot({0.5f, 1});
  other.SetSizeDelta({0, 800});
  other.SetAnchoredPosition({0, 500});
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->SetVerticalNormalizedPosition(0.5f);
  if (GetParam().setup) GetParam().setup(*scroll, *content, window);
  engine.RunFor(1);
  const float atRest = scroll->content->anchoredPosition().y;
  GetParam().change(*scroll, *content, window);
  engine.RunFor(1);
  EXPECT_NE(scroll->content->anchoredPosition().y, atRest);
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, GetParam().y);
}

const RestCase kRestCases[] = {
    {"VerticalSwitchedOn",
     [](ScrollRect& s, RectTransform& c, RectTransform&) {
       s.vertical = false;
       c.SetAnchoredPosition({0, 3000});
     },
     [](ScrollRect& s, RectTransform&, RectTransform&) { s.vertical = true; }, 1000},
    {"ClampedAfterUnrestricted",
     [](ScrollRect& s, RectTransform& c, RectTransform&) {
       s.movementType = ScrollRect::MovementType::Unrestricted;
       c.SetAnchoredPosition({0, 3000});
     },
     [](ScrollRect& s, RectTransform&, RectTransform&) { s.movementType = ScrollRect::MovementType::Clamped; }, 1000},
    {"VelocitySet", nullptr, [](ScrollRect& s, RectTransform&, RectTransform&) { s.SetVelocity({0, 5000}); }, 1000},
    {"ContentMovedByHand", nullptr,
     [](ScrollRect&, RectTransform& c, RectTransform&) { c.transform().SetLocalPosition({0, 3000, 0}); }, 1000},
    {"ViewportMovedOffTheContentsChain",
     [](ScrollRect& s, RectTransform&, RectTransform& w) { s.viewport = &w; },
     [](ScrollRect&, RectTransform&, RectTransform& w) {
       w.transform().SetLocalPosition(w.transform().localPosition() + Vec3{0, 600, 0});
     },
     600},
    {"ViewportsParentMoved",
     [](ScrollRect& s, RectTransform&, RectTransform& w) {
       w.transform().SetParent(&GameObject::Create("Frame")->transform());
       s.viewport = &w;
     },
     [](ScrollRect&, RectTransform&, RectTransform& w) {
       Transform& frame = *w.transform().parent();
       frame.SetLocalPosition(frame.localPosition() + Vec3{0, 600, 0});
     },
     600},
    {"ViewportSetAtRest", nullptr,
     [](ScrollRect& s, RectTransform&, RectTransform& w) {
       w.transform().SetLocalPosition(w.transform().localPosition() + Vec3{0, 600, 0});
       s.viewport = &w;
     },
     600},
    {"ContentResized", nullptr, [](ScrollRect&, RectTransform& c, RectTransform&) { c.SetSizeDelta({0, 800}); }, 400},
    {"ViewportResized",
     [](ScrollRect& s, RectTransform&, RectTransform& w) { s.viewport = &w; },
     // Taller than the content: the content's top meets the view's (800 above the centre).
     [](ScrollRect&, RectTransform&, RectTransform& w) { w.SetSizeDelta({200, 1600}); }, 600},
    {"DraggedAtRest", nullptr,
     [](ScrollRect&, RectTransform& c, RectTransform&) { EventSystem::Drag(c.gameObject(), {0, 0}, {0, -200}); }, 300},
    {"NormalizedPositionSet", nullptr,
     [](ScrollRect& s, RectTransform&, RectTransform&) { s.SetVerticalNormalizedPosition(0); }, 1000},
    {"ContentReplaced", nullptr,
     [](ScrollRect& s, RectTransform&, RectTransform&) {
       s.content = s.gameObject().transform().Find("Other")->gameObject().GetComponent<RectTransform>();
     },
     400},
};

INSTANTIATE_TEST_SUITE_P(Changes, ScrollRestTest, ::testing::ValuesIn(kRestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A speed of zero with either sign is no speed: the view stays at rest and its content put.
TEST_F(ScrollTest, ANegativeZeroSpeedIsRest) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->SetVerticalNormalizedPosition(0.5f);
  engine.RunFor(1);
  int changes = 0;
  scroll->onValueChanged.Add([&](Vec2) { ++changes; });
  for (const Vec2 speed : {Vec2{-0.0f, 0}, Vec2{0, -0.0f}, Vec2{-0.0f, -0.0f}}) {
    scroll->SetVelocity(speed);
    engine.RunFor(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500);
  }
  EXPECT_EQ(changes, 0);
  scroll->SetVelocity({0, -300});
  engine.Step(1.0 / 60);
  EXPECT_LT(content->anchoredPosition().y, 500);
}

TEST_F(ScrollTest, DragOnAButtonInsideScrollsTheView) {
  auto* item = Widget<Button>("Item", &content->gameObject());
  int clicks = 0;
  item->onClick.Add([&] { ++clicks; });
  scroll->movementType = ScrollRect::MovementType::Clamped;
  EventSystem::Drag(item->gameObject(), {0, 0}, {0, 300});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(item->Press());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, ElasticPullsBackAfterAnOverDrag) {
  EventSystem::Drag(content->gameObject(), {0, 0}, {0, -200});
  EXPECT_LT(content->anchoredPosition().y, 0);
  EXPECT_GT(content->anchoredPosition().y, -200);  // the rubber band gives less than the finger
  engine.RunFor(2);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);
}

}  // namespace
}  // namespace engine::testing
