// Who the frame's update and late-update passes call when components are enabled, disabled,
// added or destroyed in the middle of a pass: each component is called in the order it was
// added, and whether it is called is decided when the pass reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/engine.h"
#include "support/error_line_guard.h"

using namespace engine;

namespace {

using Log_ = std::vector<std::string>;

struct Actor : Component {
  Log_* log;
  std::string tag;
  std::function<void()> onUpdate, onLate;
  Actor(Log_* l, std::string t) : log(l), tag(std::move(t)) {}
  void Start() override { log->push_back(tag + ":start"); }
  void Update() override {
    log->push_back(tag);
    if (auto f = std::exchange(onUpdate, nullptr)) f();
  }
  void LateUpdate() override {
    log->push_back(tag + ":late");
    if (auto f = std::exchange(onLate, nullptr)) f();
  }
  void Idle(bool idle) { SetIdle(idle); }
};

// Only an update: sits in one of the two passes.
struct UpdateOnly : Component {
  Log_* log;
  explicit UpdateOnly(Log_* l) : log(l) {}
  void Update() override { log->push_back("u"); }
};

// How an actor stands when the measured frame begins.
enum class Before { On, Off, NeverStarted };

struct World {
  Log_ log;
  Engine engine;
  std::vector<Actor*> actors;  // A, B, C, D, each on its own object
  Actor* Get(char name) { return actors[static_cast<std::size_t>(name - 'A')]; }
};

struct Case {
  const char* name;
  // per actor A..D: '+' on, '-' started then disabled, 'n' disabled, never started, 'i' started then idle
  std::string before;
  bool late;           // B acts in its late update rather than its update
  std::function<void(World&)> act;
  Log_ frame, next;
  const char* error = nullptr;  // the error line the action makes, if any
};

class UpdateOrderTest : public ::testing::TestWithParam<Case> {};

TEST_P(UpdateOrderTest, CallsFollowTheStateAtEachTurn) {
  const Case& c = GetParam();
  World w;
  for (char name = 'A'; name <= 'D'; ++name) {
    auto* a = GameObject::Create(std::string(1, name))->AddComponent<Actor>(&w.log, std::string(1, name));
    if (c.before[static_cast<std::size_t>(name - 'A')] == 'n') a->SetEnabled(false);
    w.actors.push_back(a);
  }
  w.engine.Step(1.0 / 60);
  for (char name = 'A'; name <= 'D'; ++name)
    switch (c.before[static_cast<std::size_t>(name - 'A')]) {
      case '-': w.Get(name)->SetEnabled(false); break;
      case 'i': w.Get(name)->Idle(true); break;
      default: break;
    }
  w.log.clear();
  std::optional<ExpectErrorLines> expected;
  if (c.error) expected.emplace(std::initializer_list<std::string>{c.error});
  (c.late ? w.Get('B')->onLate : w.Get('B')->onUpdate) = [&] { c.act(w); };
  w.engine.Step(1.0 / 60);
  EXPECT_EQ(std::exchange(w.log, {}), c.frame);
  const std::size_t calls = w.engine.UpdateCallCount();
  w.engine.Step(1.0 / 60);
  EXPECT_EQ(w.log, c.next);
  // The count covers started components: one that starts in the next frame is not in it.
  std::size_t called = 0;
  for (const auto& entry : w.log) {
    const std::string tag = entry.substr(0, entry.find(':'));
    const bool startsThen = std::find(w.log.begin(), w.log.end(), tag + ":start") != w.log.end();
    called += !startsThen && (entry == tag || entry == tag + ":late");
  }
  EXPECT_EQ(calls, called);
}

Log_ L(std::initializer_list<const char*> entries) { return Log_(entries.begin(), entries.end()); }

const Case kCases[] = {
    {"Nothing", "++++", false, [](World&) {},
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"DisableOneAhead", "++++", false, [](World& w) { w.Get('C')->SetEnabled(false); },
     L({"A", "B", "D", "A:late", "B:late", "D:late"}), L({"A", "B", "D", "A:late", "B:late", "D:late"})},
    {"DisableOnePassed", "++++", false, [](World& w) { w.Get('A')->SetEnabled(false); },
     L({"A", "B", "C", "D", "B:late", "C:late", "D:late"}), L({"B", "C", "D", "B:late", "C:late", "D:late"})},
    {"EnableOneAheadStarted", "++-+", false, [](World& w) { w.Get('C')->SetEnabled(true); },
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"EnableOnePassedStarted", "-+++", false, [](World& w) { w.Get('A')->SetEnabled(true); },
     L({"B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"EnablePassedAndAheadTogether", "-+-+", false,
     [](World& w) {
       w.Get('A')->SetEnabled(true);
       w.Get('C')->SetEnabled(true);
     },
     L({"B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"EnableNeverStartedWaitsForItsStart", "++n+", false, [](World& w) { w.Get('C')->SetEnabled(true); },
     L({"A", "B", "D", "A:late", "B:late", "D:late"}),
     L({"C:start", "A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"DisableThenEnableAhead", "++++", false,
     [](World& w) {
       w.Get('C')->SetEnabled(false);
       w.Get('C')->SetEnabled(true);
     },
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"SelfOffAndOnIsNotCalledTwice", "++++", false,
     [](World& w) {
       w.Get('B')->SetEnabled(false);
       w.Get('B')->SetEnabled(true);
     },
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"SelfOff", "++++", false, [](World& w) { w.Get('B')->SetEnabled(false); },
     L({"A", "B", "C", "D", "A:late", "C:late", "D:late"}), L({"A", "C", "D", "A:late", "C:late", "D:late"})},
    {"SelfDestroyed", "++++", false, [](World& w) { Destroy(&w.Get('B')->gameObject()); },
     L({"A", "B", "C", "D", "A:late", "C:late", "D:late"}), L({"A", "C", "D", "A:late", "C:late", "D:late"})},
    {"DestroyOneAheadAndOnePassed", "++++", false,
     [](World& w) {
       Destroy(w.Get('A'));
       Destroy(&w.Get('C')->gameObject());
     },
     L({"A", "B", "D", "B:late", "D:late"}), L({"B", "D", "B:late", "D:late"})},
    {"ObjectOffAndOnAhead", "++++", false,
     [](World& w) {
       w.Get('D')->gameObject().SetActive(false);
       w.Get('C')->gameObject().SetActive(false);
       w.Get('D')->gameObject().SetActive(true);
     },
     L({"A", "B", "D", "A:late", "B:late", "D:late"}), L({"A", "B", "D", "A:late", "B:late", "D:late"})},
    {"AddedDuringAPassStartsNextFrame", "++++", false,
     [](World& w) { GameObject::Create("E")->AddComponent<Actor>(&w.log, "E"); },
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"E:start", "A", "B", "C", "D", "E", "A:late", "B:late", "C:late", "D:late", "E:late"})},
    {"AddedToAPassedObjectComesLast", "++++", false,
     [](World& w) { w.Get('A')->gameObject().AddComponent<Actor>(&w.log, "A2"); },
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A2:start", "A", "B", "C", "D", "A2", "A:late", "B:late", "C:late", "D:late", "A2:late"})},
    {"LateDisableAheadEnablePassed", "-+++", true,
     [](World& w) {
       w.Get('C')->SetEnabled(false);
       w.Get('A')->SetEnabled(true);
     },
     L({"B", "C", "D", "B:late", "D:late"}), L({"A", "B", "D", "A:late", "B:late", "D:late"})},
    {"LateEnableAheadStarted", "+++-", true, [](World& w) { w.Get('D')->SetEnabled(true); },
     L({"A", "B", "C", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"ThrowAfterEnablingGoesOn", "++-+", false,
     [](World& w) {
       w.Get('C')->SetEnabled(true);
       throw std::runtime_error("broke");
     },
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"}), "[Engine] Update of 'B' threw: broke"},
    // An idle component leaves both passes and comes back to its own place, as one disabled does.
    {"IdleOneAhead", "++++", false, [](World& w) { w.Get('C')->Idle(true); },
     L({"A", "B", "D", "A:late", "B:late", "D:late"}), L({"A", "B", "D", "A:late", "B:late", "D:late"})},
    {"SelfIdle", "++++", false, [](World& w) { w.Get('B')->Idle(true); },
     L({"A", "B", "C", "D", "A:late", "C:late", "D:late"}), L({"A", "C", "D", "A:late", "C:late", "D:late"})},
    {"BusyAgainAhead", "++i+", false, [](World& w) { w.Get('C')->Idle(false); },
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"BusyAgainPassed", "i+++", false, [](World& w) { w.Get('A')->Idle(false); },
     L({"B", "C", "D", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
    {"IdleThenEnabledStaysOut", "++-+", false,
     [](World& w) {
       w.Get('C')->Idle(true);
       w.Get('C')->SetEnabled(true);
     },
     L({"A", "B", "D", "A:late", "B:late", "D:late"}), L({"A", "B", "D", "A:late", "B:late", "D:late"})},
    {"BusyWhileDisabledStaysOut", "++i+", false,
     [](World& w) {
       w.Get('C')->SetEnabled(false);
       w.Get('C')->Idle(false);
     },
     L({"A", "B", "D", "A:late", "B:late", "D:late"}), L({"A", "B", "D", "A:late", "B:late", "D:late"})},
    {"LateBusyAgainAhead", "+++i", true, [](World& w) { w.Get('D')->Idle(false); },
     L({"A", "B", "C", "A:late", "B:late", "C:late", "D:late"}),
     L({"A", "B", "C", "D", "A:late", "B:late", "C:late", "D:late"})},
};

INSTANTIATE_TEST_SUITE_P(Passes, UpdateOrderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A component with only one of the two calls, enabled and disabled between frames many times,
// keeps its place among the others.
TEST(UpdateOrder, ReEnabledComponentsKeepTheirPlace) {
  Log_ log;
  Engine engine;
  auto* first = GameObject::Create("1")->AddComponent<Actor>(&log, "1");
  auto* only = GameObject::Create("u")->AddComponent<UpdateOnly>(&log);
  auto* last = GameObject::Create("2")->AddComponent<Actor>(&log, "2");
  engine.Step(1.0 / 60);
  for (int i = 0; i < 3; ++i) {
    last->SetEnabled(false);
    only->SetEnabled(false);
    first->SetEnabled(false);
    engine.Step(1.0 / 60);
    first->SetEnabled(true);
    last->SetEnabled(true);
    only->SetEnabled(true);
  }
  log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(log, L({"1", "u", "2", "1:late", "2:late"}));
  EXPECT_EQ(engine.UpdateCallCount(), 5u);
}

// One idle for several frames (its hole long dropped) comes back to its own place, and a clip
// player that rests between plays is called again from the frame a play begins, if its turn is
// still ahead.
TEST(UpdateOrder, IdleComponentsComeBackToTheirPlace) {
  Log_ log;
  Engine engine;
  auto* a = GameObject::Create("A")->AddComponent<Actor>(&log, "A");
  auto* player = GameObject::Create("P")->AddComponent<Animation>();
  player->AddClip(AnimationClip::Create("Pop", 1.0f));
  auto* b = GameObject::Create("B")->AddComponent<Actor>(&log, "B");
  engine.Step(1.0 / 60);
  const std::size_t resting = engine.UpdateCallCount();
  a->Idle(true);
  engine.RunFrames(3);
  a->Idle(false);
  log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(log, L({"A", "B", "A:late", "B:late"}));

  a->onUpdate = [&] { player->Play("Pop"); };  // before the player's turn: it plays this frame
  engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(player->time(), 1.0f / 60);
  EXPECT_EQ(engine.UpdateCallCount(), resting + 1);
  player->Stop();
  EXPECT_EQ(engine.UpdateCallCount(), resting);
  b->onUpdate = [&] { player->Play("Pop"); };  // after it: the first step is the next frame's
  engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(player->time(), 0.0f);
  engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(player->time(), 1.0f / 60);
}

// A frame hook that enables a started component before the updates gets it called in that frame.
TEST(UpdateOrder, EnabledByAHookBeforeTheUpdatesIsCalled) {
  Log_ log;
  Engine engine;
  auto* a = GameObject::Create("A")->AddComponent<Actor>(&log, "A");
  engine.Step(1.0 / 60);
  a->SetEnabled(false);
  engine.AddFrameHook(FramePhase::BeforeUpdate, [&] { a->SetEnabled(true); });
  log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(log, L({"A", "A:late"}));
}

}  // namespace
