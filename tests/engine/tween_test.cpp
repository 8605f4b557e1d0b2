#include "engine/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {
class TweenTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* go = GameObject::Create("Coin");
  Transform& t = go->transform();
};
}  // namespace

TEST_F(TweenTest, MovesWithEaseAndCompletesOnceAtItsEnd) {
  int completed = 0, updates = 0;
  DOMove(t, {10, 0, 0}, 1.0f)->SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
  engine.RunFrames(30);
  EXPECT_NEAR(t.position().x, 5.0f, 1e-3);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(t.position().x, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(updates, 60);
  engine.RunFrames(10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, EaseEndsAreExact) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::InBack,
                 Ease::OutCubic, Ease::InOutSine, Ease::OutBounce, Ease::OutElastic, Ease::InOutExpo}) {
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << static_cast<int>(e);
  }
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  int completed = 0, killed = 0;
  TweenPtr a = DOLocalMove(t, {4, 0, 0}, 1.0f)->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  a->OnKill([&] { ++killed; });
  engine.RunFrames(15);
  a->Kill();
  EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-3);
  EXPECT_FALSE(a->IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  a->Kill(true);  // already gone: nothing
  EXPECT_EQ(completed, 0);

  TweenPtr b = DOScale(t, 3.0f, 1.0f)->OnComplete([&] { ++completed; });
  engine.RunFrames(1);
  b->Kill(true);
  EXPECT_FLOAT_EQ(t.localScale().x, 3.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByTargetAndById) {
  DOMove(t, {1, 1, 1}, 1.0f);
  DOScale(t, 2.0f, 1.0f);
  float v = 0;
  Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)->SetId("bar");
  EXPECT_TRUE(Tweens::IsTweening(go));
  EXPECT_EQ(Tweens::Kill(go), 2);
  EXPECT_FALSE(Tweens::IsTweening(go));
  EXPECT_EQ(Tweens::Kill("bar", true), 1);
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, UnscaledTweensRunUnderTimeScaleZero) {
  double counted = 0;
  bool called = false;
  Tweens::Counter(0.0, 100.0, 1.0f, [&](double x) { counted = x; })->SetUpdate(true);
  Tweens::DelayedCall(0.5f, [&] { called = true; });  // unscaled by default
  auto scaled = DOMoveX(t, 5.0f, 1.0f);
  engine.time().timeScale = 0;
  engine.RunFor(1.0);
  EXPECT_DOUBLE_EQ(counted, 100.0);
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(t.position().x, 0.0f);
  EXPECT_TRUE(scaled->IsActive());
}

