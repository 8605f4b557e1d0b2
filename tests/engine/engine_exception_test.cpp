// An exception a component or a routine throws is logged with where it came from, and the frame
// (or the pause, focus or quit the platform sends) goes on with the others.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

// Each callback counts or checks its flag before it throws, so the test can tell a call that threw
// from a call that was never made. With inStart left false, only Update and LateUpdate throw.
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
  // An int is no std::exception and has no what() to print, so this takes the path that logs
  // "threw an unknown error" in place of a message.
  void LateUpdate() override { throw 7; }
};

struct Counter : engine::Component {
  int updates = 0, lateUpdates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};

// The wait comes before the throw, so the exception leaves the routine when a frame resumes it,
// not in its first stretch.
engine::Routine Broken() {
  co_await engine::NextFrame{};
  throw std::runtime_error("routine broke");
}

TEST(EngineExceptions, AThrowingComponentOrRoutineIsLoggedAndTheFrameGoesOn) {
  engine::Engine engine;
  auto* thrower = engine::GameObject::Create("Bad")->AddComponent<Thrower>();
  auto* starter = engine::GameObject::Create("BadStart")->AddComponent<Thrower>();
  // Setting the flag after AddComponent is early enough, because Start waits for the first frame,
  // while Awake and OnEnable run inside AddComponent.
  starter->inStart = true;
  auto* counter = engine::GameObject::Create("Good")->AddComponent<Counter>();
  counter->StartRoutine(Broken());
  engine::LogCapture log;
  engine.RunFrames(2);
  EXPECT_EQ(counter->updates, 2);
  EXPECT_EQ(counter->lateUpdates, 2);
  // Two updates in two frames show that a component that threw is still called in the next frame;
  // it is not switched off.
  EXPECT_EQ(thrower->updates, 2);
  EXPECT_TRUE(log.Contains("[Engine] Update of 'Bad' threw: update broke"));
  EXPECT_TRUE(log.Contains("[Engine] LateUpdate of 'Bad' threw an unknown error"));
  EXPECT_TRUE(log.Contains("[Engine] Start of 'BadStart' threw: start broke"));
  EXPECT_TRUE(log.Contains("[Engine] A routine threw: routine broke"));
}

struct ThrowsOnEveryHandler : engine::Component {
  void OnApplicationPause(bool) override { throw std::runtime_error("pause broke"); }
  void OnApplicationFocus(bool) override { throw std::runtime_error("focus broke"); }
  void OnApplicationQuit() override { throw std::runtime_error("quit broke"); }
};
struct Handlers : engine::Component {
  int pauses = 0, focuses = 0, quits = 0;
  void OnApplicationPause(bool) override { ++pauses; }
  void OnApplicationFocus(bool) override { ++focuses; }
  void OnApplicationQuit() override { ++quits; }
};

// A handler that throws ends only its own call: the others still hear it, and the settings are
// still saved.
TEST(EngineExceptions, AThrowingPauseFocusOrQuitHandlerIsLoggedAndTheOthersRun) {
  // The process id keeps test processes running side by side out of each other's folder, and the
  // removal below clears what an earlier process with the same id may have left.
  const std::string dir = ::testing::TempDir() + "/engine_handlers_" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  engine::EngineOptions options;
  options.dataDir = dir;
  engine::Engine engine(options);
  engine::GameObject::Create("Bad")->AddComponent<ThrowsOnEveryHandler>();
  auto* good = engine::GameObject::Create("Good")->AddComponent<Handlers>();
  engine.RunFrames(1);
  engine::LogCapture log;
  engine.settings().SetInt("k", 1);
  engine.SendApplicationFocus(false);
  engine.SendApplicationPause(true);
  // This is checked before the quit is sent, so the file cannot owe its existence to the save at
  // quit.
  EXPECT_TRUE(engine::files::Exists(engine.settings().path()));
  engine.SendApplicationQuit();
  EXPECT_EQ(good->pauses, 1);
  EXPECT_EQ(good->focuses, 1);
  EXPECT_EQ(good->quits, 1);
  EXPECT_TRUE(log.Contains("[Engine] OnApplicationPause of 'Bad' threw: pause broke"));
  EXPECT_TRUE(log.Contains("[Engine] OnApplicationFocus of 'Bad' threw: focus broke"));
  EXPECT_TRUE(log.Contains("[Engine] OnApplicationQuit of 'Bad' threw: quit broke"));
  std::filesystem::remove_all(dir);
}

}  // namespace
