#include "engine/engine.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/log_guard.h"

namespace engine {

namespace {
// Engines alive, oldest first; the current one is the newest. Tests may end them in any order.
std::vector<Engine*>& Alive() {
  static std::vector<Engine*> alive;
  return alive;
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  Alive().push_back(this);
  MakeCurrent(this);
  routines_.Bind(&time_);
  application_.version = options_.version;
  application_.persistentDataPath = options_.dataDir;
  resources_.SetRoot(options_.resourceDir);
  // A run killed mid-write leaves its temporary beside the file; nothing else ever removes it.
  if (!options_.dataDir.empty()) files::RemoveStaleTemporaries(options_.dataDir);
  settings_.Open(options_.dataDir);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // The application is ending: scene listeners hear nothing more (they may be gone already).
  scenes_->sceneLoaded.Clear();
  scenes_->sceneUnloaded.Clear();
  scenes_->DestroyAll();
  routines_.StopAll();
  graveyard_.clear();
  componentGraveyard_.clear();
  scenes_.reset();
  std::erase(Alive(), this);
  MakeCurrent(Alive().empty() ? nullptr : Alive().back());
}

void Engine::MakeCurrent(Engine* engine) {
  detail::currentEngine = engine;
  detail::currentTime = engine ? &engine->time_ : nullptr;
}

void Engine::NoEngine() {
  Log::Error("[Engine] No engine is running");
  std::abort();
}

void Engine::EndBuild() {
  if (building_ == 0 || --building_ > 0) return;
  for (std::size_t i = 0; i < pendingActivation_.size(); ++i) {
    GameObject* go = pendingActivation_[i].Get();
    if (!go) continue;
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->components_)
      if (c) comps.emplace_back(c.get());
    for (auto& c : comps)
      if (c) UpdateLive(c.Get());
  }
  pendingActivation_.clear();
}

void Engine::UpdateLive(Component* c) {
  if (c->destroyed_) return;
  GameObject& go = *c->go_;
  if (go.activeInHierarchy_ && !c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (c->destroyed_) return;
  }
  const bool should = go.activeInHierarchy_ && c->enabled_ && c->awoken_ && !go.destroyed_;
  if (should == c->live_) return;
  c->live_ = should;
  if (c->hasUpdate_ | c->hasLateUpdate_) Current().Track(c);
  if (should) {
    c->OnEnable();
    if (!c->destroyed_ && !c->started_ && !c->startQueued_) Current().QueueStart(c);
  } else {
    if (!c->routines_.empty()) c->StopAllRoutines();  // a pooled object switched off runs none
    c->OnDisable();
  }
}

namespace {

// The pointers of a list as it stands when a walk begins, so that what the walk's callbacks add
// is not walked and what they move stays reached. Nothing is freed before the frame ends
// (Destroy buries), so the pointers stay valid; one destroyed meanwhile reads as destroyed.
// A few fit on the stack: objects are switched on and off often (the pooled effects).
template <typename T>
class PointerSnapshot {
 public:
  explicit PointerSnapshot(const std::vector<std::unique_ptr<T>>& list) : size_(list.size()) {
    T** out = inline_;
    if (size_ > kInline) {
      heap_.reset(new T*[size_]);
      out = heap_.get();
    }
    for (std::size_t i = 0; i < size_; ++i) out[i] = list[i].get();
    data_ = out;
  }
  PointerSnapshot(const PointerSnapshot&) = delete;
  PointerSnapshot& operator=(const PointerSnapshot&) = delete;
  T* const* begin() const { return data_; }
  T* const* end() const { return data_ + size_; }

 private:
  static constexpr std::size_t kInline = 8;
  std::size_t size_;
  T* inline_[kInline];
  std::unique_ptr<T*[]> heap_;  // only for a long list
  T** data_ = nullptr;
};

}  // namespace

// Here rather than with the rest of GameObject: a switch brings each component in line, and
// UpdateLive inlined into the walk saves a call a component (pooled objects switch often).
void GameObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  ActiveChanged();
  RefreshHierarchy();
}

