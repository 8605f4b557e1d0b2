#include "engine/ui/tween_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A pooled icon's move made again in place (DOAnchorPosAgain) must show, frame by frame, what a
// new DOAnchorPos with the same callbacks shows: the same places, callbacks and live tweens,
// whatever happened to the move it kept (killed, completed early, held elsewhere, its settings
// changed, in a sequence, started again from its own callback).
TEST(TweenUi, AMoveMadeAgainShowsWhatANewMoveShows) {
  // What a flight's callbacks say; a reused move keeps its callbacks and is told its new flight.
  struct Flight {
    std::string label;
    std::function<void()> then;
  };
  struct World {
    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform* a = nullptr;
    RectTransform* b = nullptr;
    TweenPtr kept, copy;
    std::shared_ptr<Flight> flight;  // the kept move's
    std::vector<std::string> log;
    int reused = 0;
    World() {
      canvas->AddComponent<Canvas>();
      RectOf(*canvas);
      a = &RectOf(*GameObject::Create("A", canvas));
      b = &RectOf(*GameObject::Create("B", canvas));
    }
    void Listen() {
      kept->OnComplete([this, f = flight] {
            log.push_back("done " + f->label);
            if (auto then = f->then) then();
          })
          .OnKill([this, f = flight] { log.push_back("kill " + f->label); });
    }
  };
  using Fly = std::function<void(World&, RectTransform&, int f, float d, std::function<void()> then)>;
  const Fly plain = [](World& w, RectTransform& rt, int f, float d, std::function<void()> then) {
    w.kept = DOAnchorPos(rt, {f * 7.0f, f * -3.0f}, d);
    w.flight = std::make_shared<Flight>(Flight{std::to_string(f), std::move(then)});
    w.Listen();
  };
  const Fly again = [](World& w, RectTransform& rt, int f, float d, std::function<void()> then) {
    if (DOAnchorPosAgain(w.kept, rt, {f * 7.0f, f * -3.0f}, d)) {
      *w.flight = Flight{std::to_string(f), std::move(then)};
      ++w.reused;
      return;
    }
    w.flight = std::make_shared<Flight>(Flight{std::to_string(f), std::move(then)});
    w.Listen();
  };
  struct Case {
    const char* name;
    std::function<void(World&, int f, const Fly&)> before;  // before frame f's flights
  };
  const Case cases[] = {
      {"flights alone", [](World&, int, const Fly&) {}},
      {"killed mid-flight, flown again at once",
       [](World& w, int f, const Fly& fly) {
         if (f == 5) {
           Tweens::Kill(&w.a->gameObject());
           fly(w, *w.a, f, 0.1f, nullptr);
         }
       }},
      {"killed mid-flight, flown again later",
       [](World& w, int f, const Fly&) {
         if (f == 44) Tweens::Kill(&w.a->gameObject());
       }},
      {"completed early by a kill", [](World& w, int f, const Fly&) {
         if (f == 8) w.kept->Kill(true);
       }},
      {"its handle kept elsewhere", [](World& w, int f, const Fly&) {
         if (f == 3) w.copy = w.kept;
         if (f == 30) w.copy = nullptr;
       }},
      {"its settings changed",
       [](World& w, int f, const Fly&) {
         if (f == 2) w.kept->SetEase(Ease::Linear);
         if (f == 21) w.kept->SetDelay(0.05f).SetLoops(2, LoopType::Yoyo);
         if (f == 41) w.kept->SetId("flight").SetUpdate(true);
       }},
      {"flown again from its own completion",
       [](World& w, int f, const Fly& fly) {
         if (f == 25) fly(w, *w.a, f, 0.1f, [&w, &fly] { fly(w, *w.a, 26, 0.15f, nullptr); });
       }},
      {"another widget flown between", [](World& w, int f, const Fly& fly) {
         if (f == 19 || f == 46) fly(w, *w.b, f, 0.2f, nullptr);
       }},
      {"paused, then killed", [](World& w, int f, const Fly&) {
         if (f == 41) Tweens::Pause(&w.a->gameObject());
         if (f == 43) Tweens::Kill(&w.a->gameObject());
       }},
      {"taken into a sequence", [](World& w, int f, const Fly&) {
         if (f == 41) Tweens::Sequence()->AppendInterval(0.1f).Append(w.kept);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> seen[2];
    std::vector<std::string> log[2];
    int reused = 0;
    for (int way = 0; way < 2; ++way) {
      const Fly& fly = way == 0 ? plain : again;
      Engine engine;
      World w;
      for (int f = 1; f <= 80; ++f) {
        c.before(w, f, fly);
        for (int at : {1, 16, 20, 40, 47, 60})
          if (f == at) fly(w, *w.a, f, f < 30 ? 0.25f : 0.2f, nullptr);
        engine.RunFrames(1);
        for (const RectTransform* rt : {w.a, w.b}) {
          seen[way].push_back(rt->anchoredPosition().x);
          seen[way].push_back(rt->anchoredPosition().y);
        }
        seen[way].push_back(static_cast<float>(Tweens::TotalActiveTweens()));
      }
      log[way] = w.log;
      if (way == 1) reused = w.reused;
    }
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(log[1], log[0]);
    EXPECT_GT(reused, 0);  // each case leaves some flights that start after the last has ended
  }
}

// An anchored move takes the tick's short way while it keeps the common shape (one pass, the
// default ease, a plain setter, no update callback, only its own links, in no sequence). Whatever
// is changed midway, it must show what the same move through a getter and setter shows, which
// never takes that way: the same places, callbacks and end every frame.
TEST(TweenUi, AMoveChangedMidwayShowsWhatTheGeneralStepShows) {
  struct World {
    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform* rt[2] = {};
    Ref<RectTransform> live[2];
    GameObject* extra[2] = {};
    TweenPtr move[2];
    std::vector<std::string> log[2];
    World() {
      canvas->AddComponent<Canvas>();
      RectOf(*canvas);
      for (int way = 0; way < 2; ++way) {
        rt[way] = &RectOf(*GameObject::Create(way == 0 ? "Short" : "General", canvas));
        rt[way]->SetAnchoredPosition({-40, 12});
        live[way] = Ref<RectTransform>(rt[way]);
        extra[way] = GameObject::Create("Owner");
      }
    }
    // way 0: the shortcut; way 1: the same move through std::function getter and setter.
    void Fly(int way, Vec2 to, float duration) {
      RectTransform* r = rt[way];
      if (way == 0) {
        if (!DOAnchorPosAgain(move[0], *r, to, duration)) Listen(0);
        return;
      }
      move[1] = Tweens::To<Vec2>([r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); },
                                 to, duration);
      move[1]->SetTarget(&r->gameObject()).SetLink(r);
      Listen(1);
    }
    void Listen(int way) {
      move[way]->OnComplete([this, way] { log[way].push_back("done"); }).OnKill([this, way] {
        log[way].push_back("kill");
      });
    }
  };
  struct Case {
    const char* name;
    std::function<void(World&, int way, int f)> change;  // before frame f
  };
  const Case cases[] = {
      {"left alone", [](World&, int, int) {}},
      {"eased otherwise", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetEase(Ease::InOutCubic);
       }},
      {"given a curve", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetEase([](float p) { return p * p; });
       }},
      {"given a curve, then the default ease again",
       [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetEase([](float p) { return p * p; });
         if (f == 20) w.move[way]->SetEase(Tween::kDefaultEase);
       }},
      {"looped", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetLoops(3, LoopType::Yoyo);
       }},
      {"looped, then held to the pass it is in", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetLoops(3, LoopType::Yoyo);
         if (f == 80) w.move[way]->SetLoops(1);
       }},
      {"kept when it ends, then restarted and looped", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetAutoKill(false);
         if (f == 70) w.move[way]->Restart();
         if (f == 80) w.move[way]->SetLoops(2);
       }},
      {"told of each step", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->OnUpdate([&w, way] { w.log[way].push_back("step"); });
       }},
      {"linked to an owner that goes", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetLink(w.extra[way]);
         if (f == 20) Destroy(w.extra[way]);
       }},
      {"its widget destroyed", [](World& w, int way, int f) {
         if (f == 20) Destroy(w.rt[way]);
       }},
      {"its object destroyed", [](World& w, int way, int f) {
         if (f == 20) Destroy(&w.rt[way]->gameObject());
       }},
      {"re-anchored midway", [](World& w, int way, int f) {
         if (f == 20) w.rt[way]->SetAnchors({0, 1}, {0, 1});
       }},
      {"delayed midway", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetDelay(0.2f);
       }},
      {"delayed midway, then undelayed", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetDelay(0.2f);
         if (f == 30) w.move[way]->SetDelay(0);
       }},
      {"unscaled under a slow time", [](World& w, int way, int f) {
         if (f == 1 && way == 0) Engine::Current().time().timeScale = 0.5f;
         if (f == 10) w.move[way]->SetUpdate(true);
       }},
      {"paused and played", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->Pause();
         if (f == 25) w.move[way]->Play();
       }},
      {"restarted", [](World& w, int way, int f) {
         if (f == 30) w.move[way]->Restart();
       }},
      {"completed early", [](World& w, int way, int f) {
         if (f == 30) w.move[way]->Complete();
       }},
      {"taken into a sequence", [](World& w, int way, int f) {
         if (f == 10) Tweens::Sequence()->AppendInterval(0.1f).Append(w.move[way]);
       }},
      {"told of its pass's end", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->OnStepComplete([&w, way] { w.log[way].push_back("pass"); });
       }},
      {"kept when it ends", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->SetAutoKill(false);
         if (f == 100) w.move[way]->Restart();
       }},
      {"its widget destroyed as its pass ends", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->OnStepComplete([&w, way] { Destroy(w.rt[way]); });
       }},
      {"restarted as it completes", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->OnComplete([&w, way] {
           w.log[way].push_back("done");
           w.move[way]->Restart();
         });
       }},
      {"taken into a sequence as it completes", [](World& w, int way, int f) {
         if (f == 10) w.move[way]->OnComplete([&w, way] {
           w.log[way].push_back("done");
           Tweens::Sequence()->Append(w.move[way]);
         });
       }},
      {"flown again with no length", [](World& w, int way, int f) {
         if (f == 70) w.Fly(way, {5, 5}, 0.0f);
       }},
      {"flown again, then eased otherwise", [](World& w, int way, int f) {
         if (f == 70) w.Fly(way, {5, 5}, 0.5f);
         if (f == 80) w.move[way]->SetEase(Ease::Linear);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    World w;
    std::vector<float> seen[2];
    for (int way = 0; way < 2; ++way) w.Fly(way, {300, -75.5f}, 1.0f);
    for (int f = 1; f <= 130; ++f) {
      for (int way = 0; way < 2; ++way) c.change(w, way, f);
      engine.RunFrames(1);
      for (int way = 0; way < 2; ++way) {
        const bool alive = static_cast<bool>(w.live[way]);
        seen[way].push_back(alive ? w.rt[way]->anchoredPosition().x : -1e9f);
        seen[way].push_back(alive ? w.rt[way]->anchoredPosition().y : -1e9f);
        seen[way].push_back(w.move[way]->IsActive() ? 1.0f : 0.0f);
        seen[way].push_back(w.move[way]->IsComplete() ? 1.0f : 0.0f);
      }
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(w.log[0], w.log[1]);
  }
}
