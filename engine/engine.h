#pragma once
// The engine instance: owns the scenes, time, routines and platform services, and runs frames.
//
// Frame order: time advances; pending starts; updates; routines (next frame, time, conditions);
// late updates; end-of-frame routines; scene operations; destroyed objects are freed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/clock.h"
#include "engine/dispatcher.h"
#include "engine/platform.h"
#include "engine/web.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/time.h"

namespace engine {

enum class FramePhase { BeforeUpdate, AfterUpdate, AfterLateUpdate };

struct EngineOptions {
  std::string dataDir;        // the writable folder; empty keeps settings in memory
  std::string resourceDir = BuiltInResourceDir();
  std::uint64_t seed = 1;
  std::string version = "1.0.0";
};

class Engine;
namespace detail {
// The engine created last and still alive, kept at hand: game code asks for it many times a frame.
inline Engine* currentEngine = nullptr;
}  // namespace detail

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine created last and still alive; game code reaches the platform through it.
  static Engine& Current() {
    if (!detail::currentEngine) NoEngine();
    return *detail::currentEngine;
  }
  static Engine* CurrentOrNull() { return detail::currentEngine; }

  void Step(double frameSeconds);
  void RunFrames(int frames, double frameSeconds = 1.0 / 60.0);
  // Runs frames of the given length until that much unscaled time has passed.
  void RunFor(double seconds, double frameSeconds = 1.0 / 60.0);

  // What the platform sends: pause and resume, focus, quit.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // Runs an action at the end of the current frame (after the late updates).
  void AtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }
  // Engine services that tick every frame (tweens, camera blends, ...) hook in here.
  ListenerId AddFrameHook(FramePhase phase, std::function<void()> hook);
  // The same as a plain function and its context, called without a std::function between.
  using HookFunction = void (*)(void* context);
  ListenerId AddFrameHook(FramePhase phase, HookFunction fn, void* context);
  void RemoveFrameHook(ListenerId id);
  // State kept per engine by type (see EngineLocal): slot `index` of this engine, empty at first;
  // what is put in it lives until the engine ends, after its frame hooks.
  std::shared_ptr<void>& LocalSlot(std::size_t index) {
    if (index >= locals_.size()) locals_.resize(index + 1);
    return locals_[index];
  }

  TimeState& time() { return time_; }
  RoutineScheduler& routines() { return routines_; }
  SceneManager& scenes() { return *scenes_; }
  SettingsStore& settings() { return settings_; }
  Resources& resources() { return resources_; }
  Random& random() { return random_; }
  DeviceClock& clock() { return clock_; }
  Application& application() { return application_; }
  Platform& platform() { return platform_; }
  Network& network() { return network_; }
  MainThreadDispatcher& dispatcher() { return dispatcher_; }
  // The web client; a real one over libcurl unless a test or the driver set another.
  WebClient& web();
  void SetWebClient(std::unique_ptr<WebClient> client) { web_ = std::move(client); }
  const EngineOptions& options() const { return options_; }

  // Construction of a scene or template: lifecycle calls wait until the outermost build ends.
  void BeginBuild() { ++building_; }
  void EndBuild();
  bool building() const { return building_ > 0; }

  std::size_t ComponentCount() const { return components_; }
  // Calls the next frame makes into components and hooks: the updates and late updates of live,
  // started components and the frame hooks (a component on an inactive object is in the lists but
  // not called).
  std::size_t UpdateCallCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);

  [[noreturn]] static void NoEngine();
  static void MakeCurrent(Engine* engine);
  // Lifecycle: brings a component in line with its object's activation and its enabled flag.
  static void UpdateLive(Component* c);
  static void TearDown(Component* c);
  static void TearDown(GameObject* go);
  static std::vector<std::unique_ptr<GameObject>>& ContainerOf(GameObject* go, GameObject* parent, Scene* scene);
  friend class Transform;
  friend class SceneManager;

  void Register(Component* c);
  void Unregister(Component* c);
  // Puts a component in or out of the call lists as its live and started flags now say.
  void Track(Component* c);
  void QueueStart(Component* c);
  void QueueActivation(GameObject* go) { pendingActivation_.push_back(Ref<GameObject>(go)); }
  void Bury(std::unique_ptr<GameObject> go) { graveyard_.push_back(std::move(go)); }
  void Bury(std::unique_ptr<Component> c) { componentGraveyard_.push_back(std::move(c)); }
  void RunStarts();
  template <typename F> void ForEachLive(F&& f);

  EngineOptions options_;
  TimeState time_;
  RoutineScheduler routines_;
  SettingsStore settings_;
  Resources resources_;
  Random random_;
  DeviceClock clock_;
  Application application_;
  Platform platform_;
  Network network_;
  MainThreadDispatcher dispatcher_;
  std::unique_ptr<WebClient> web_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::shared_ptr<void>> locals_;  // destroyed after hooks_, which may point into it
  struct Hook {
    HookFunction fn;
    void* context;
    ListenerId id;
    bool removed = false;
    bool calls = true;  // false for an empty std::function: kept for its id, calls nothing
  };
  // Hooks are called from a copy of their function and context (hooks may add or remove hooks);
  // removed ones are dropped after the pass. One list per phase, so a pass visits only its own.
  // A std::function hook's function lives here, apart, so it stays put while it runs.
  std::vector<Hook> hooks_[3];
  std::vector<std::pair<ListenerId, std::unique_ptr<std::function<void()>>>> hookFunctions_;
  bool hooksRemoved_ = false;
  int runningHooks_ = 0;
  ListenerId nextHook_ = 0;
  void RunHooks(FramePhase phase);
  void DropRemovedHooks();

  // The components a pass calls (live and started), in registration order. One that leaves
  // during a pass leaves a hole (null, its order kept), filled again if it comes back and
  // dropped after the frame; one that comes back after a hole was dropped is inserted, which
  // moves `callListsMoved_` so that a running pass finds its place again.
  struct CallSlot {
    std::uint64_t order;
    Component* component;
  };
  using CallList = std::vector<CallSlot>;
  static void Place(CallList& list, Component* c, bool called, bool& holes, std::uint64_t& moved);
  template <bool Late> void RunPass(CallList& list);
  void DropHoles(CallList& list, bool& holes);
  CallList updates_, lateUpdates_;
  bool updatesHoles_ = false, lateHoles_ = false;
  std::uint64_t callListsMoved_ = 0;
  int passes_ = 0;  // passes running (a component may step the engine from inside one)
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingActivation_;
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  int building_ = 0;
  std::size_t components_ = 0;
};

// Builds scene or template content as one unit (see Engine::BeginBuild).
class BuildScope {
 public:
  BuildScope() { Engine::Current().BeginBuild(); }
  ~BuildScope() { Engine::Current().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
