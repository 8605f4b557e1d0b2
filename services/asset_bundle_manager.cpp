#include "services/asset_bundle_manager.h"

#include "engine/log.h"

std::shared_ptr<AssetBundle> AssetBundleManager::GetConfigsAssetBundle(const std::string& path) {
  engine::Log::Info("[AssetBundleManager] No configuration bundle is opened yet ({}); using the built-in tables", path);
  return nullptr;
}

void AssetBundleManager::FetchDataConfigsFromServerIfNeeded(std::function<void(bool, std::string)> callBack) {
  if (callBack) callBack(true, "");
}