TEST_F(TweenTest, DestroyedTargetStopsWithoutCallbacks) {
  int calls = 0;
  TweenPtr tw = DOMove(t, {5, 0, 0}, 1.0f)->OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  tw->OnKill([&] { ++calls; });
  engine.RunFrames(2);
  const int before = calls;
  Destroy(go);
  engine.RunFrames(120);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(tw->IsActive());
  // A callback that destroys its own target mid-tween is also safe.
  auto* other = GameObject::Create("Other");
  DOMove(other->transform(), {1, 0, 0}, 1.0f)->SetLoops(3).OnStepComplete([&] { Destroy(other); });
  engine.Step(5.0);
  engine.RunFrames(2);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DelayLoopsAndYoyo) {
  float v = 0;
  int steps = 0, done = 0;
  Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
      ->SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .SetLoops(2, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++done; });
  engine.RunFor(0.5);
  EXPECT_FLOAT_EQ(v, 0.0f);
  engine.RunFor(0.5);
  EXPECT_NEAR(v, 1.0f, 1e-4);
  engine.RunFor(0.25);
  EXPECT_NEAR(v, 0.5f, 0.02);
  engine.RunFor(0.3);
  EXPECT_FLOAT_EQ(v, 0.0f);  // yoyo ends where it began
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SequenceKeepsItsOrderEvenInOneLongFrame) {
  std::vector<std::string> log;
  auto seq = Tweens::Sequence();
  seq->Append(DOMoveX(t, 1.0f, 0.5f)->OnComplete([&] { log.push_back("move"); }))
      .Join(DOScale(t, 2.0f, 0.25f)->OnComplete([&] { log.push_back("scale"); }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("callback"); })
      .Append(DOMoveX(t, 3.0f, 0.5f)->OnComplete([&] { log.push_back("move2"); }));
  seq->OnComplete([&] { log.push_back("done"); });
  EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
  engine.RunFor(0.75);
  EXPECT_EQ(log, (std::vector<std::string>{"scale", "move"}));
  engine.Step(5.0);
  EXPECT_EQ(log, (std::vector<std::string>{"scale", "move", "callback", "move2", "done"}));
  EXPECT_FLOAT_EQ(t.position().x, 3.0f);  // the second move started from the first's end

  // Killed early without completing, nothing more runs; completing runs the rest.
  log.clear();
  auto s2 = Tweens::Sequence();
  s2->AppendInterval(1.0f).AppendCallback([&] { log.push_back("late"); });
  engine.RunFrames(2);
  s2->Kill();
  engine.RunFor(2.0);
  EXPECT_TRUE(log.empty());
  auto s3 = Tweens::Sequence();
  s3->AppendInterval(1.0f).AppendCallback([&] { log.push_back("late"); });
  s3->Kill(true);
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST_F(TweenTest, PathPassesThroughWaypoints) {
  DOPath(t, {{0, 0, 10}, {10, 0, 10}}, 2.0f, PathType::Linear)->SetEase(Ease::Linear);
  engine.RunFor(1.0);  // half of 20 units
  EXPECT_NEAR(t.position().z, 10.0f, 1e-3);
  EXPECT_NEAR(t.position().x, 0.0f, 1e-3);
  engine.RunFor(1.0);
  EXPECT_NEAR(t.position().x, 10.0f, 1e-4);
  const auto curve = CatmullRomPath({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 10);
  ASSERT_EQ(curve.size(), 21u);
  EXPECT_NEAR(curve[10].y, 1.0f, 1e-5);  // the curve goes through the middle point
}

// One tween's update callback acts on another in the middle of a tick: what it did holds from that
// moment, for tweens both before and after it in the list, and a tween made there starts next frame.
TEST(TweenTick, ACallbackActingOnOtherTweensMidTick) {
  struct World {
    Engine engine;
    GameObject* early = GameObject::Create("Early");  // its tween steps before the acting one
    GameObject* late = GameObject::Create("Late");    // and this one's after it
    GameObject* made = GameObject::Create("Made");
    TweenPtr earlyTween, lateTween;
  };
  enum Watch { kEarly, kLate, kMade };
  struct Case {
    const char* name;
    std::function<void(World&)> act;  // run on the acting tween's first update only
    Watch watch;
    float after1, after2;  // the watched object's x after one and two frames (< 0: not read)
    bool active;           // the watched tween afterwards
    int updates, completes, kills;
  };
  const Case cases[] = {
      {"later one killed", [](World& w) { w.lateTween->Kill(); }, kLate, 0, 0, false, 0, 0, 1},
      {"later one completed", [](World& w) { w.lateTween->Complete(); }, kLate, 60, 60, false, 1, 1, 1},
      {"later one paused", [](World& w) { w.lateTween->Pause(); }, kLate, 0, 0, true, 0, 0, 0},
      {"later one killed completing", [](World& w) { w.lateTween->Kill(true); }, kLate, 60, 60, false, 1, 1, 1},
      {"later one's target destroyed", [](World& w) { Destroy(w.late); }, kLate, -1, -1, false, 0, 0, 0},
      {"earlier one killed", [](World& w) { w.earlyTween->Kill(); }, kEarly, 1, 1, false, 1, 0, 1},
      {"earlier one completed", [](World& w) { w.earlyTween->Complete(); }, kEarly, 60, 60, false, 2, 1, 1},
      {"a new one", [](World& w) { w.lateTween = DOMoveX(w.made->transform(), 60, 1.0f)->SetEase(Ease::Linear); },
       kMade, 0, 1, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    int updates = 0, completes = 0, kills = 0;
    auto watched = [&](GameObject* go) {
      TweenPtr t = DOMoveX(go->transform(), 60, 1.0f)->SetEase(Ease::Linear);
      if (c.watch == (go == w.early ? kEarly : kLate)) {
        t->OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
        t->OnKill([&] { ++kills; });
      }
      return t;
    };
    w.earlyTween = watched(w.early);
    bool acted = false;
    float probe = 0;
    Tweens::To<float>([&] { return probe; }, [&](float v) { probe = v; }, 1, 1.0f)->OnUpdate([&] {
      if (!acted) c.act(w);
      acted = true;
    });
    w.lateTween = watched(w.late);
    GameObject* object = c.watch == kEarly ? w.early : c.watch == kLate ? w.late : w.made;
    const TweenPtr subject = c.watch == kEarly ? w.earlyTween : w.lateTween;
    for (float want : {c.after1, c.after2}) {
      w.engine.RunFrames(1);
      if (want >= 0) {
        EXPECT_FLOAT_EQ(object->transform().position().x, want);
      }
    }
    EXPECT_EQ(c.watch == kMade ? w.lateTween->IsActive() : subject->IsActive(), c.active);
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, c.kills);
  }
}

// A setter given from outside may destroy what its tween is linked to; the tween then ends in
// that same step (only the shortcuts' own setters are known to run no outside code).
TEST(TweenTick, ASetterThatDestroysItsLinkEndsTheTweenInThatStep) {
  Engine engine;
  GameObject* owner = GameObject::Create("Owner");
  int steps = 0;
  TweenPtr t = Tweens::To<float>([] { return 0.0f; },
                                 [&](float) {
                                   if (++steps == 2) Destroy(owner);
                                 },
                                 1, 1.0f)
                   ->SetLink(owner);
  engine.RunFrames(1);
  EXPECT_TRUE(t->IsActive());
  engine.RunFrames(1);
  EXPECT_FALSE(t->IsActive());
  engine.RunFrames(3);
  EXPECT_EQ(steps, 2);
}

// A kept tween played again, after its end or in its middle, moves along its pass from the start
// as the first time, and completes again.
TEST_F(TweenTest, ARestartedTweenPlaysItsPassAgain) {
  int completed = 0;
  TweenPtr tw = DOMoveX(t, 60.0f, 1.0f)->SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completed; });
  for (const char* when : {"in its middle", "after its end"}) {
    SCOPED_TRACE(when);
    engine.RunFrames(20);  // the first time from the start; the second, past the end it reached
    tw->Restart();
    EXPECT_FLOAT_EQ(t.position().x, 0.0f);
    engine.RunFrames(15);
    EXPECT_NEAR(t.position().x, 15.0f, 1e-3);
    engine.RunFrames(45);
    EXPECT_FLOAT_EQ(t.position().x, 60.0f);
  }
  EXPECT_EQ(completed, 2);
  EXPECT_TRUE(tw->IsActive());
}

