/*
 * Runs one object through its life, from creation through frames and deactivation to destruction,
 * and checks the order of the component calls through a shared log. A second component counts how
 * often its routine is resumed.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {
// Must be set before a Probe is added, since AddComponent already calls Awake and OnEnable.
std::vector<std::string>* g_log;
struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void Awake() override { g_log->push_back(tag + ":awake"); }
  void OnEnable() override { g_log->push_back(tag + ":enable"); }
  void Start() override { g_log->push_back(tag + ":start"); }
  void Update() override { g_log->push_back(tag + ":update"); }
  void LateUpdate() override { g_log->push_back(tag + ":late"); }
  void OnDisable() override { g_log->push_back(tag + ":disable"); }
  void OnDestroy() override { g_log->push_back(tag + ":destroy"); }
};
struct Counter : Component {
  int steps = 0;
  Routine Count() {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  }
};
}  // namespace

TEST(EngineSmoke, LifecycleAndRoutines) {
  std::vector<std::string> log;
  g_log = &log;
  Engine e;
  auto* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>("p");
  EXPECT_EQ(log, (std::vector<std::string>{"p:awake", "p:enable"}));
  e.Step(1.0 / 60);
  EXPECT_EQ(log.size(), 5u);
  EXPECT_EQ(log[2], "p:start");
  auto* c = go->AddComponent<Counter>();
  c->StartRoutine(c->Count());
  // StartRoutine runs the body up to its first co_await, so one step is counted before any frame.
  EXPECT_EQ(c->steps, 1);
  e.RunFrames(3);
  EXPECT_EQ(c->steps, 4);
  Ref<Probe> ref(p);
  go->SetActive(false);
  e.RunFrames(2);
  EXPECT_EQ(c->steps, 4);
  EXPECT_EQ(e.routines().RunningCount(), 0u);
  Destroy(go);
  // The reference reads as empty right after Destroy, before another frame runs.
  EXPECT_FALSE(ref);
  e.Step(1.0 / 60);
  EXPECT_EQ(log.back(), "p:destroy");
}
