// An exception a component or a routine throws is logged with where it came from, and the frame
// goes on with the others.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

struct Thrower : engine::Component {
  bool inStart = false;
  int updates = 0;
  void Start() override {
    if (inStart) throw std::runtime_error("start broke");
  }
  void Update() override {
    ++updates;
    throw std::runtime_error("update broke");
  }
  void LateUpdate() override { throw 7; }
};

struct Counter : engine::Component {
  int updates = 0, lateUpdates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};

engine::Routine Broken() {
  co_await engine::NextFrame{};
  throw std::runtime_error("routine broke");
}

TEST(EngineExceptions, AThrowingComponentOrRoutineIsLoggedAndTheFrameGoesOn) {
  engine::Engine engine;
  auto* thrower = engine::GameObject::Create("Bad")->AddComponent<Thrower>();
  auto* starter = engine::GameObject::Create("BadStart")->AddComponent<Thrower>();
  starter->inStart = true;
  auto* counter = engine::GameObject::Create("Good")->AddComponent<Counter>();
  counter->StartRoutine(Broken());
  engine::LogCapture log;
  engine.RunFrames(2);
  EXPECT_EQ(counter->updates, 2);
  EXPECT_EQ(counter->lateUpdates, 2);
  EXPECT_EQ(thrower->updates, 2);
  EXPECT_TRUE(log.Contains("[Engine] Update of 'Bad' threw: update broke"));
  EXPECT_TRUE(log.Contains("[Engine] LateUpdate of 'Bad' threw an unknown error"));
  EXPECT_TRUE(log.Contains("[Engine] Start of 'BadStart' threw: start broke"));
  EXPECT_TRUE(log.Contains("[Engine] A routine threw: routine broke"));
}

}  // namespace