// A follower kills its object's tweens and starts a move again every frame. Restarting the kept
// move in place must show, frame by frame, what a kill and a new move show: the same places, to
// the bit (also of a child moved in world space, which depends on the order of the steps, and
// while the icon stands at its target, where the move keeps what it reads and writes), the same
// other tweens killed, a kept handle elsewhere read as killed, and the same for anything done to
// the kept move between its restart and its step.
TEST(TweenFollow, AMoveStartedAgainInPlaceShowsWhatAKillAndANewMoveShow) {
  struct World {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas);
    GameObject* icon = GameObject::Create("Icon", panel);
    GameObject* child = GameObject::Create("Child", icon);
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    TweenPtr kept, copy;
    int kills = 0, starts = 0, completes = 0, calls = 0;
    World() {
      // A pose whose round trips between world and local positions round.
      canvas->transform().SetPosition({0.3f, -1.7f, 0.1f});
      canvas->transform().SetLocalScale({0.37f, 0.37f, 1});
      panel->transform().SetLocalEulerAngles({0, 0, 13});
      panel->transform().SetLocalPosition({11.1f, 7.3f, 0});
      elsewhere->transform().SetLocalScale({1.9f, 0.6f, 1});
    }
  };
  using Follow = std::function<void(World&, Vec3, float)>;
  using Act = std::function<void(World&, int f)>;
  struct Case {
    const char* name;
    // Before frame f's follow (outside the tick, as a late update is).
    std::function<void(World&, int f, const Follow&)> before;
    bool followEveryFrame = true;
    // After frame f's follow, before its tick: through the kept handle.
    Act after = [](World&, int) {};
  };
  const auto none = [](World&, int, const Follow&) {};
  const auto at = [](int frame, Act act) {
    return [frame, act](World& w, int f) {
      if (f == frame) act(w, f);
    };
  };
  const Case cases[] = {
      {"follows alone", none},
      {"a child moves in world space meanwhile",
       [](World& w, int f, const Follow&) {
         if (f == 3) DOMove(w.child->transform(), {5, -7, 1}, 0.5f);
       }},
      {"another tween on the object is killed",
       [](World& w, int f, const Follow&) {
         if (f == 4 || f == 9 || f == 150) DOScale(w.icon->transform(), 2.0f, 1.0f)->OnKill([&w] { ++w.kills; });
       }},
      {"the handle is kept elsewhere",
       [](World& w, int f, const Follow&) {
         if (f == 5) w.copy = w.kept;
       }},
      {"the kept move's ease is changed",
       [](World& w, int f, const Follow&) {
         if (f == 6 || f == 155) w.kept->SetEase(Ease::Linear);
       }},
      {"followed from a tween's callback during the tick",
       [](World& w, int f, const Follow& follow) {
         if (f == 2)
           Tweens::To<float>([] { return 0.0f; }, [](float) {}, 1, 1.0f)->OnUpdate([&w, follow] {
             follow(w, {-3, 4, 0}, 0.2f);
           });
       }},
      {"not followed for longer than the move", none, false},
      {"the parents move, turn and scale while it stands",
       [](World& w, int f, const Follow&) {
         if (f == 152) w.canvas->transform().SetPosition({0.5f, -1.7f, 0.1f});
         if (f == 158) w.panel->transform().SetLocalEulerAngles({0, 0, 14});
         if (f == 164) w.canvas->transform().SetLocalScale({0.41f, 0.37f, 1});
         if (f == 166) w.panel->transform().SetLocalPosition({11.1f, 7.3f, 0});  // set to what it was
       }},
      {"another hand moves it while it stands",
       [](World& w, int f, const Follow&) {
         if (f == 154) w.icon->transform().SetLocalPosition({1, 2, 0});
         if (f == 160) w.icon->transform().SetPosition({-4, 9, 0});
       }},
      {"it changes parent while it stands",
       [](World& w, int f, const Follow&) {
         if (f == 153) w.icon->transform().SetParent(&w.elsewhere->transform());
         if (f == 161) w.icon->transform().SetParent(&w.panel->transform(), false);
         if (f == 167) w.icon->transform().SetParent(nullptr);
       }},
      {"a delay set before its step", none, true, at(12, [](World& w, int) { w.kept->SetDelay(0.05f); })},
      {"a start callback set before its step", none, true,
       at(152, [](World& w, int) { w.kept->OnStart([&w] { ++w.starts; }); })},
      {"a curve set before its step", none, true,
       at(153, [](World& w, int) { w.kept->SetEase([](float p) { return p * 0.5f; }); })},
      {"loops set before its step", none, true, at(14, [](World& w, int) { w.kept->SetLoops(3, LoopType::Yoyo); })},
      {"made relative before its step", none, true, at(154, [](World& w, int) { w.kept->SetRelative(); })},
      {"restarted before its step", none, true, at(155, [](World& w, int) { w.kept->Restart(); })},
      {"paused before its step", none, true, at(15, [](World& w, int) { w.kept->Pause(); })},
      {"completed before its step", none, true,
       at(156, [](World& w, int) { w.kept->OnComplete([&w] { ++w.completes; }).Complete(); })},
      {"killed completing before its step", none, true, at(16, [](World& w, int) { w.kept->Kill(true); })},
      {"taken into a sequence before its step", none, true,
       at(157, [](World& w, int) { Tweens::Sequence()->Append(w.kept).AppendInterval(0.1f); })},
      {"linked to an object destroyed before its step", none, true, at(158, [](World& w, int) {
         w.kept->SetLink(w.elsewhere);
         Destroy(w.elsewhere);
       })},
      {"its object destroyed before its step", none, true, at(159, [](World& w, int) { Destroy(w.icon); })},
      // Each setter, set before a step while the icon moves or while it stands, then followed again.
      {"made unscaled before its step", none, true, at(150, [](World& w, int) { w.kept->SetUpdate(true); })},
      {"given an id before its step", none, true, at(5, [](World& w, int) { w.kept->SetId("icon"); })},
      {"given another target before its step", none, true,
       at(151, [](World& w, int) { w.kept->SetTarget(w.elsewhere); })},
      {"its auto-kill turned off before its step", none, true, at(152, [](World& w, int) { w.kept->SetAutoKill(false); })},
      {"an update callback set before its step", none, true,
       at(6, [](World& w, int) { w.kept->OnUpdate([&w] { ++w.calls; }); })},
      {"a step callback set before its step", none, true,
       at(153, [](World& w, int) { w.kept->OnStepComplete([&w] { ++w.calls; }); })},
      {"a complete callback set before its step", none, true,
       at(154, [](World& w, int) { w.kept->OnComplete([&w] { ++w.calls; }); })},
      {"a kill callback set before its step", none, true, at(155, [](World& w, int) { w.kept->OnKill([&w] { ++w.calls; }); })},
      {"linked to a live object before its step", none, true, at(156, [](World& w, int) { w.kept->SetLink(w.elsewhere); })},
      {"paused and played again before its step", none, true, at(157, [](World& w, int) {
         w.kept->Pause();
         w.kept->Play();
       })},
      {"its settings set to what they hold before its steps", none, true,
       [](World& w, int f) {
         if (f == 4 || f == 158 || f == 159)
           w.kept->SetEase(Tween::kDefaultEase).SetDelay(0).SetLoops(1).SetAutoKill(true).SetUpdate(false).SetRelative(false);
       }},
  };
  const Follow plain = [](World& w, Vec3 to, float d) {
    DOKill(w.icon->transform());
    w.kept = DOMove(w.icon->transform(), to, d);
  };
  const Follow again = [](World& w, Vec3 to, float d) { DOMoveAgain(w.kept, w.icon->transform(), to, d); };
  // A target that moves, then stands long enough for the icon to come to rest at it, and jumps;
  // and a duration that changes once.
  const auto target = [](int f) {
    const int g = f < 8 ? f : f < 180 ? 8 : f < 220 ? 40 : 12;
    return Vec3{static_cast<float>(g * 3), static_cast<float>(100 - g), 0};
  };
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> seen[2];
    int counts[2][4] = {};
    bool copyActive[2] = {false, false};
    for (int way = 0; way < 2; ++way) {
      const Follow& follow = way == 0 ? plain : again;
      Engine engine;
      World w;
      const Ref<GameObject> icon(w.icon);
      for (int f = 1; f <= 240 && icon; ++f) {
        c.before(w, f, follow);
        if (c.followEveryFrame || f < 10 || f > 30) follow(w, target(f), f < 200 ? 0.2f : 0.3f);
        c.after(w, f);
        engine.RunFrames(1);
        if (!icon) break;
        for (const Transform* t : {&w.icon->transform(), &w.child->transform()})
          for (const Vec3 v : {t->position(), t->localPosition(), t->localScale()})
            for (const float x : {v.x, v.y, v.z}) seen[way].push_back(bits(x));
        seen[way].push_back(Tweens::IsTweening(w.icon) ? 1 : 0);
        seen[way].push_back(static_cast<std::uint32_t>(Tweens::TotalActiveTweens()));
      }
      counts[way][0] = w.kills, counts[way][1] = w.starts, counts[way][2] = w.completes, counts[way][3] = w.calls;
      copyActive[way] = w.copy && w.copy->IsActive();
    }
    EXPECT_EQ(seen[1], seen[0]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(counts[1][i], counts[0][i]) << i;
    EXPECT_EQ(copyActive[1], copyActive[0]);
  }
}

