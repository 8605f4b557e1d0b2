#pragma once
// The content manager over the engine's content delivery: a pre-check and a download of
// everything under a label with progress, a scene load, and loads and instantiations of
// templates by key that hand back a component of the asked type. No flow of the game uses it
// yet. Failures are logged and reported as false or nullptr; every callback comes.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/singleton.h"
#include "engine/log.h"
#include "engine/math.h"
#include "sdk/content_delivery_service.h"

class ContentAssetManager : public Singleton<ContentAssetManager> {
 public:
  void PrecheckDownload(const std::string& label, std::function<void(bool)> callback);
  // Reports the fraction done each frame, and 1 at the end (also when nothing is to download).
  void DownloadRemoteAssets(const std::string& label, std::function<void(float)> callback);
  void LoadSceneAsync(const std::string& sceneName, std::function<void(bool)> OnComplete);

  // The template under `keyName`, loaded once and kept (inactive) under this manager.
  template <typename T>
  void LoadAssetAsync(const std::string& keyName, std::function<void(T*)> callback) {
    engine::GameObject* loaded = LoadTemplate(keyName);
    if (!loaded) engine::Log::Error("LoadAssetAsync failed with {}", keyName);
    if (callback) callback(loaded ? loaded->GetComponent<T>() : nullptr);
  }
  template <typename T>
  void InstantiateAsync(const std::string& keyName, std::function<void(T*)> callback) {
    engine::GameObject* copy = service().Instantiate(keyName, nullptr);
    if (!copy) engine::Log::Error("InstantiateAsync Failed with {}", keyName);
    if (callback) callback(copy ? copy->GetComponent<T>() : nullptr);
  }
  template <typename T>
  void SpawnAssetAsync(const std::string& keyName, engine::Vec3 position, engine::Quat rotation,
                       engine::Transform* parent, std::function<void(T*)> callback) {
    engine::GameObject* copy = LoadTemplate(keyName) ? service().Instantiate(keyName, nullptr) : nullptr;
    if (!copy) {
      engine::Log::Error("SpawnAssetAsync error {}", keyName);
      if (callback) callback(nullptr);
      return;
    }
    if (parent) copy->transform().SetParent(parent, false);
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    if (callback) callback(copy->GetComponent<T>());
  }

  void SetService(std::shared_ptr<sdk::ContentDeliveryService> service) { service_ = std::move(service); }
  sdk::ContentDeliveryService& service();
  std::function<void(bool)> HandleLoadScene;

 private:
  engine::GameObject* LoadTemplate(const std::string& keyName);
  engine::Routine DownloadRemoteAssetsRoutine(std::string label, std::function<void(float)> callback);
  std::shared_ptr<sdk::ContentDeliveryService> service_;
  std::map<std::string, engine::Ref<engine::GameObject>> _dictLoadedAssets;
};
