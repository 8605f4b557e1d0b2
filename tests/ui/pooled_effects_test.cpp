/*
 * Exercises pooled reward icons, floating texts, particle bursts and hit sparks by stepping the
 * engine's clock by hand, so that callbacks can be placed in time. The fixture registers three
 * prefab templates, builds a hub and a pooling manager in code, then runs one frame so that the
 * pools exist. A test launches effects, advances time and checks the callbacks run, the active
 * objects and the free counts. Later tests start flights through the hub instead. Callbacks append
 * to one shared list, so their order is checked too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "room/head_menu.h"
#include "ui/game_pooling_manager.h"
#include "ui/menu_manager.h"

namespace {

constexpr const char* kIcon = "Prefabs/Test/Icon";
constexpr const char* kText = "Prefabs/Test/FloatingText";
constexpr const char* kBurst = "Prefabs/Test/Burst";

// Counts the icons that came out in the popup layer.
struct LaunchCounter : engine::Component {
  static inline int launches = 0;  // in the popup layer
  static inline int enables = 0;   // anywhere, creation included
  void OnEnable() override {
    ++enables;
    // Only the direct parent's name decides, so the layer has to keep the name Build gives it; an
    // icon without a parent adds to enables alone.
    if (gameObject().parent() && gameObject().parent()->name() == "Popups") ++launches;
  }
};

class PoolingFixture : public ::testing::Test {
 protected:
  // The raw pointers below refer to objects created while this engine lives, and the fixture never
  // deletes them itself.
  engine::Engine engine;
  MenuManager* hub = nullptr;
  GamePoolingManager* pooling = nullptr;
  engine::GameObject* layer = nullptr;
  std::vector<std::string> ran;
  int frame = 0;

  void SetUp() override {
    auto& resources = engine.resources();
    resources.RegisterTemplate(kIcon, [](engine::GameObject& root) {
      engine::RectOf(root);
      root.AddComponent<LaunchCounter>();
    });
    // The counters are static and would carry over from one test to the next, so they restart
    // here, before Build makes an icon.
    LaunchCounter::launches = LaunchCounter::enables = 0;
    resources.RegisterTemplate(kText, [](engine::GameObject& root) {
      engine::RectOf(root);
      engine::GameObject::Create("Label", &root)->AddComponent<engine::Text>();
    });
    resources.RegisterTemplate(kBurst, [](engine::GameObject& root) {
      engine::RectOf(root);
      auto* particles = root.AddComponent<engine::ParticleSystem>();
      particles->main.duration = 0.8f;
      particles->main.loop = false;
    });
  }

  // Every pool from the icon template with the given size, some with their own kinds.
  void Build(int size) {
    // The scope stays open until Build returns, so the hub's pooling object, the popup layer and
    // the pool entries are all assigned while it is still open.
    engine::BuildScope build;
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectOf(*canvas);
    hub = engine::GameObject::Create("MenuManager", canvas)->AddComponent<MenuManager>();
    hub->m_pooling = engine::GameObject::Create("Pooling", canvas);
    layer = engine::GameObject::Create("Popups", canvas);
    engine::RectOf(*layer);
    hub->popupTransform = layer;
    pooling = engine::GameObject::Create("GamePoolingManager")->AddComponent<GamePoolingManager>();
    for (PoolObject* entry : {&pooling->m_createMoney, &pooling->m_createCoin, &pooling->m_createCoinMain,
                              &pooling->m_createAdFreeTicketMain, &pooling->m_createExp, &pooling->m_createMuscle,
                              &pooling->m_createSubmainExp, &pooling->m_createShopMoneyEffect, &pooling->m_getMoney,
                              &pooling->m_HitVFX1, &pooling->m_HitVFX2})
      *entry = {kIcon, size};
    for (PoolObject* entry : {&pooling->m_createMoneyNumber, &pooling->m_createHitDamage, &pooling->m_createTiming})
      *entry = {kText, size};
    for (PoolObject* entry : {&pooling->m_createUpgrade, &pooling->m_getExp, &pooling->m_createMoneyReward})
      *entry = {kBurst, size};
  }
  void Start(int size) {
    Build(size);
    // The pools come into being in this first frame. Changing an entry of the manager afterwards
    // needs a pool made by hand, as the particle test does for its submain effect.
    engine.RunFrames(1);
  }
  int ActiveUnder(engine::GameObject* parent) const {
    int n = 0;
    // Adds each bool as 0 or 1. Only direct children count, so an active label inside an inactive
    // copy is not seen.
    for (const auto& child : parent->children()) n += child->activeSelf();
    return n;
  }
  std::function<void()> Note(std::string what) {
    // Copies the label but keeps a pointer to the fixture, so the callback may outlive this call
    // but not the test.
    return [this, what] { ran.push_back(what); };
  }
};

TEST_F(PoolingFixture, PoolsAreBuiltUnderTheHubsPoolingObjectWhenTheComponentStarts) {
  Start(3);
  EXPECT_EQ(pooling->poolingParent(), &hub->m_pooling->transform());
  EXPECT_EQ(pooling->_createMoneyPool->AvailableCount(), 3u);
  EXPECT_EQ(pooling->_getMusclePool, nullptr);  // no template set up
  // Two hit entries were given templates, so two pools are listed, and the list shares them with
  // the named members rather than making its own.
  ASSERT_EQ(pooling->_listHitVFX.size(), 2u);
  EXPECT_EQ(pooling->_listHitVFX[0], pooling->_createHitVFX1Pool);
  EXPECT_EQ(ActiveUnder(hub->m_pooling.Get()), 0);
}

TEST_F(PoolingFixture, ASingleFlightArrivesReturnsAndThenCallsBack) {
  Start(2);
  pooling->AddMoneyEffect({0, 0, 0}, {100, 200, 0}, Note("money"));
  EXPECT_EQ(pooling->_createMoneyPool->AvailableCount(), 1u);
  // Brackets a flight of about one second: nothing may be reported at 0.9 s, and by 1.1 s the
  // callback has run and the icon is back, taking the count from 1 to 2.
  engine.RunFor(0.9);
  EXPECT_TRUE(ran.empty());
  engine.RunFor(0.2);
  EXPECT_EQ(ran, std::vector<std::string>{"money"});
  EXPECT_EQ(pooling->_createMoneyPool->AvailableCount(), 2u);
}

TEST_F(PoolingFixture, AFlightFromAnEmptyOrMissingPoolStillCallsBack) {
  Start(1);
  pooling->AddCoinEffect({}, {10, 10, 0}, Note("first"));
  pooling->AddCoinEffect({}, {10, 10, 0}, Note("empty pool"));  // the only icon is flying
  // No frame has run since the calls, so a flight that gets no icon calls back inside the call
  // itself, while the one that got the icon is still pending.
  EXPECT_EQ(ran, std::vector<std::string>{"empty pool"});
  pooling->_createMusclePool = nullptr;
  pooling->AddProgressMuscleEffect({}, {}, Note("no pool"));
  // At 0.5 s this flight is shorter than the coin's, so it reports before the coin although it
  // started later.
  pooling->AddExpEffect({}, {}, 0.5f, Note("exp"));
  engine.RunFor(1.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"empty pool", "no pool", "exp", "first"}));
}

TEST_F(PoolingFixture, ALayeredBurstSkipsOnlyTheIconsItCannotTakeAndCallsBackOnTime) {
  Start(10);
  pooling->AddMoneyRewardEffect(&layer->transform(), &hub->m_pooling->transform(), {}, {0, 500, 0}, 20, 1.5f,
                                Note("burst"));
  // Icons 0..9 leave in the first 0.35 s; 10..13 find the pool empty; 14.. reuse the first arrivals.
  engine.RunFor(0.34);
  // With one icon every 0.035 s, the tenth is due at 9 x 0.035 = 0.315 s and the eleventh at 0.35
  // s, so at 0.34 s exactly ten are out and the pool is empty.
  EXPECT_EQ(ActiveUnder(layer), 10);
  EXPECT_EQ(pooling->_createShopMoneyEffectPool->AvailableCount(), 0u);
  // Total time is now 1.34 s, short of the requested 1.5 s; the next step takes it to 1.54 s. The
  // icons that could not be taken neither delay the callback nor bring it forward.
  engine.RunFor(1.0);
  EXPECT_TRUE(ran.empty());
  engine.RunFor(0.2);
  EXPECT_EQ(ran, std::vector<std::string>{"burst"});
  engine.RunFor(1);
  EXPECT_EQ(ActiveUnder(layer), 0);
  EXPECT_EQ(pooling->_createShopMoneyEffectPool->AvailableCount(), 10u);
}

TEST_F(PoolingFixture, CollectBurstUnderThePoolingObjectIsCappedAtFifty) {
  Start(60);
  // Filling the pools already enabled the icons once each, so only the difference from this point
  // counts launches.
  const int created = LaunchCounter::enables;
  pooling->AddCoinCollectEffect({}, {0, 300, 0}, 80, 3.0f, Note("80"));
  // A burst of no icons still waits out its 0.5 s before calling back, which is why "0" comes
  // first in the list although it was started second.
  pooling->AddCoinCollectEffect({}, {0, 300, 0}, 0, 0.5f, Note("0"));
  engine.RunFor(3.05);
  EXPECT_EQ(ran, (std::vector<std::string>{"0", "80"}));
  // The pool holds 60, more than the 50 launched out of 80, so it is the cap and not a shortage of
  // icons that limits the burst.
  EXPECT_EQ(LaunchCounter::enables - created, 50);
  EXPECT_EQ(pooling->_createCoinMainPool->AvailableCount(), 60u);
  EXPECT_EQ(ActiveUnder(hub->m_pooling.Get()), 0);
}

TEST_F(PoolingFixture, APoolOfSizeZeroGrowsInsteadOfRunningDry) {
  Start(0);
  pooling->AddCoinCollectEffect({}, {0, 300, 0}, 30, 1.6f, Note("done"));
  // The thirtieth icon leaves at 29 x 0.035 = 1.015 s and flies for about 0.5 s, so all are back
  // by roughly 1.52 s, before the count is taken at 1.65 s.
  engine.RunFor(1.65);
  EXPECT_EQ(ran, std::vector<std::string>{"done"});
  // Grown to the icons in the air at once (about 0.5 s / 0.035 s), all back now.
  EXPECT_GE(pooling->_createCoinMainPool->AvailableCount(), 14u);
  // 0.5 / 0.035 is about 14.3, hence a range of 14 to 16. A pool that made a new icon for each
  // launch would end at 30.
  EXPECT_LE(pooling->_createCoinMainPool->AvailableCount(), 16u);
}

// An icon's flights reuse its last move once that move has ended: whatever happened to an earlier
// flight, each flight that lands calls back once, on the frame a flight of its own would land
// (60 frames of 1/60 s after the one it left in, counting that one), and the pool is as before.
// The fixture run by hand, one engine per case.
struct PoolingRun : PoolingFixture {
  // An empty body makes the fixture a concrete class, so a test can create it as a plain object;
  // the using-declarations turn its protected members public.
  void TestBody() override {}
  using PoolingFixture::engine, PoolingFixture::hub, PoolingFixture::pooling, PoolingFixture::ran,
      PoolingFixture::frame, PoolingFixture::SetUp, PoolingFixture::Start;
};

// Each case is a small script called before each frame's step. A flight started before step n
// lands in step n + 59: the one of frame 130 reports at 189.
TEST(PooledFlights, FlightsOfOneIconEachLandOnceOnTheirOwnFrame) {
  struct Case {
    const char* name;
    int size;
    std::function<void(PoolingRun&, int frame)> at;  // before the frame's step
    std::vector<std::string> want;                       // "label@frame" as they ran
    std::size_t available;                               // in the pool at the end
  };
  const auto fly = [](PoolingRun& t, const std::string& label) {
    // The label is copied because the callback runs long after this call; the run is held by
    // reference and outlives its flights. The frame is read at landing, not at launch.
    t.pooling->AddMoneyEffect({0, 0, 0}, {100, 200, 0}, [&t, label] {
      t.ran.push_back(label + "@" + std::to_string(t.frame));
    });
  };
  const auto flyingIcon = [](PoolingRun& t) -> engine::GameObject* {
    // Takes the first active child, so it names a particular flight only while a single icon is
    // out; with none out the answer is null.
    for (const auto& child : t.hub->m_pooling->children())
      if (child->activeSelf()) return child.get();
    return nullptr;
  };
  const Case cases[] = {
      {"one icon, one flight after another", 1,
       [&](PoolingRun& t, int f) {
         // The pool holds one icon, so the flight of frame 61 takes it one frame after it landed
         // in frame 60. The one of frame 130 follows a long rest instead.
         if (f == 1 || f == 61 || f == 130) fly(t, "m" + std::to_string(f));
       },
       {"m1@60", "m61@120", "m130@189"}, 1},
      {"a flight killed in the air never lands, the next ones do", 2,
       [&](PoolingRun& t, int f) {
         if (f == 1 || f == 31 || f == 100) fly(t, "m" + std::to_string(f));
         // The killed flight never gives its icon back: frame 31 has to take the second one, frame
         // 100 takes that one again, and only 1 of 2 is free at the end.
         if (f == 30) engine::Tweens::Kill(flyingIcon(t));
       },
       {"m31@90", "m100@159"}, 1},
      {"an icon given back in flight and flown again at once", 1,
       [&](PoolingRun& t, int f) {
         // The return has to come before the launch below. In the other order the pool of one
         // would be empty at frame 10 and that flight would call back at once. Both flights of the
         // icon still report, at 60 and 69, and the pool ends with one entry, not two.
         if (f == 10) t.pooling->_createMoneyPool->ReturnInstance(flyingIcon(t));
         if (f == 1 || f == 10 || f == 80) fly(t, "m" + std::to_string(f));
       },
       {"m1@60", "m10@69", "m80@139"}, 1},
      {"a pool that grows in flight", 0,
       [&](PoolingRun& t, int f) {
         // The first three launches overlap and grow the pool to three. Those of frames 70 and 71
         // find returned icons, so the final count stays at 3.
         if (f <= 3 || f == 70 || f == 71) fly(t, "m" + std::to_string(f));
       },
       {"m1@60", "m2@61", "m3@62", "m70@129", "m71@130"}, 3},
      {"the icons destroyed in flight", 2,
       [&](PoolingRun& t, int f) {
         if (f == 1 || f == 5 || f == 30) fly(t, "m" + std::to_string(f));
         // Destroying the parent takes both flying icons with it, so m1 and m5 never report. The
         // launch of frame 30 gets no icon and calls back in the same frame, before its step.
         if (f == 20) engine::Destroy(t.hub->m_pooling.Get());
       },
       {"m30@30"}, 0},
      {"flown again from its own landing", 1,
       [&](PoolingRun& t, int f) {
         if (f == 1)
           t.pooling->AddMoneyEffect({}, {5, 5, 0}, [&t, &fly] {
             t.ran.push_back("m1@" + std::to_string(t.frame));
             // The only icon must already be back in the pool when the callback runs, or this
             // launch would report at 60. It begins during step 60, which does not count towards
             // it, so it lands at 120 and not 119.
             fly(t, "again");
           });
       },
       {"m1@60", "again@120"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine and new pools for each case, so an icon lost in one case cannot change the
    // counts of the next. SetUp and Start are called by hand because the test framework does not
    // run this object.
    PoolingRun t;
    t.SetUp();
    t.Start(c.size);
    // The frame number is set before the script and the step, so both kinds of callback, immediate
    // and landing, are labelled with the current frame. The last landing expected is at 189, well
    // within 200.
    for (t.frame = 1; t.frame <= 200; ++t.frame) {
      c.at(t, t.frame);
      t.engine.RunFrames(1);
    }
    EXPECT_EQ(t.ran, c.want);
    EXPECT_EQ(t.pooling->_createMoneyPool->AvailableCount(), c.available);
    // Holds for the killed, returned and destroyed flights as well: none may leave a tween
    // running.
    EXPECT_EQ(engine::Tweens::TotalActiveTweens(), 0);
  }
}

TEST_F(PoolingFixture, TimedTextsKeepTheirOwnTimes) {
  Start(2);
  pooling->AddMoneyNumberEffect("+15", {});
  engine.RunFor(1);
  pooling->AddMoneyNumberEffect("+20", {});
  EXPECT_EQ(ActiveUnder(hub->m_pooling.Get()), 2);
  // The first text is now 2.05 s old and gone, while the second is 1.05 s old and still shown. Had
  // the second call restarted a common timer, both would still be here.
  engine.RunFor(1.05);
  EXPECT_EQ(ActiveUnder(hub->m_pooling.Get()), 1);
  engine.RunFor(1);
  EXPECT_EQ(ActiveUnder(hub->m_pooling.Get()), 0);
  EXPECT_EQ(pooling->_createMoneyNumberPool->AvailableCount(), 2u);
}

// A number whose text is asked for lazily asks only when a copy is free, and shows what it got.
TEST_F(PoolingFixture, ALazyFloatingNumberAsksForItsTextOnlyWhenACopyIsFree) {
  Start(1);
  int asked = 0;
  const std::string text = "+7";
  // The explicit reference return hands out the test's own string; without it the lambda would
  // return a copy. The string is declared first so that it outlives the source.
  const GamePoolingManager::TextSource source = [&]() -> const std::string& {
    ++asked;
    return text;
  };
  pooling->AddMoneyNumberEffect({}, source);
  EXPECT_EQ(asked, 1);
  engine::Text* label = nullptr;
  // The pools share one parent, so the active child is the only way to tell which copy is showing.
  for (const auto& child : hub->m_pooling->children())
    if (child->activeSelf()) label = child->GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "+7");
  pooling->AddMoneyNumberEffect({}, source);  // the only copy is showing
  // The count is unchanged because a call that finds no free copy must not spend work on building
  // a text nobody will see.
  EXPECT_EQ(asked, 1);
  engine.RunFor(2.1);
  EXPECT_EQ(pooling->_createMoneyNumberPool->AvailableCount(), 1u);
  pooling->AddMoneyNumberEffect({}, source);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(ActiveUnder(hub->m_pooling.Get()), 1);
}

// A floating number writes into the label a search of its copy finds at that moment, however the
// copy changed since its last number: labels removed, added, moved away or replaced.
TEST(PooledNumbers, AFloatingNumberWritesTheLabelItsCopyHoldsNow) {
  struct Case {
    const char* name;
    std::function<void(engine::GameObject& copy, engine::GameObject& elsewhere)> change;
  };
  // Looks the object up by name at each call, so a change always works on the copy as it is then.
  auto labelObject = [](engine::GameObject& copy) { return copy.transform().Find("Label"); };
  const Case cases[] = {
      {"unchanged", [](engine::GameObject&, engine::GameObject&) {}},
      {"its label removed", [&](engine::GameObject& copy, engine::GameObject&) {
         // Removes the component but keeps its object, so a label reached through the object's
         // name would no longer be there to write to.
         engine::Destroy(labelObject(copy)->gameObject().GetComponent<engine::Text>());
       }},
      {"a label put on the copy itself", [](engine::GameObject& copy, engine::GameObject&) {
         // The copy now holds two labels, and the one the search returns is the one that must be
         // written.
         copy.AddComponent<engine::Text>();
       }},
      {"its label's object moved away", [&](engine::GameObject& copy, engine::GameObject& elsewhere) {
         labelObject(copy)->SetParent(&elsewhere.transform(), false);
       }},
      {"its label's object replaced", [&](engine::GameObject& copy, engine::GameObject&) {
         engine::Destroy(&labelObject(copy)->gameObject());
         engine::GameObject::Create("Other", &copy)->AddComponent<engine::Text>();
       }},
      {"a second label behind the first, then the first removed",
       [&](engine::GameObject& copy, engine::GameObject&) {
         // The order matters: the second label is added while the first still exists, so removing
         // the first changes which one the search finds.
         engine::GameObject::Create("Second", &copy)->AddComponent<engine::Text>();
         engine::Destroy(labelObject(copy)->gameObject().GetComponent<engine::Text>());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoolingRun t;
    t.SetUp();
    // One copy in the pool means that the second number must reuse the very copy that was changed.
    t.Start(1);
    engine::GameObject* elsewhere = engine::GameObject::Create("Elsewhere");
    t.pooling->AddMoneyNumberEffect("+1", {});
    engine::GameObject* copy = nullptr;
    for (const auto& child : t.hub->m_pooling->children())
      if (child->activeSelf()) copy = child.get();
    ASSERT_NE(copy, nullptr);
    t.engine.RunFor(2.1);  // back in its pool
    c.change(*copy, *elsewhere);
    // The change gets a whole frame before the next number is asked for.
    t.engine.RunFrames(1);
    t.pooling->AddMoneyNumberEffect("+2", {});
    ASSERT_TRUE(copy->activeSelf());  // the same copy again
    // The expected label comes from a fresh search and not from the case, so one check serves all
    // of them. With the label gone this is null, and the number only has to leave every other
    // label alone.
    engine::Text* now = copy->GetComponentInChildren<engine::Text>(true);
    if (now) {
      EXPECT_EQ(now->text, "+2");
    }
    std::vector<engine::Text*> all = copy->GetComponentsInChildren<engine::Text>(true);
    // Includes the label that was moved away: it must keep its old text, which a remembered
    // pointer to it would overwrite.
    for (engine::Text* other : elsewhere->GetComponentsInChildren<engine::Text>(true)) all.push_back(other);
    for (engine::Text* other : all) {
      if (other != now) {
        EXPECT_NE(other->text, "+2");
      }
    }
  }
}

TEST_F(PoolingFixture, ParticleEffectsWaitForTheirParticlesOrGoBackAtOnce) {
  Start(1);
  pooling->AddUpgradeEffect(&layer->transform(), &hub->m_pooling->transform(), {}, Note("upgrade"));
  pooling->AddUpgradeEffect(&layer->transform(), &hub->m_pooling->transform(), {}, Note("upgrade, empty pool"));
  EXPECT_EQ(ran, std::vector<std::string>{"upgrade, empty pool"});
  // The burst template lasts 0.8 s, so the first upgrade reports shortly before this point, while
  // the second, finding no free copy, reported inside its call.
  engine.RunFor(0.85);
  EXPECT_EQ(ran, (std::vector<std::string>{"upgrade, empty pool", "upgrade"}));
  EXPECT_EQ(pooling->_createUpgradePool->AvailableCount(), 1u);
  // An instance without particles has no duration: back at once.
  pooling->m_getSubmainExp = {kIcon, 1};
  // Build leaves this entry without a template and the manager has already started, so the pool is
  // made by hand under the same parent.
  pooling->_getSubmainExpPool = std::make_shared<CreatePool>(pooling->m_getSubmainExp, pooling->poolingParent());
  pooling->GetSubmainExpEffect({}, Note("submain"));
  EXPECT_EQ(ran.back(), "submain");
}

TEST_F(PoolingFixture, HitSparksComeFromEitherPoolAndGoBackAfterHalfASecond) {
  Start(1);
  engine::GameObject* fist = engine::GameObject::Create("Fist");
  fist->transform().SetPosition({3, 4, 5});
  pooling->ShowRandomHitVFX(&fist->transform());
  pooling->ShowRandomHitVFX(&fist->transform());
  pooling->ShowRandomHitVFX(&fist->transform());  // at most one per pool is free
  // The choice is random: the first call always takes one of the two sparks, but the others may
  // pick the pool that is already empty. So one or none is left, and only the upper bound can be
  // checked.
  EXPECT_LE(pooling->_createHitVFX1Pool->AvailableCount() + pooling->_createHitVFX2Pool->AvailableCount(), 1u);
  engine.RunFor(0.55);
  EXPECT_EQ(pooling->_createHitVFX1Pool->AvailableCount() + pooling->_createHitVFX2Pool->AvailableCount(), 2u);
}

// ---- The hub's reward flights ----

TEST_F(PoolingFixture, RewardFlightsRunTheirFullLengthAndEndWithTheirCallbacks) {
  Start(0);
  struct Case {
    std::string name;
    std::function<void(std::function<void()>)> start;
    double seconds;
  };
  const std::vector<Case> cases{
      {"money", [&](auto f) { hub->DisplayMoneyRewardEffect({1, 1, 0}, f); }, 1.5},
      {"diamonds", [&](auto f) { hub->DisplayCoinRewardEffect({1, 1, 0}, f); }, 1.5},
      {"tickets to the shop",
       [&](auto f) { hub->DisplayAdFreeTicketRewardEffect({}, MenuManager::AdFreeTicketDestinationType::SHOP, f); }, 1.5},
      {"tickets to the tab bar",
       [&](auto f) { hub->DisplayAdFreeTicketRewardEffect({}, MenuManager::AdFreeTicketDestinationType::BOTTOM_MENU, f); },
       1.5},
      {"economy diamonds", [&](auto f) { hub->DisplayCoinEconomyUpgradeRewardEffect({}, 12, f); }, 1.0},
      {"upgrade burst", [&](auto f) { hub->DisplayEconomyUpgradeEffect({}, f); }, 0.8},
  };
  for (const Case& c : cases) {
    bool done = false;
    c.start([&] { done = true; });
    // Stops 0.05 s short of the expected length and then goes 0.05 s past it, so for 1.5 s the
    // callback must fall between 1.45 and 1.55 s. The cases share one engine and run one after
    // another.
    engine.RunFor(c.seconds - 0.05);
    EXPECT_FALSE(done) << c.name;
    engine.RunFor(0.1);
    EXPECT_TRUE(done) << c.name;
  }
}

TEST_F(PoolingFixture, EconomyUpgradeRewardHoldsTheTopBarAndFliesAtMostThirty) {
  Start(0);
  bool done = false;
  hub->ShowCoinRewardEconomyUpgradeEffect({}, 45, [&] { done = true; });
  // The flag is set inside the call, before a frame has run.
  EXPECT_TRUE(hub->IsPreventUpdateTopUI);
  engine.RunFor(0.95);
  EXPECT_FALSE(done);
  engine.RunFor(0.1);
  EXPECT_TRUE(done);
  // The callback comes at about one second, but the flag is checked only after this extra second,
  // as icons may still be in the air.
  engine.RunFor(1);
  // Counts icons enabled in the popup layer, so 45 requested gives 30 flown. The total enable
  // count would also include icons made while the empty pool grows.
  EXPECT_EQ(LaunchCounter::launches, 30);
  EXPECT_FALSE(hub->IsPreventUpdateTopUI);

  done = false;
  hub->ShowCoinRewardEconomyUpgradeEffect({}, 0, [&] { done = true; });
  // With nothing to fly, the callback still has to arrive within the usual second.
  engine.RunFor(1.05);
  EXPECT_TRUE(done);
}

TEST_F(PoolingFixture, RewardFlightsWithoutThePoolingManagerStillFinish) {
  Start(0);
  engine::Destroy(&pooling->gameObject());
  int finished = 0;
  hub->DisplayMoneyRewardEffect({}, [&] { ++finished; });
  hub->DisplayMoneyRewardEffect([&] { ++finished; });  // no main camera either
  hub->DisplayEconomyUpgradeEffect({}, [&] { ++finished; });
  // Longer than the longest of these effects, 1.5 s, so all three callbacks must have run even
  // though no icon could fly.
  engine.RunFor(1.6);
  EXPECT_EQ(finished, 3);
}

TEST_F(PoolingFixture, TheMoneyBurstAtTheCharacterEndsWithTheMoneyTextsPulse) {
  Start(1);
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  hub->m_canvas = hub->gameObject().parent()->GetComponent<engine::Canvas>();
  auto* bar = engine::GameObject::Create("TopBar")->AddComponent<HeadMenu>();
  engine::GameObject* label = engine::GameObject::Create("MoneyValue", &bar->gameObject());
  engine::RectOf(*label);
  bar->_moneyValue = label->AddComponent<engine::Text>();
  auto* pulse = bar->_moneyValue->gameObject().AddComponent<engine::Animation>();
  // Keeps the pulse still until something plays it; otherwise the checks below could not tell the
  // reward's pulse from one that began by itself.
  pulse->playAutomatically = false;
  pulse->SetClip(engine::AnimationClip::Create("MoneyPulse", 0.3f));
  engine.RunFrames(1);
  bool pulsedAtTheEnd = false;
  // Samples the pulse inside the callback, so the animation has to be started before the callback
  // runs. The 0.3 s clip is then still playing.
  hub->DisplayMoneyRewardEffect([&] { pulsedAtTheEnd = pulse->isPlaying(); });
  engine.RunFor(3.95);
  EXPECT_FALSE(pulse->isPlaying());
  engine.RunFor(0.1);
  EXPECT_TRUE(pulsedAtTheEnd);
}

TEST_F(PoolingFixture, AnUnknownTicketDestinationThrowsBeforeAnythingFlies) {
  Start(0);
  // The value 7 is forced in by a cast, and the call itself must throw, not some later frame. The
  // run that follows shows that no icon was sent out first.
  EXPECT_THROW(hub->DisplayAdFreeTicketRewardEffect({}, static_cast<MenuManager::AdFreeTicketDestinationType>(7), {}),
               std::out_of_range);
  engine.RunFor(0.2);
  EXPECT_EQ(ActiveUnder(layer), 0);
}

TEST_F(PoolingFixture, TicketCounterDoubleCheck) {
  Start(0);
  hub->UpdateAdFreeTicketValue(4, true, true, 1.5f);
  EXPECT_EQ(hub->_oldAdFreeTicketValue, 4);
  // The same value again leaves the stored one at 4. No frame runs between these calls, so the
  // value is stored inside each call; the last shows that it may also go down.
  hub->UpdateAdFreeTicketValue(4, true, true, 1.5f);
  EXPECT_EQ(hub->_oldAdFreeTicketValue, 4);
  hub->UpdateAdFreeTicketValue(2, false, false, 0);
  EXPECT_EQ(hub->_oldAdFreeTicketValue, 2);
}

}  // namespace