// A tween ends at its next step once any object it is linked to is gone, however many links it
// has (the first two are kept apart from the rest).
TEST(TweenLinks, AnyGoneLinkEndsTheTweenAtItsNextStep) {
  for (int links = 1; links <= 4; ++links)
    for (int gone = -1; gone < links; ++gone) {  // -1: none destroyed
      SCOPED_TRACE(std::to_string(links) + " links, destroyed " + std::to_string(gone));
      Engine engine;
      std::vector<GameObject*> owners;
      float v = 0;
      auto tween = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
      for (int i = 0; i < links; ++i) {
        owners.push_back(GameObject::Create("Owner" + std::to_string(i)));
        if (i == 0) tween->SetTarget(owners.back());
        else tween->SetLink(owners.back());
      }
      engine.RunFrames(1);
      const float before = v;
      if (gone >= 0) Destroy(owners[static_cast<std::size_t>(gone)]);
      engine.RunFrames(1);
      EXPECT_EQ(tween->IsActive(), gone < 0);
      if (gone >= 0) {
        EXPECT_EQ(v, before);
      } else {
        EXPECT_GT(v, before);
      }
    }
}

// A flight's step asks whether it is inside its pass by one compare of its share's bits: the
// answer is the plain test's at the pass's ends, on either side of the last share inside, and
// for the shares no time should give.
TEST(TweenPass, OneCompareTellsAShareInsideItsPassAsThePlainTestDoes) {
  const auto plain = [](double n) { return n >= 0 && n + detail::kPassEps < 1; };
  const double last = std::bit_cast<double>(detail::PassEndBits() - 1);
  const double cases[] = {0.0,
                          std::numeric_limits<double>::denorm_min(),
                          1e-300,
                          0.5,
                          std::nextafter(last, 0.0),
                          last,
                          std::nextafter(last, 2.0),
                          std::nextafter(std::nextafter(last, 2.0), 2.0),
                          1 - detail::kPassEps,
                          1.0,
                          2.0,
                          -1e-300,
                          -0.5,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          -std::numeric_limits<double>::quiet_NaN()};
  for (double n : cases) EXPECT_EQ(detail::InsidePass(n), plain(n)) << n;
  EXPECT_TRUE(plain(last));
  EXPECT_FALSE(plain(std::nextafter(last, 2.0)));
  // A negative zero is the one share told otherwise; no step's time gives it.
  EXPECT_FALSE(detail::InsidePass(-0.0));
}

