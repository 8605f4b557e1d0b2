/*
 * Asks a content delivery service for download sizes, downloads, scene loads and object templates,
 * and passes the answers to the caller's callbacks. The service is created on first use. A
 * download first waits for its size, then reports progress each frame until it is done. Templates
 * are instantiated once, kept inactive and handed out again by key.
 */
#include "services/content_asset_manager.h"


namespace {
constexpr const char* kSizeZero = "Download progress getDownloadSizeHandle.Result == 0 *******************************";
}

sdk::ContentDeliveryService& ContentAssetManager::service() {
  if (!service_) service_ = std::make_shared<sdk::LocalContentDeliveryService>();
  return *service_;
}

void ContentAssetManager::PrecheckDownload(const std::string& label, std::function<void(bool)> callback) {
  service().GetDownloadSize(label, [callback](std::int64_t size) {
    if (size == 0) engine::Log::Info("{}", kSizeZero);
    if (callback) callback(size != 0);
  });
}

void ContentAssetManager::DownloadRemoteAssets(const std::string& label, std::function<void(float)> callback) {
  StartRoutine(DownloadRemoteAssetsRoutine(label, std::move(callback)));
}

engine::Routine ContentAssetManager::DownloadRemoteAssetsRoutine(std::string label, std::function<void(float)> callback) {
  // The size is shared with the callback because the answer may arrive while the routine is
  // suspended between frames. -1 marks it as still unknown, since 0 is a real answer meaning
  // nothing to download.
  auto size = std::make_shared<std::int64_t>(-1);
  service().GetDownloadSize(label, [size](std::int64_t s) { *size = s; });
  while (*size < 0) co_await engine::NextFrame{};
  if (*size == 0) {
    engine::Log::Info("{}", kSizeZero);
    callback(1);
    co_return;
  }
  auto download = service().DownloadDependencies(label);
  while (download && !download->isDone) {
    engine::Log::Info("Download progress {} *******************************", download->percentComplete);
    callback(download->percentComplete);
    co_await engine::NextFrame{};
  }
  callback(1);
}

void ContentAssetManager::LoadSceneAsync(const std::string& sceneName, std::function<void(bool)> OnComplete) {
  HandleLoadScene = std::move(OnComplete);
  engine::Ref<ContentAssetManager> self(this);
  service().LoadScene(sceneName, [self](bool ok) {
    if (self && self->HandleLoadScene) self->HandleLoadScene(ok);
  });
}

engine::GameObject* ContentAssetManager::LoadTemplate(const std::string& keyName) {
  // A kept reference becomes empty when its object is destroyed; the template is then instantiated
  // again and its entry replaced.
  if (auto it = _dictLoadedAssets.find(keyName); it != _dictLoadedAssets.end() && it->second) return it->second.Get();
  if (!service().HasContent(keyName)) return nullptr;
  engine::GameObject* loaded = service().Instantiate(keyName, &gameObject());
  if (!loaded) return nullptr;
  loaded->SetActive(false);
  _dictLoadedAssets[keyName] = engine::Ref<engine::GameObject>(loaded);
  return loaded;
}
