#include "engine/ui/tween_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/canvas.h"

using namespace engine;

TEST(TweenUi, AnchoredMoveAndFadeEndWithTheirWidget) {
  Engine engine;
  auto* go = GameObject::Create("Panel");
  RectTransform& rt = RectOf(*go);
  auto* group = go->AddComponent<CanvasGroup>();
  DOAnchorPos(rt, {100, 50}, 0.5f, true)->SetEase(Ease::Linear);
  DOFade(*group, 0.0f, 0.5f)->SetUpdate(true);
  engine.time().timeScale = 0;
  engine.RunFor(0.5);
  EXPECT_EQ(rt.anchoredPosition(), Vec2(0, 0));  // scaled: frozen
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);           // unscaled: done
  engine.time().timeScale = 1;
  engine.RunFor(0.25);
  EXPECT_EQ(rt.anchoredPosition(), Vec2(50, 25));
  DOFade(*group, 1.0f, 1.0f);
  Destroy(group);  // the component alone goes: its fade stops quietly
  engine.RunFor(0.5);
  EXPECT_EQ(rt.anchoredPosition(), Vec2(100, 50));
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

namespace {
// What a tween of `duration` seconds shows after `frames` steps of 1/60 s: the eased share of the
// way from `from` to `to`, each step's time added up as the tween adds it.
float PlainTweenAt(float from, float to, float duration, Ease ease, int frames) {
  double elapsed = 0;
  for (int i = 0; i < frames; ++i) elapsed += 1.0 / 60.0;
  const float share = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
  return from + (to - from) * EaseValue(ease, share);
}
}  // namespace

// The icons fly under a canvas, placed by their anchored position every frame; each frame's place
// must be the plain formula's, whatever the ease, snapping, anchors or the object's own moves.
TEST(TweenUi, AnchoredMovesFollowThePlainFormulaEveryFrame) {
  struct Case {
    const char* name;
    Ease ease;
    bool snapping;
    Vec2 anchor;
    float duration;
  };
  const Case cases[] = {
      {"default ease", Tween::kDefaultEase, false, {0.5f, 0.5f}, 1.0f},
      {"linear, corner anchors", Ease::Linear, false, {0, 1}, 0.5f},
      {"overshooting", Ease::OutBack, false, {1, 0}, 0.75f},
      {"snapped", Ease::InOutQuad, true, {0.5f, 0.5f}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    RectOf(*canvasObject);
    auto* icon = GameObject::Create("Icon", canvasObject);
    RectTransform& rt = RectOf(*icon);
    rt.SetAnchors(c.anchor, c.anchor);
    rt.SetAnchoredPosition({-120.5f, 40.25f});
    const Vec2 from = rt.anchoredPosition(), to{310.0f, -75.5f};
    int updates = 0;
    TweenPtr flight = DOAnchorPos(rt, to, c.duration, c.snapping)->SetEase(c.ease).OnUpdate([&] { ++updates; });
    const int frames = static_cast<int>(c.duration * 60) + 3;
    for (int f = 1; f <= frames; ++f) {
      engine.RunFrames(1);
      Vec2 want{PlainTweenAt(from.x, to.x, c.duration, c.ease, f), PlainTweenAt(from.y, to.y, c.duration, c.ease, f)};
      if (c.snapping) want = {std::round(want.x), std::round(want.y)};
      ASSERT_FLOAT_EQ(rt.anchoredPosition().x, want.x) << "frame " << f;
      ASSERT_FLOAT_EQ(rt.anchoredPosition().y, want.y) << "frame " << f;
    }
    EXPECT_EQ(updates, static_cast<int>(c.duration * 60));
    EXPECT_FALSE(flight->IsActive());
  }
}

// A tween reads its start when it starts: a move of the transform before that is where it
// flies from, and a relative end is an offset from there.
TEST(TweenUi, AnchoredMoveStartsFromWhereTheWidgetIsWhenItStarts) {
  Engine engine;
  RectTransform& rt = RectOf(*GameObject::Create("Icon"));
  DOAnchorPos(rt, {10, 20}, 0.5f)->SetEase(Ease::Linear).SetRelative().SetDelay(0.1f);
  rt.transform().SetLocalPosition({100, 50, 3});  // moved directly, before the delay ends
  engine.RunFor(0.6);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().x, 110.0f);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, 70.0f);
  EXPECT_FLOAT_EQ(rt.transform().localPosition().z, 3.0f);  // depth kept
}