// A path tween keeps its path's lengths from its start: each frame's place must be PointOnPath's
// on the whole path (worked out afresh), for straight and curved paths, ones with a segment of no
// length, and shares past either end.
TEST(TweenPath, EachFramesPlaceIsWhatThePathGivesWorkedOutAfresh) {
  struct Case {
    const char* name;
    std::vector<Vec3> waypoints;
    PathType type;
    Ease ease;
  };
  const Case cases[] = {
      {"straight", {{4, 0, 1}, {4, 3, 1}, {-2, 3, 0}}, PathType::Linear, Ease::Linear},
      {"a segment of no length", {{4, 0, 1}, {4, 0, 1}, {0, 5, 2}}, PathType::Linear, Ease::InOutSine},
      {"curved", {{1, 1, 0}, {2, 0, 0}, {3, 2, 1}}, PathType::CatmullRom, Tween::kDefaultEase},
      {"overshooting both ends", {{3, 0, 0}, {3, 3, 3}}, PathType::Linear, Ease::InOutBack},
      {"nowhere to go", {{0.5f, 0.25f, 0}}, PathType::Linear, Ease::Linear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Transform& t = GameObject::Create("Walker")->transform();
    t.SetPosition({0.5f, 0.25f, 0});
    std::vector<Vec3> path{t.position()};
    path.insert(path.end(), c.waypoints.begin(), c.waypoints.end());
    if (c.type == PathType::CatmullRom) path = CatmullRomPath(path, 10);
    const float duration = 0.5f;
    DOPath(t, c.waypoints, duration, c.type)->SetEase(c.ease);
    double elapsed = 0;
    for (int f = 1; f <= 33; ++f) {
      engine.RunFrames(1);
      elapsed += 1.0 / 60.0;
      const float share = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
      const Vec3 want = PointOnPath(path, EaseValue(c.ease, share));
      ASSERT_EQ(t.position().x, want.x) << "frame " << f;
      ASSERT_EQ(t.position().y, want.y) << "frame " << f;
      ASSERT_EQ(t.position().z, want.z) << "frame " << f;
    }
  }
}
