#pragma once
// The component of the small first scene: empties its bar, takes the low-end rules' device
// snapshot and loads the scene to load in the background.
#include <memory>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/scene.h"

class LoadingScreenManager : public engine::Component {
 public:
  // Build index of the scene the loader loads; a negative value disables it.
  static inline int sceneToLoad = 1;
  // Build index of the loading scene itself.
  static inline int loadingSceneIndex = 0;

  // Goes to any scene of the build through the loading scene.
  static void LoadScene(int levelNum);

  bool DoneLoading() const;
  void ShowLoadingVisuals() { progressBar = 0; }
  void ShowCompletionVisuals() { progressBar = 1; }

  float progressBar = 0;  // the bar's fraction
  engine::LoadSceneMode loadSceneMode = engine::LoadSceneMode::Single;
  // Priority of the background load while it runs.
  engine::ThreadPriority loadThreadPriority = engine::ThreadPriority::High;
  std::shared_ptr<engine::AsyncOperation> operation;

 protected:
  void Start() override;

 private:
  engine::Routine LoadAsync(int levelNum);
};
