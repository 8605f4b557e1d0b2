/*
 * Keeps the set of loaded scenes and decides which scene receives new root objects. Immediate and
 * delayed loads both go through DoLoad, which runs the registered builder while building_ names
 * the scene under construction; unloads go through DoUnload. Delayed operations wait in pending_
 * until AdvancePending has counted them down. An unloaded scene is parked in unloaded_ until
 * FreeUnloaded, so pointers to it outlast the unload itself. The persistent scene is held outside
 * scenes_, so single loads, counts and name lookups pass it by.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& r : roots_)
    if (r && r->IsAlive()) out.push_back(r.get());
  return out;
}

// Starts with an empty, loaded "Untitled" scene as the active one, so objects made before the
// first load have a home. Build index -1 marks both scenes as absent from the build list.
SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;
  persistent_->persistent_ = true;
  auto untitled = std::make_unique<Scene>("Untitled", -1);
  untitled->loaded_ = true;
  active_ = untitled.get();
  scenes_.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

bool SceneManager::SceneExists(const std::string& name) const {
  return builders_.count(name) != 0 || BuildIndexOf(name) >= 0;
}

// With a duplicate name the first index wins. A scene known only by its builder gives -1, and
// DoLoad stores that as its build index.
int SceneManager::BuildIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::NameOfBuildIndex(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= buildList_.size()) return {};
  return buildList_[static_cast<std::size_t>(index)];
}

// building_ is a stack, so when a builder loads another scene, new objects go to the inner scene
// until that build ends. After DestroyAll there is no active scene, and a fresh "Untitled" is made
// on demand.
Scene* SceneManager::CreationScene() {
  if (!building_.empty()) return building_.back();
  if (!active_) {
    auto untitled = std::make_unique<Scene>("Untitled", -1);
    untitled->loaded_ = true;
    active_ = untitled.get();
    scenes_.push_back(std::move(untitled));
  }
  return active_;
}

// Only a root can move: a child is not found in roots_ and the call does nothing. Ownership is
// transferred before the emptied slot is erased, as erasing first would delete the object.
void SceneManager::MoveToPersistent(GameObject* root) {
  Scene* from = root->scene();
  if (!from || from == persistent_.get()) return;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](const auto& p) { return p.get() == root; });
  if (it == from->roots_.end()) return;
  persistent_->roots_.push_back(std::move(*it));
  from->roots_.erase(it);
  root->SetSceneRecursive(persistent_.get());
}

Scene* SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    // DoUnload erases from scenes_, so the loop walks a copy of the pointers.
    std::vector<Scene*> old;
    for (auto& s : scenes_) old.push_back(s.get());
    for (Scene* s : old) DoUnload(s);
  }
  auto owned = std::make_unique<Scene>(name, BuildIndexOf(name));
  Scene* scene = owned.get();
  scenes_.push_back(std::move(owned));
  if (mode == LoadSceneMode::Single || !active_) active_ = scene;
  auto builder = builders_.find(name);
  // The scene is already in scenes_ but not yet marked loaded, so GetSceneByName does not find it
  // while its builder runs. A listed scene without a builder loads empty.
  building_.push_back(scene);
  engine_.BeginBuild();
  if (builder != builders_.end()) builder->second(*scene);
  building_.pop_back();
  engine_.EndBuild();
  scene->loaded_ = true;
  sceneLoaded.Invoke(*scene, mode);
  return scene;
}

void SceneManager::DoUnload(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == scene; });
  if (it == scenes_.end()) return;
  // Destroy may change roots_, so the roots are first collected as Refs; one that is gone by its
  // turn is skipped.
  std::vector<Ref<GameObject>> roots;
  for (auto& r : scene->roots_)
    if (r) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (r) Destroy(r.Get());
  scene->loaded_ = false;
  // Taking the scene out of its slot keeps it alive for the sceneUnloaded handlers. The slot is
  // then null, which is how the next line finds it.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(std::find(scenes_.begin(), scenes_.end(), nullptr));
  // The oldest remaining scene takes over: with A and B loaded and A active, unloading A makes B
  // active.
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  sceneUnloaded.Invoke(*scene);
  unloaded_.push_back(std::move(owned));
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!SceneExists(name)) {
    Log::Error("[Scenes] Scene '{}' is not in the build", name);
    return false;
  }
  DoLoad(name, mode);
  return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  const std::string name = NameOfBuildIndex(buildIndex);
  if (name.empty()) {
    Log::Error("[Scenes] No scene at build index {}", buildIndex);
    return false;
  }
  return LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!SceneExists(name)) {
    Log::Error("[Scenes] Scene '{}' is not in the build", name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->mode_ = mode;
  // The frame count is fixed here, so a later SetAsyncLoadFrames does not affect this operation.
  // It is at least 1, which keeps the division in AdvancePending valid.
  op->framesTotal_ = op->framesLeft_ = asyncFrames_;
  pending_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Log::Warning("[Scenes] Cannot unload '{}': it is not loaded", name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->unload_ = true;
  op->framesTotal_ = op->framesLeft_ = 1;
  pending_.push_back(op);
  return op;
}

void SceneManager::AdvancePending() {
  std::vector<std::shared_ptr<AsyncOperation>> ops;
  // Operations queued by builders or handlers during the loop land in the emptied pending_ and
  // wait for the next call.
  ops.swap(pending_);
  for (auto& op : ops) {
    if (op->framesLeft_ > 0) --op->framesLeft_;
    // With 3 frames the progress reads 0.3, 0.6, then 0.9, and the load runs in that third call
    // unless activation is held back. A held load is requeued with 0 frames left and stays at 0.9.
    if (!op->unload_)
      op->progress_ = 0.9f * (1.0f - static_cast<float>(op->framesLeft_) / static_cast<float>(op->framesTotal_));
    if (op->framesLeft_ > 0 || (!op->unload_ && !op->allowSceneActivation)) {
      pending_.push_back(op);
      continue;
    }
    if (op->unload_) {
      // The scene is looked up again by name because it may have been unloaded since the request;
      // the operation completes either way.
      if (Scene* s = GetSceneByName(op->scene_)) DoUnload(s);
    } else {
      DoLoad(op->scene_, op->mode_);
    }
    op->progress_ = 1.0f;
    op->done_ = true;
    op->completed.Invoke(*op);
  }
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s && s->name_ == name && s->loaded_) return s.get();
  return nullptr;
}

// Refuses a scene that is still being built, and the persistent scene, which is not in scenes_.
bool SceneManager::SetActiveScene(Scene* scene) {
  for (const auto& s : scenes_)
    if (s.get() == scene && s->loaded_) {
      active_ = scene;
      return true;
    }
  return false;
}

int SceneManager::sceneCount() const { return static_cast<int>(scenes_.size()); }

Scene* SceneManager::GetSceneAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size()) return nullptr;
  return scenes_[static_cast<std::size_t>(index)].get();
}

void SceneManager::DestroyAll() {
  std::vector<Scene*> all;
  for (auto& s : scenes_) all.push_back(s.get());
  for (Scene* s : all) DoUnload(s);
  std::vector<Ref<GameObject>> roots;
  for (auto& r : persistent_->roots_)
    if (r) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (r) Destroy(r.Get());
  active_ = nullptr;
}

}  // namespace engine