[[gnu::flatten]] void GameObject::RefreshHierarchy() {
  if (destroyed_) return;
  const bool should = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  const bool changed = should != activeInHierarchy_;
  activeInHierarchy_ = should;
  if (!changed) return;
  Engine& engine = Engine::Current();
  if (engine.building()) engine.QueueActivation(this);
  else
    for (Component* c : PointerSnapshot<Component>(components_))
      if (c) Engine::UpdateLive(c);  // skips one destroyed meanwhile
  if (children_.empty()) return;  // a pooled effect has none
  for (GameObject* child : PointerSnapshot<GameObject>(children_))
    if (child) child->RefreshHierarchy();  // likewise
}

void Engine::TearDown(Component* c) {
  if (c->destroyed_) return;
  c->destroyed_ = true;
  Current().Track(c);
  if (c->live_) {
    c->live_ = false;
    c->StopAllRoutines();
    c->OnDisable();
  }
  c->StopAllRoutines();
  if (c->awoken_) c->OnDestroy();
  c->StopAllRoutines();  // OnDestroy may have started one
  c->MarkDead();
  Current().Unregister(c);
}

void Engine::TearDown(GameObject* go) {
  if (go->destroyed_) return;
  go->destroyed_ = true;
  HierarchyChanged();
  go->activeInHierarchy_ = false;
  for (auto& child : go->children_)
    if (child) TearDown(child.get());
  std::vector<Component*> comps;
  for (auto& c : go->components_)
    if (c) comps.push_back(c.get());
  for (Component* c : comps) TearDown(c);
  go->MarkDead();
}

std::vector<std::unique_ptr<GameObject>>& Engine::ContainerOf(GameObject*, GameObject* parent, Scene* scene) {
  if (parent) return parent->children_;
  return scene->roots_;
}

void Destroy(GameObject* go) {
  if (!go || go->destroyed_) return;
  Engine& engine = Engine::Current();
  LayoutChanged();
  Engine::TearDown(go);
  auto& list = Engine::ContainerOf(go, go->parent_, go->scene_);
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == go; });
  if (it != list.end()) {
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    engine.Bury(std::move(owned));
  }
}

void Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  Engine& engine = Engine::Current();
  Engine::TearDown(c);
  if (c->go_->rectTransform_ == c) c->go_->rectTransform_ = nullptr;
  LayoutChanged();
  auto& list = c->go_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    engine.Bury(std::move(owned));
  }
}

void DontDestroyOnLoad(GameObject* go) {
  if (!go || go->destroyed_) return;
  while (go->parent_) go = go->parent_;
  Engine::Current().scenes().MoveToPersistent(go);
}

namespace {
// Registration order over every engine, so an order names one component.
std::uint64_t nextOrder = 1;

// What a hole of a call list holds: a component that is never registered and whose calls do
// nothing, so a pass calls each slot without asking whether it is a hole.
Component* Hole() {
  static Component* const hole = new Component;
  return hole;
}

// The first slot of a call list (sorted by order) at or after an order.
template <typename List>
auto FirstFrom(List& list, std::uint64_t order) {
  return std::lower_bound(list.begin(), list.end(), order, [](const auto& s, std::uint64_t o) { return s.order < o; });
}
}  // namespace

void Engine::Register(Component* c) {
  ++components_;
  c->order_ = nextOrder++;
}

void Engine::Unregister(Component* c) {
  --components_;
  if (!c->called_) return;
  c->called_ = false;
  if (c->hasUpdate_) Place(updates_, c, false, updatesHoles_, callListsMoved_);
  if (c->hasLateUpdate_) Place(lateUpdates_, c, false, lateHoles_, callListsMoved_);
}

void Component::SetIdle(bool idle) {
  if (idle_ == idle) return;
  idle_ = idle;
  if (order_ != 0 && !destroyed_) Engine::Current().Track(this);  // registered: its lists follow
}

// Out of line, as QueueStart: the switch walk that reaches both rarely needs them and stays small.
[[gnu::noinline]] void Engine::Track(Component* c) {
  // One with neither call is in no list: nothing to place (most pooled objects' components).
  if (!(c->hasUpdate_ | c->hasLateUpdate_)) return;
  const bool called = c->live_ && c->started_ && !c->destroyed_ && !c->idle_;
  if (called == c->called_) return;
  c->called_ = called;
  if (c->hasUpdate_) Place(updates_, c, called, updatesHoles_, callListsMoved_);
  if (c->hasLateUpdate_) Place(lateUpdates_, c, called, lateHoles_, callListsMoved_);
}

