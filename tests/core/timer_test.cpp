#include "core/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/timer_component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {

struct Owner : engine::Component {};

class TimerTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  Owner* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
  std::vector<std::string> ran;
  void Frame(int n = 1) { engine.RunFrames(n); }
};

TEST_F(TimerTest, ZeroDelayRunsAtTheNextUpdateNotWithinTheCall) {
  Timer::AtEndOfFrame([&] { ran.push_back("a"); }, owner);
  EXPECT_TRUE(ran.empty());
  Frame();
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(TimerTest, UnscaledTimeUnderTimeScaleZero) {
  engine::Time::SetTimeScale(0);
  Timer::DelayedCall(0.5f, [&] { ran.push_back("due"); }, owner);
  Frame(29);
  EXPECT_TRUE(ran.empty());
  Frame(2);
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(TimerTest, DroppedWhenTheOwnerIsInactiveAtItsDueTimeEvenAfterReactivation) {
  Timer::DelayedCall(0.1f, [&] { ran.push_back("x"); }, owner);
  owner->gameObject().SetActive(false);
  Frame(10);
  owner->gameObject().SetActive(true);
  Frame(10);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(Timer::_timerComponent()->PendingCount(), 0u);
}

TEST_F(TimerTest, DroppedWhenTheOwnerIsDestroyedUnlessForced) {
  Timer::DelayedCall(0.1f, [&] { ran.push_back("plain"); }, owner);
  Timer::DelayedCall(0.1f, [&] { ran.push_back("forced"); }, owner, true);
  Timer::DelayedCall(0.1f, [&] { ran.push_back("nobody"); }, nullptr);
  engine::Destroy(&owner->gameObject());
  Frame(10);
  EXPECT_EQ(ran, std::vector<std::string>{"forced"});
}

TEST_F(TimerTest, SameDueTimeRunsInQueueOrderAndNewCallsWaitForTheNextUpdate) {
  Timer::DelayedCall(0.f, [&] {
    ran.push_back("1");
    Timer::AtEndOfFrame([&] { ran.push_back("queued inside"); }, owner);
  }, owner);
  Timer::DelayedCall(0.f, [&] { ran.push_back("2"); }, owner);
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"1", "2"}));
  Frame();
  EXPECT_EQ(ran.back(), "queued inside");
}

// An action that queues many calls while its pass runs leaves the pass's later entries and the
// waiting ones as they were; every action's captures are released once it has run or been dropped.
TEST_F(TimerTest, CallsQueuedInBulkByARunningActionLeaveThePassAndTheQueueIntact) {
  const auto held = std::make_shared<int>(0);
  const std::string tail(64, 'b');  // too long for a small capture: the action lives on the heap
  Timer::DelayedCall(0.5f, [&, held] { ran.push_back("waiting 1"); }, owner);
  Timer::DelayedCall(0.f, [&, held] {
    ran.push_back("first");
    for (int i = 0; i < 40; ++i) Timer::AtEndOfFrame([&, held, i] { ran.push_back(std::to_string(i)); }, owner);
  }, owner);
  Timer::DelayedCall(0.f, [&, held, tail] { ran.push_back(tail); }, owner);
  Timer::DelayedCall(0.f, [&, held] { ran.push_back("dropped"); }, nullptr);
  Timer::DelayedCall(0.5f, [&, held] { ran.push_back("waiting 2"); }, owner);
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", tail}));
  EXPECT_EQ(Timer::_timerComponent()->PendingCount(), 42u);
  EXPECT_EQ(held.use_count(), 1 + 42);
  Frame();
  ASSERT_EQ(ran.size(), 42u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i) + 2], std::to_string(i));
  EXPECT_EQ(held.use_count(), 1 + 2);
  Frame(40);
  EXPECT_EQ(ran.back(), "waiting 2");
  EXPECT_EQ(ran[ran.size() - 2], "waiting 1");
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(Timer::_timerComponent()->PendingCount(), 0u);
}

// Each call runs in the first frame at or after its own due time, whatever was queued before or
// after it and whatever ran meanwhile (frames of 1/60 s; times chosen between frames).
TEST_F(TimerTest, EachCallRunsAtItsOwnDueTimeWhateverWasQueuedAroundIt) {
  struct Case {
    const char* name;
    std::vector<float> delays;  // queued in this order at time 0
    float queuedByFirstToRun;   // > 0: the first action to run queues one more with this delay
    std::vector<std::int64_t> framesRun;  // frame of each run, in run order
  };
  const Case cases[] = {
      {"sooner queued after later", {1.01f, 0.11f}, 0, {7, 61}},
      {"later queued after sooner", {0.11f, 1.01f}, 0, {7, 61}},
      {"next one waits after the first ran", {0.11f, 0.51f}, 0, {7, 31}},
      {"sooner one queued by a running action", {0.11f, 1.01f}, 0.11f, {7, 14, 61}},
      {"same time twice", {0.51f, 0.51f}, 0, {31, 31}},
      {"three queued latest first", {1.01f, 0.51f, 0.11f}, 0, {7, 31, 61}},
      {"between two waiting ones, queued by a running action", {0.11f, 0.21f, 1.01f}, 0.41f, {7, 13, 32, 61}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int64_t> frames;
    const std::int64_t start = engine::Time::frameCount();
    bool queued = false;
    for (float delay : c.delays)
      Timer::DelayedCall(delay, [&] {
        frames.push_back(engine::Time::frameCount() - start);
        if (c.queuedByFirstToRun > 0 && !queued) {
          queued = true;
          Timer::DelayedCall(c.queuedByFirstToRun, [&] { frames.push_back(engine::Time::frameCount() - start); }, owner);
        }
      }, owner);
    Frame(70);
    EXPECT_EQ(frames, c.framesRun);
    EXPECT_EQ(Timer::_timerComponent()->PendingCount(), 0u);
  }
}

// A call whose time never comes (infinite, or not a number) waits for good without holding back
// the ones queued around it.
TEST_F(TimerTest, ACallThatNeverFallsDueHoldsBackNoOther) {
  const float never[] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (float delay : never) {
    SCOPED_TRACE(delay);
    ran.clear();
    Timer::DelayedCall(0.21f, [&] { ran.push_back("before"); }, owner);
    Timer::DelayedCall(delay, [&] { ran.push_back("never"); }, owner);
    Timer::DelayedCall(0.11f, [&] { ran.push_back("after"); }, owner);
    Timer::DelayedCall(0.11f, [&] { ran.push_back("after 2"); }, owner);
    Frame(20);
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "after 2", "before"}));
    EXPECT_EQ(Timer::_timerComponent()->PendingCount(), 1u);
    Timer::DelayedCall(0.05f, [&] { ran.push_back("later"); }, owner);
    Frame(5);
    EXPECT_EQ(ran.back(), "later");
    engine::Destroy(&Timer::_timerComponent()->gameObject());  // a fresh runner for the next delay
    Frame();
  }
}

