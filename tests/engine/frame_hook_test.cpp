// Frame hooks, as std::function or as a plain function with its context: called phase by phase in
// the order they were added, while hooks add and remove hooks in the middle of a pass.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

using Log_ = std::vector<std::string>;

struct Plain {
  Log_* log;
  std::string tag;
  std::function<void()> then;  // run once, at the next call
  static void Call(void* self) {
    auto& p = *static_cast<Plain*>(self);
    p.log->push_back(p.tag);
    if (auto f = std::exchange(p.then, nullptr)) f();
  }
};

TEST(FrameHooks, BothKindsRunPhaseByPhaseInTheOrderAdded) {
  Log_ log;
  Engine engine;
  Plain p1{&log, "p1", {}}, p2{&log, "p2", {}};
  engine.AddFrameHook(FramePhase::AfterLateUpdate, [&] { log.push_back("f-late"); });
  engine.AddFrameHook(FramePhase::AfterUpdate, &Plain::Call, &p1);
  engine.AddFrameHook(FramePhase::AfterUpdate, [&] { log.push_back("f1"); });
  engine.AddFrameHook(FramePhase::BeforeUpdate, [&] { log.push_back("f-before"); });
  engine.AddFrameHook(FramePhase::AfterUpdate, &Plain::Call, &p2);
  engine.Step(1.0 / 60);
  EXPECT_EQ(log, (Log_{"f-before", "p1", "f1", "p2", "f-late"}));
  EXPECT_EQ(engine.UpdateCallCount(), 5u);
}

// What a hook does to the list takes effect at once: one removed before its turn is not called,
// one added is called in the same pass, and a std::function hook removing itself runs to its end.
TEST(FrameHooks, ChangesDuringAPassTakeEffectAtOnce) {
  Log_ log;
  Engine engine;
  Plain later{&log, "later", {}}, added{&log, "added", {}};
  ListenerId self = 0, laterId = 0;
  auto text = std::make_shared<std::string>("still here");
  self = engine.AddFrameHook(FramePhase::AfterUpdate, [&, text] {
    engine.RemoveFrameHook(self);
    engine.RemoveFrameHook(laterId);
    engine.AddFrameHook(FramePhase::AfterUpdate, &Plain::Call, &added);
    log.push_back(*text);  // its own function is kept until the pass ends
  });
  laterId = engine.AddFrameHook(FramePhase::AfterUpdate, &Plain::Call, &later);
  text.reset();
  engine.Step(1.0 / 60);
  EXPECT_EQ(log, (Log_{"still here", "added"}));
  log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(log, (Log_{"added"}));
  EXPECT_EQ(engine.UpdateCallCount(), 1u);
}

// A plain hook that adds many hooks (so the list moves) and removes itself is not called again.
TEST(FrameHooks, APlainHookMayGrowTheListAndLeaveIt) {
  Log_ log;
  Engine engine;
  std::vector<std::unique_ptr<Plain>> made;
  Plain first{&log, "first", {}};
  ListenerId firstId = engine.AddFrameHook(FramePhase::BeforeUpdate, &Plain::Call, &first);
  first.then = [&] {
    for (int i = 0; i < 40; ++i) {
      made.push_back(std::make_unique<Plain>(Plain{&log, "n", {}}));
      engine.AddFrameHook(FramePhase::BeforeUpdate, &Plain::Call, made.back().get());
    }
    engine.RemoveFrameHook(firstId);
  };
  engine.Step(1.0 / 60);
  ASSERT_EQ(log.size(), 41u);
  EXPECT_EQ(log.front(), "first");
  log.clear();
  engine.Step(1.0 / 60);
  EXPECT_EQ(log, Log_(40, "n"));
}

// An empty std::function is taken (its id can be removed) but is neither called nor counted.
TEST(FrameHooks, AnEmptyFunctionCallsNothing) {
  Engine engine;
  const ListenerId id = engine.AddFrameHook(FramePhase::AfterUpdate, std::function<void()>{});
  EXPECT_NE(id, 0u);
  EXPECT_EQ(engine.UpdateCallCount(), 0u);
  engine.Step(1.0 / 60);
  engine.RemoveFrameHook(id);
  engine.Step(1.0 / 60);
}

}  // namespace
