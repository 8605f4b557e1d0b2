// Routines: one step a frame, waits on scaled and unscaled time, conditions, end of frame,
// nesting, and stopping with the owner or by handle.
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {

using Log_ = std::vector<std::string>;

// Routines are judged here by the trace they leave while the tests step an engine by hand at 1/60
// second a frame. The component below offers coroutines that log or count at each stage, and the
// fixture puts one such component on a fresh object and drains its log between frames. The last
// part runs one scenario twice, once with a hand-written polling loop and once with
// NextFrameUntil, and compares the two traces entry by entry. Frame numbers in those traces come
// from Time::frameCount(), which is still 0 before the first step.
struct Host : Component {
  Log_ log;
  int ticks = 0;
  bool flag = false;

  Routine Ticker() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  // A wait of zero seconds still gives up the frame. If it went on at once, this loop would not
  // return from StartRoutine.
  Routine ZeroWaits() {
    for (;;) {
      ++ticks;
      co_await WaitSeconds{0};
    }
  }
  Routine Waiter(double seconds, bool realtime) {
    if (realtime) co_await WaitRealtime{seconds};
    else co_await WaitSeconds{seconds};
    log.push_back("waited");
  }
  Routine Child() {
    log.push_back("child:1");
    co_await NextFrame{};
    log.push_back("child:2");
  }
  // Finishes without suspending, so a routine awaiting it goes on within the same frame.
  Routine Instant() {
    log.push_back("instant");
    co_return;
  }
  Routine Parent() {
    log.push_back("parent:1");
    co_await Child();
    log.push_back("parent:2");
    co_await Instant();
    log.push_back("parent:3");
  }
  Routine UntilFlag() {
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("flag@" + std::to_string(Time::frameCount()));
  }
  Routine AtEnd() {
    co_await EndOfFrame{};
    log.push_back("end");
  }
  // Marks the late-update pass, so an end-of-frame entry can be placed after it. Events() filters
  // these marks out for the other tests.
  void LateUpdate() override {
    log.push_back("late");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    go = GameObject::Create("host");
    host = go->AddComponent<Host>();
  }
  void Frame() { engine.Step(1.0 / 60); }
  // Empties the host's log as it reads, so a second call sees just what was logged since the
  // first.
  Log_ Events() {
    Log_ out;
    for (auto& e : host->log)
      if (e != "late") out.push_back(e);
    host->log.clear();
    return out;
  }

  // Built before SetUp runs, so GameObject::Create, which takes no engine argument, has one to
  // work with.
  Engine engine;
  GameObject* go = nullptr;
  Host* host = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceThenOneStepAFrame) {
  host->StartRoutine(host->Ticker());
  host->StartRoutine(host->ZeroWaits());
  // Both routines ran to their first wait inside StartRoutine, one tick apiece. Five frames then
  // add two ticks each: 2 + 5 * 2 = 12.
  EXPECT_EQ(host->ticks, 2);
  engine.RunFrames(5);
  EXPECT_EQ(host->ticks, 12);
}

TEST_F(RoutineTest, ScaledWaitsStopWithTimeScaleZeroUnscaledGoOn) {
  engine.time().timeScale = 0;
  host->StartRoutine(host->Waiter(1.0, false));
  // Two unscaled seconds pass, twice the wait, yet scaled time stands still.
  engine.RunFrames(120);
  EXPECT_TRUE(Events().empty());
  host->StartRoutine(host->Waiter(1.0, true));
  // 59/60 of a second is just short of the wait. The two frames after it reach 61/60, which leaves
  // room for rounding at exactly one second.
  engine.RunFrames(59);
  EXPECT_TRUE(Events().empty());
  engine.RunFrames(2);
  EXPECT_EQ(Events(), (Log_{"waited"}));
  engine.time().timeScale = 2;
  // The routine finishing here is the scaled one from the start of the test, still waiting. 31
  // frames at double speed give 62/60 scaled seconds.
  engine.RunFrames(31);  // one scaled second at double speed
  EXPECT_EQ(Events(), (Log_{"waited"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  host->StartRoutine(host->Parent());
  EXPECT_EQ(Events(), (Log_{"parent:1", "child:1"}));
  Frame();
  // One frame carries the child to its end, resumes the parent and passes through Instant(), since
  // nothing on that path waits again.
  EXPECT_EQ(Events(), (Log_{"child:2", "parent:2", "instant", "parent:3"}));
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingTheParentStopsTheChild) {
  const RoutineId id = host->StartRoutine(host->Parent());
  // The parent is suspended inside Child() here, so stopping it must drop the nested routine too,
  // or "child:2" would appear in the next frame.
  host->StopRoutine(id);
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
  Frame();
  EXPECT_EQ(Events(), (Log_{"parent:1", "child:1"}));
}

TEST_F(RoutineTest, WaitUntilGoesOnInTheFrameTheConditionHolds) {
  host->StartRoutine(host->UntilFlag());
  engine.RunFrames(3);
  EXPECT_TRUE(Events().empty());
  host->flag = true;
  Frame();
  EXPECT_EQ(Events(), (Log_{"flag@4"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterTheLateUpdates) {
  host->StartRoutine(host->AtEnd());
  Frame();
  // Reads the raw log, because Events() would drop the "late" entry whose position matters.
  EXPECT_EQ(host->log, (Log_{"late", "end"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, Host*)> stop;
  };
  const std::vector<Case> cases{
      {"component disabled", [](GameObject*, Host* h) { h->SetEnabled(false); }},
      {"object deactivated", [](GameObject* g, Host*) { g->SetActive(false); }},
      {"parent deactivated", [](GameObject* g, Host*) { g->parent()->SetActive(false); }},
      {"object destroyed", [](GameObject* g, Host*) { Destroy(g); }},
      {"component destroyed", [](GameObject*, Host* h) { Destroy(h); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    auto* h = child->AddComponent<Host>();
    const RoutineId id = h->StartRoutine(h->Ticker());
    // A second routine waiting on time, so the stop has to reach both kinds of wait.
    h->StartRoutine(h->Waiter(0.5, false));
    EXPECT_EQ(engine.routines().RunningCount(), 2u);
    c.stop(child, h);
    // Checked with no frame in between: the routines are gone as soon as the owner is stopped, not
    // at the next step.
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
    EXPECT_FALSE(engine.routines().IsRunning(id));
    Frame();
    Destroy(parent);
  }
}

TEST_F(RoutineTest, StopByHandleAndRefusedOnInactiveObject) {
  const RoutineId a = host->StartRoutine(host->Ticker());
  const RoutineId b = host->StartRoutine(host->Waiter(0.1, false));
  host->StopRoutine(a);
  EXPECT_FALSE(host->IsRoutineRunning(a));
  EXPECT_TRUE(host->IsRoutineRunning(b));
  // Ten frames cover the 0.1 second wait of b, which needs about six, while a stays at its single
  // tick from the start.
  engine.RunFrames(10);
  EXPECT_EQ(Events(), (Log_{"waited"}));
  EXPECT_EQ(host->ticks, 1);
  host->StopRoutine(a);  // stopping twice, or a finished one, is harmless
  host->StopRoutine(b);

  go->SetActive(false);
  EXPECT_FALSE(host->StartRoutine(host->Ticker()).Valid());
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
  struct SelfDestruct : Component {
    int after = 0;
    Routine Run() {
      co_await NextFrame{};
      // The body is still executing, and the next line writes to a member, so the coroutine and
      // its component must both outlive this call until the following wait.
      Destroy(&gameObject());
      ++after;  // still runs to the next wait, then stops
      co_await NextFrame{};
      ++after;
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<SelfDestruct>();
  Ref<SelfDestruct> ref(s);
  s->StartRoutine(s->Run());
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
  Frame();
}

// A next-frame test must take exactly the steps of the loop it stands for: the same frames, the
// same place among the frame's other next-frame routines, whoever sets its input.
struct Polling : Component {
  Log_* log = nullptr;
  int setAt = -1;    // frame in which this one's turn sets *input (set-by-routine cases)
  bool* input = nullptr;
  bool stopInside = false;
  int startAt = -1;  // frame in which this one's test starts another routine
  RoutineId self;

  static std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }
  // The test has side effects, so calling it once too often or in another order shows up in the
  // trace.
  bool Ready() {
    if (stopInside && Time::frameCount() == 2) StopRoutine(self);
    if (Time::frameCount() == startAt) StartRoutine(Marker("m"));
    return *input;
  }
  // The name is taken by value so that it lives in the coroutine frame. A reference to the
  // caller's temporary would dangle after the first wait.
  Routine Marker(std::string name) {
    for (int i = 0; i < 3; ++i) {
      log->push_back(At(name));
      co_await NextFrame{};
    }
  }
  Routine Loop(std::string name) {
    for (;;) {
      if (Ready()) break;
      co_await NextFrame{};
    }
    log->push_back(At(name));
    co_await NextFrame{};
    log->push_back(At(name + "+1"));
  }
  Routine Tested(std::string name) {
    auto ready = [this] { return Ready(); };
    // The loop tests before its first wait, so this does too. An input already true then logs w@0
    // instead of losing a frame.
    if (!ready()) co_await NextFrameUntil{ready};
    log->push_back(At(name));
    co_await NextFrame{};
    log->push_back(At(name + "+1"));
  }
  Routine Setter(std::string name) {
    for (;;) {
      log->push_back(At(name));
      if (Time::frameCount() == setAt) *input = true;
      co_await NextFrame{};
    }
  }
};

TEST(NextFrameUntil, TakesTheStepsOfItsLoop) {
  struct Case {
    const char* name;
    int flipBeforeFrame;  // set from outside before this frame; -1 never
    int setterFrame;      // set by a routine at its turn in this frame; -1 none
    bool setterFirst;     // the setter's place among the next-frame routines
    bool stopInside;
    int startAt = -1;
  };
  // With the setter ahead, an input set in frame 2 is seen in that same frame, giving w@2. With
  // the setter behind, the test has already had its turn and sees it in frame 3.
  const std::vector<Case> cases{
      {"already true", 0, -1, false, false},
      {"set from outside", 3, -1, false, false},
      {"set by a routine ahead of it", -1, 2, true, false},
      {"set by a routine behind it", -1, 2, false, false},
      {"stopped by its own test", -1, -1, false, true},
      {"stopped by its own test as it comes true", 2, -1, false, true},
      {"starts a routine from its test and waits on", 5, -1, true, false, 2},
      {"starts a routine from its test and goes on", 3, -1, false, false, 3},
      {"starts a routine from its test, a routine behind it set", -1, 2, false, false, 2},
  };
  auto run = [](const Case& c, bool tested) {
    Engine engine;
    Log_ log;
    bool input = false;
    auto* p = GameObject::Create("p")->AddComponent<Polling>();
    p->log = &log;
    p->input = &input;
    p->setAt = c.setterFrame;
    p->stopInside = c.stopInside;
    p->startAt = c.startAt;
    if (c.flipBeforeFrame == 0) input = true;
    // The first test runs inside StartRoutine, before self is assigned. That is fine because self
    // is used from frame 2 on.
    auto start = [&] { p->self = p->StartRoutine(tested ? p->Tested("w") : p->Loop("w")); };
    if (c.setterFirst) p->StartRoutine(p->Setter("s"));
    start();
    if (!c.setterFirst) p->StartRoutine(p->Setter("s"));
    // Six frames suffice for the latest flip, before frame 5: w@5, then w+1@6.
    for (int frame = 1; frame <= 6; ++frame) {
      if (frame == c.flipBeforeFrame) input = true;
      engine.Step(1.0 / 60);
    }
    // Added to the trace so that a routine left over in one variant makes the comparison fail.
    log.push_back("running " + std::to_string(engine.routines().RunningCount()));
    return log;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Log_ loop = run(c, false);
    EXPECT_EQ(run(c, true), loop);
    // A stop from inside a test that comes true lets the routine run on to its next wait.
    const bool goesOn = !c.stopInside || (c.flipBeforeFrame >= 0 && c.flipBeforeFrame <= 2);
    // Two traces without any "w" entry would also be equal, so this checks that the routine went
    // past its test exactly in the cases where it should.
    EXPECT_NE(std::find_if(loop.begin(), loop.end(), [](const std::string& e) { return e.rfind("w", 0) == 0; }) ==
                  loop.end(),
              goesOn);
  }
}

}  // namespace
