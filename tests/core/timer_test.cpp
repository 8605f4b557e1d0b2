#include "core/timer.h"

#include <gtest/gtest.h>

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
