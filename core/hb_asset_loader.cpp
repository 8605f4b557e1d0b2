/*
 * Builds a template path from a fixed folder and a name, then has Copy create the object and set
 * whether it is active. A missing template is logged and gives nullptr. Tools are the exception,
 * as they yield only a path.
 */
#include "core/hb_asset_loader.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace {
engine::GameObject* Copy(const std::string& path, engine::Transform* parent, bool active) {
  auto& resources = engine::Engine::Current().resources();
  if (!resources.HasTemplate(path)) {
    engine::Log::Warning("[HBAssetLoader] No template '{}'", path);
    return nullptr;
  }
  engine::GameObject* go = resources.Instantiate(path, parent ? &parent->gameObject() : nullptr);
  // Instantiate may give no object either, so the result is tested before it is switched.
  if (go) go->SetActive(active);
  return go;
}
}  // namespace

engine::GameObject* HBAssetLoader::LoadPopupObject(const std::string& popupName, engine::Transform* parent) {
  return Copy(kPopupFolder + popupName, parent, false);
}

engine::GameObject* HBAssetLoader::LoadSceneObject(const std::string& name, engine::Transform* parent) {
  return Copy(kCutsceneFolder + name, parent, true);
}

std::string HBAssetLoader::LoadTool(const std::string& toolName) {
  const std::string path = kToolFolder + toolName;
  // Unlike in Copy, a missing template is not logged here.
  return engine::Engine::Current().resources().HasTemplate(path) ? path : std::string();
}

engine::Transform* HBAssetLoader::LoadTargetMiniGame(const std::string& targetMiniGameName, engine::Transform* parent) {
  engine::GameObject* go = Copy(kPunchTargetFolder + targetMiniGameName, parent, true);
  return go ? &go->transform() : nullptr;
}