void Engine::Place(CallList& list, Component* c, bool called, bool& holes, std::uint64_t& moved) {
  const auto at = FirstFrom(list, c->order_);
  const bool here = at != list.end() && at->order == c->order_;
  if (!called) {
    if (here && at->component == c) {
      at->component = Hole();
      holes = true;
    }
    return;
  }
  if (here) {
    at->component = c;  // back in its own hole: nothing moves
    return;
  }
  list.insert(at, CallSlot{c->order_, c});
  ++moved;
}

[[gnu::noinline]] void Engine::QueueStart(Component* c) {
  c->startQueued_ = true;
  pendingStart_.emplace_back(c);
}

namespace {
// A component's frame call under the one policy for exceptions (LogCaughtException): logged
// with the call and the object, and the frame goes on to the next component.
template <typename F>
void Guarded(Component& c, const char* call, F&& f) {
  try {
    f();
  } catch (...) {
    LogCaughtException(fmt::format("{} of '{}'", call, c.gameObject().Path()));
  }
}
}  // namespace

void Engine::RunStarts() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || c->destroyed_) continue;
    if (!c->live_) continue;  // started when it is next enabled
    c->started_ = true;
    Track(c);
    Guarded(*c, "Start", [c] { c->Start(); });
  }
  pendingStart_.clear();
}

void Engine::DropHoles(CallList& list, bool& holes) {
  std::erase_if(list, [hole = Hole()](const CallSlot& s) { return s.component == hole; });
  holes = false;
  ++callListsMoved_;
}

// Calls each component of the list in order, deciding at its turn: what joins the list during
// the pass is called if its place is still ahead, and what was added during the pass (registered
// after it began) is not.
template <bool Late>
void Engine::RunPass(CallList& list) {
  const std::uint64_t limit = nextOrder;
  ++passes_;
  const std::uint64_t& moved = callListsMoved_;
  std::uint64_t seen = moved;
  // Only an insertion or a drop of holes moves the slots (and moves `moved`), so the pointers
  // stand between calls that leave it alone.
  const CallSlot* at = list.data();
  const CallSlot* end = at + list.size();
  while (at < end) {
    Component* c = at->component;  // a hole's calls do nothing
    const std::uint64_t order = at->order;
    ++at;
    if constexpr (Late) Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
    else Guarded(*c, "Update", [c] { c->Update(); });
    if (moved != seen) {
      seen = moved;
      at = list.data() + (FirstFrom(list, order + 1) - list.begin());
      end = list.data() + (FirstFrom(list, limit) - list.begin());
    }
  }
  --passes_;
}

void Engine::Step(double frameSeconds) {
  if (frameSeconds < 0) frameSeconds = 0;
  time_.unscaledDeltaTime = frameSeconds;
  time_.deltaTime = frameSeconds * time_.timeScale;
  time_.unscaledTime += frameSeconds;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  clock_.Tick(frameSeconds);

  dispatcher_.Drain();
  // A phase without hooks (the usual late one) costs no call.
  const auto hooks = [this](FramePhase phase) {
    if (!hooks_[static_cast<int>(phase)].empty()) RunHooks(phase);
  };
  hooks(FramePhase::BeforeUpdate);
  if (!pendingStart_.empty()) RunStarts();
  RunPass<false>(updates_);
  routines_.RunFrame();
  hooks(FramePhase::AfterUpdate);
  RunPass<true>(lateUpdates_);
  hooks(FramePhase::AfterLateUpdate);
  routines_.RunEndOfFrame();
  if (!endOfFrame_.empty()) {
    std::vector<std::function<void()>> actions;
    actions.swap(endOfFrame_);
    for (auto& a : actions) a();
  }
  scenes_->AdvanceOperations();

  if (passes_ == 0) {
    if (updatesHoles_) DropHoles(updates_, updatesHoles_);
    if (lateHoles_) DropHoles(lateUpdates_, lateHoles_);
  }
  platform_.input.EndFrame();
  if (!graveyard_.empty()) graveyard_.clear();
  if (!componentGraveyard_.empty()) componentGraveyard_.clear();
  scenes_->FreeUnloaded();
}

