#pragma once
// Scenes: a build list, C++ builders registered by scene name, single and additive loads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend void Destroy(GameObject*);
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// A load or unload that takes frames; progress rises to 0.9 while loading and is 1 when done.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // When false, a load stops at 0.9 until it is set back to true.
  bool allowSceneActivation = true;
  Event<AsyncOperation&> completed;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  int framesLeft_ = 0;
  int framesTotal_ = 1;
  bool unload_ = false;
  std::string scene_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Index 0 is the loading scene, 1 the game scene, then the room and minigame scenes.
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  void RegisterBuilder(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  // A scene exists when it is in the build list or has a builder.
  bool SceneExists(const std::string& name) const;
  int BuildIndexOf(const std::string& name) const;
  std::string NameOfBuildIndex(int index) const;

  // Loads at once (content is built before this returns).
  bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads over a few frames; nullptr when the scene does not exist.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  Scene* GetSceneByName(const std::string& name) const;
  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  int sceneCount() const;
  Scene* GetSceneAt(int index) const;
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene& persistentScene() { return *persistent_; }

  // Frames an asynchronous load takes; tests set it.
  void SetAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;

  // Once a frame, by the engine; most frames have none to advance.
  void AdvanceOperations() {
    if (!pending_.empty()) AdvancePending();
  }
  void FreeUnloaded() { unloaded_.clear(); }
  void DestroyAll();
  // Where a new root object goes: the scene being built, else the active one.
  Scene* CreationScene();
  void MoveToPersistent(GameObject* root);

 private:
  void AdvancePending();
  Scene* DoLoad(const std::string& name, LoadSceneMode mode);
  void DoUnload(Scene* scene);
  Engine& engine_;
  std::vector<std::string> buildList_;
  std::map<std::string, Builder> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<std::shared_ptr<AsyncOperation>> pending_;
  std::vector<std::unique_ptr<Scene>> unloaded_;
  std::vector<Scene*> building_;
  int asyncFrames_ = 3;
};

}  // namespace engine
