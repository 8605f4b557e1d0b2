/*
 * Moves the game to another scene by way of a loading scene. The static LoadScene stores the
 * target build index and opens the loading scene; the component's Start there reads the index and
 * runs a routine that loads the target in the background and feeds the bar.
 */
#include "core/loading_screen_manager.h"

#include "core/hb_vital_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

void LoadingScreenManager::LoadScene(int levelNum) {
  engine::Engine::Current().application().backgroundLoadingPriority = engine::ThreadPriority::High;
  sceneToLoad = levelNum;
  engine::Engine::Current().scenes().LoadScene(loadingSceneIndex, engine::LoadSceneMode::Single);
}

bool LoadingScreenManager::DoneLoading() const {
  if (!operation) return false;
  if (loadSceneMode == engine::LoadSceneMode::Additive) return operation->isDone();
  // In Single mode a progress of 0.9 is enough, so the bar can be filled before the operation
  // itself reports done.
  return operation->isDone() || operation->progress() >= 0.9f;
}

void LoadingScreenManager::Start() {
  if (sceneToLoad < 0) return;
  StartRoutine(LoadAsync(sceneToLoad));
}

engine::Routine LoadingScreenManager::LoadAsync(int levelNum) {
  ShowLoadingVisuals();
  co_await engine::NextFrame{};
  if (auto* vital = HBVitalManager::Instance()) vital->GetDeviceInfo();
  engine::Engine::Current().application().backgroundLoadingPriority = loadThreadPriority;
  auto& scenes = engine::Engine::Current().scenes();
  operation = scenes.LoadSceneAsync(scenes.NameOfBuildIndex(levelNum), loadSceneMode);
  if (!operation) {
    engine::Log::Error("[Loading] No scene at build index {}", levelNum);
    co_return;
  }
  co_await engine::NextFrame{};
  while (!DoneLoading()) {
    progressBar = operation->progress();
    co_await engine::NextFrame{};
  }
  ShowCompletionVisuals();
}