std::size_t Engine::UpdateCallCount() const {
  const auto called = [hole = Hole()](const CallList& list) {
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [hole](const CallSlot& s) { return s.component != hole; }));
  };
  std::size_t n = called(updates_) + called(lateUpdates_);
  for (const auto& list : hooks_)
    n += static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const Hook& h) { return !h.removed && h.calls; }));
  return n;
}

ListenerId Engine::AddFrameHook(FramePhase phase, HookFunction fn, void* context) {
  hooks_[static_cast<int>(phase)].push_back(Hook{fn, context, ++nextHook_});
  return nextHook_;
}

namespace {
void CallFunction(void* f) { (*static_cast<std::function<void()>*>(f))(); }
void CallNothing(void*) {}
}  // namespace

ListenerId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  if (!hook) {
    hooks_[static_cast<int>(phase)].push_back(Hook{&CallNothing, nullptr, ++nextHook_, false, false});
    return nextHook_;
  }
  auto owned = std::make_unique<std::function<void()>>(std::move(hook));
  const ListenerId id = AddFrameHook(phase, &CallFunction, owned.get());
  hookFunctions_.emplace_back(id, std::move(owned));
  return id;
}

void Engine::RemoveFrameHook(ListenerId id) {
  for (auto& list : hooks_)
    for (auto& h : list)
      if (h.id == id && !h.removed) {
        h.removed = true;
        hooksRemoved_ = true;
      }
  if (hooksRemoved_ && runningHooks_ == 0) DropRemovedHooks();
}

void Engine::DropRemovedHooks() {
  std::vector<ListenerId> dropped;
  for (auto& list : hooks_)
    std::erase_if(list, [&](const Hook& h) {
      if (h.removed) dropped.push_back(h.id);
      return h.removed;
    });
  std::erase_if(hookFunctions_, [&](const auto& f) { return std::find(dropped.begin(), dropped.end(), f.first) != dropped.end(); });
  hooksRemoved_ = false;
}

void Engine::RunHooks(FramePhase phase) {
  auto& list = hooks_[static_cast<int>(phase)];
  if (list.empty()) return;
  ++runningHooks_;
  // Only an added hook moves the list (removed ones are dropped after the pass), and every add
  // moves nextHook_: the pointers stand between calls that add none.
  ListenerId seen = nextHook_;
  const Hook* base = list.data();
  const Hook* at = base;
  const Hook* end = at + list.size();
  while (at < end) {
    if (!at->removed) at->fn(at->context);
    ++at;
    if (nextHook_ != seen) {
      seen = nextHook_;
      // The old block may be gone: its place is worked out from the addresses as numbers.
      const auto done = (reinterpret_cast<std::uintptr_t>(at) - reinterpret_cast<std::uintptr_t>(base)) / sizeof(Hook);
      base = list.data();
      at = base + done;
      end = base + list.size();
    }
  }
  --runningHooks_;
  if (hooksRemoved_ && runningHooks_ == 0) DropRemovedHooks();
}

WebClient& Engine::web() {
  if (!web_) web_ = MakeDefaultWebClient(*this);
  return *web_;
}

void Engine::RunFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void Engine::RunFor(double seconds, double frameSeconds) {
  const double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Step(frameSeconds);
}

template <typename F>
void Engine::ForEachLive(F&& f) {
  std::vector<Ref<Component>> all;
  auto collect = [&](auto& self, GameObject* go) -> void {
    for (auto& c : go->components_)
      if (c && c->live_) all.emplace_back(c.get());
    for (auto& child : go->children_)
      if (child) self(self, child.get());
  };
  for (const auto& s : scenes_->scenes())
    for (const auto& root : s->roots()) collect(collect, root.get());
  for (const auto& root : scenes_->persistentScene().roots()) collect(collect, root.get());
  for (auto& c : all)
    if (c && c->live_) f(c.Get());
}

void Engine::SendApplicationPause(bool paused) {
  application_.isPaused = paused;
  ForEachLive([&](Component* c) { Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
  if (paused) settings_.Save();
}

void Engine::SendApplicationFocus(bool focused) {
  application_.isFocused = focused;
  ForEachLive([&](Component* c) { Guarded(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); }); });
}

void Engine::SendApplicationQuit() {
  ForEachLive([&](Component* c) { Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
  settings_.Save();
  application_.quitRequested = true;
}

}  // namespace engine
