#include "engine/ui/tween_ui.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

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