TEST_F(TimerTest, AThrowingActionEndsThePassAndTheRestRunNextUpdate) {
  engine::LogCapture log;
  Timer::AtEndOfFrame([] { throw std::runtime_error("boom"); }, owner);
  Timer::AtEndOfFrame([&] { ran.push_back("after"); }, owner);
  Frame();
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(log.Contains("boom"));
  Frame();
  EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

// After a failing action, the due entries it cut off run at the next update in their queue places
// among the entries that fall due then; an action sees every entry not yet run as pending.
TEST_F(TimerTest, CutOffEntriesKeepTheirQueuePlacesAndCountAsPending) {
  engine::LogCapture log;
  TimerComponent* runner = Timer::_timerComponent();
  Timer::AtEndOfFrame([] { throw std::runtime_error("boom"); }, owner);
  Timer::AtEndOfFrame([&] { ran.push_back("z1 " + std::to_string(runner->PendingCount())); }, owner);
  Timer::DelayedCall(0.02f, [&] { ran.push_back("y " + std::to_string(runner->PendingCount())); }, owner);
  Timer::AtEndOfFrame([&] { ran.push_back("z2 " + std::to_string(runner->PendingCount())); }, owner);
  Timer::DelayedCall(5.f, [&] { ran.push_back("late"); }, owner);
  Frame();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(runner->PendingCount(), 4u);
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"z1 3", "y 2", "z2 1"}));
  EXPECT_EQ(runner->PendingCount(), 1u);
}

// Whatever holds the action (a small capture kept in place, a large one, a std::function, a
// function pointer), it runs once and its captures go at the end of its pass; an empty one is
// dropped without a sound.
TEST_F(TimerTest, EveryKindOfActionRunsOnceAndReleasesItsCaptures) {
  static int pointerRuns = 0;
  pointerRuns = 0;
  const auto held = std::make_shared<int>(0);
  const std::string big(100, 'x');
  std::function<void()> wrapped = [&, held] { ran.push_back("wrapped"); };
  Timer::AtEndOfFrame([&, held] { ran.push_back("small"); }, owner);
  Timer::AtEndOfFrame([&, held, big] { ran.push_back("large " + std::to_string(big.size())); }, owner);
  Timer::AtEndOfFrame(wrapped, owner);
  Timer::AtEndOfFrame(+[] { ++pointerRuns; }, owner);
  Timer::AtEndOfFrame([&, owned = std::make_unique<int>(7)] { ran.push_back("move-only " + std::to_string(*owned)); },
                      owner);
  Timer::AtEndOfFrame(std::function<void()>(), owner);
  Timer::AtEndOfFrame(static_cast<void (*)()>(nullptr), owner);
  Timer::AtEndOfFrame(nullptr, owner);
  wrapped = nullptr;
  EXPECT_EQ(held.use_count(), 1 + 3);
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"small", "large 100", "wrapped", "move-only 7"}));
  EXPECT_EQ(pointerRuns, 1);
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(Timer::_timerComponent()->PendingCount(), 0u);
  Frame(3);
  EXPECT_EQ(ran.size(), 4u);
  EXPECT_EQ(pointerRuns, 1);
}

TEST_F(TimerTest, OneRunnerThatSleepsWhenIdleAndSurvivesSceneLoads) {
  engine.scenes().RegisterBuilder("S", [](engine::Scene&) {});
  Timer::DelayedCall(1.f, [&] { ran.push_back("later"); }, owner, true);
  TimerComponent* runner = Timer::_timerComponent();
  EXPECT_EQ(runner->gameObject().name(), "Timer");
  EXPECT_TRUE(runner->enabled());
  engine.scenes().LoadScene("S");
  Frame(70);
  EXPECT_EQ(ran, std::vector<std::string>{"later"});
  EXPECT_EQ(Timer::_timerComponent(), runner);
  EXPECT_FALSE(runner->enabled());
}

TEST_F(TimerTest, IgnoredWhileQuitting) {
  engine.SendApplicationQuit();
  EXPECT_TRUE(Timer::IsQuitting());
  Timer::AtEndOfFrame([&] { ran.push_back("x"); }, owner);
  Frame();
  EXPECT_TRUE(ran.empty());
}

}  // namespace
