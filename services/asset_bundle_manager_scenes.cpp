// The map-scene bundle store: paths, links and versions, opening a map from a local bundle and
// downloading the next map. Nothing in the game asks for it yet; maps load from the game itself.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "core/data_helper.h"
#include "core/remote_config_reader.h"
#include "core/routine_helper.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/strings.h"
#include "services/asset_bundle_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed. Upper relies on the same conversion.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// "x" means that no bundle version has been stored; callers then use the per-map path instead of
// the versioned one.
std::string BundleVersion() { return DataHelper::GetString(AssetBundleManager::kBundleVersionSetting, "x"); }

void Progress(float value) {
  if (auto* hub = MenuManager::Instance()) hub->UpdateProgressExtracting(value);
}

// Returns a pointer into the entry so that getters and setters share one platform switch. It stays
// valid only while that entry lives. A value outside the enum falls back to the Android link.
std::string* LinkOf(AssetBundleManager::BundleLinkData& d, AssetBundleManager::BundleLinkPlatform p) {
  switch (p) {
    case AssetBundleManager::BundleLinkPlatform::Android: return &d.android;
    case AssetBundleManager::BundleLinkPlatform::iOS: return &d.ios;
    case AssetBundleManager::BundleLinkPlatform::Windows: return &d.windows;
  }
  return &d.android;
}

}  // namespace

std::string AssetBundleManager::ScenePath(const std::string& name) { return Lower("/scene_new_2/" + name + "_android"); }

// The map name plays no part here: one versioned bundle serves every map. With no downloaded
// version stored, passing false gives "/scene_new_2/android/scenes_android_1.1.2".
std::string AssetBundleManager::ScenePathVersion(bool useRemote) const {
  const std::string version =
      useRemote ? BundleVersion() : DataHelper::GetString(kDownloadedVersionSetting, "1.1.2");
  return Lower("/scene_new_2/android/scenes_android_" + version);
}

// `name` counts only for the per-map path and `useRemote` only for the versioned one. A path that
// fails normalization is reported as absent, so it never reaches the disk check.
bool AssetBundleManager::IsSceneFileExist(const std::string& name, bool useVersion, bool useRemote) const {
  const std::string path = useVersion ? ScenePathVersion(useRemote) : ScenePath(name);
  const auto safe = NormalizeStoragePath(path);
  return safe && engine::files::Exists(BundleFolder() + *safe);
}

std::shared_ptr<AssetBundle> AssetBundleManager::GetAsset(const std::string& path) {
  const auto safe = NormalizeStoragePath(path);
  if (!safe) return nullptr;
  // Kept by the bundle's file, so two maps' bundles never stand in for each other.
  const std::string file = BundleFolder() + *safe;
  if (auto it = _dictAsset.find(file); it != _dictAsset.end()) return it->second;
  const auto bytes = engine::files::ReadFile(file);
  // Failures are not remembered, so a call made before the file is downloaded does not stop a
  // later one from opening it.
  if (!bytes) return nullptr;
  std::string error;
  auto bundle = AssetBundle::Parse(*bytes, error);
  if (!bundle) {
    engine::Log::Error("[AssetBundleManager] The scene bundle '{}' is unreadable ({})", file, error);
    return nullptr;
  }
  _dictAsset[file] = bundle;
  return bundle;
}

// A local bundle is opened within this call, so `onComplete` or `onFail` runs before it returns.
// Otherwise the download runs first and its success callback opens the saved file. The versioned
// bundle is preferred over the per-map one when both are on disk.
void AssetBundleManager::OpenScene(const std::string& name, bool useRemote,
                                   std::function<void(const std::string&)> onComplete, std::function<void()> onFail) {
  std::string path;
  if (IsSceneFileExist(name, true, useRemote))
    path = ScenePathVersion(useRemote);
  else if (IsSceneFileExist(name, false, useRemote))
    path = ScenePath(name);
  auto firstScene = [this](const std::string& bundlePath, const std::string& wanted) -> std::optional<std::string> {
    auto bundle = GetAsset(bundlePath);
    // The size check also protects names.front() below, which would be undefined on an empty list.
    if (!bundle || bundle->size() == 0) return std::nullopt;
    const auto names = bundle->Names();
    for (const auto& scene : names)
      if (!wanted.empty() && scene.find(wanted) != std::string::npos) return scene;
    return names.front();
  };
  if (!path.empty()) {
    onExtracting.Invoke();
    Progress(0);
    timeStartExtractDLC = DateTime::Now();
    if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventStartExtractDLC();
    // The search is case-sensitive, so " c4 " is trimmed and raised to "C4" to match a scene path
    // containing "C4". If no path contains it, the first scene in the bundle is used.
    const auto scene = firstScene(path, Upper(std::string(engine::Trim(name))));
    if (!scene) {
      engine::Log::Warning("[AssetBundleManager] The bundle of map '{}' holds no scene", name);
      if (onFail) onFail();
      return;
    }
    Progress(0.5f);
    // The callback runs between the 0.5 and 1 progress steps, so the time it takes is part of the
    // extraction time sent to analytics.
    if (onComplete) onComplete(*scene);
    Progress(1);
    if (auto* analytics = GameAnalyticsManager::Instance())
      analytics->EventEndExtractDLC((DateTime::Now() - timeStartExtractDLC).TotalSeconds());
    return;
  }
  engine::Ref<AssetBundleManager> self(this);
  DownloadScene_Firebase(
      name, useRemote,
      [self, name, firstScene, onComplete, onFail] {
        // The answer may come after the manager is destroyed. This test must stay ahead of
        // `firstScene`, which holds a plain `this`.
        if (!self) return;
        // This must make the same choice as DownloadScene_Firebase, or the file just saved would
        // not be the one opened. The empty search text below selects the bundle's first scene.
        const std::string bundlePath = BundleVersion() == "x" ? ScenePath(name) : self->ScenePathVersion(true);
        const auto scene = firstScene(bundlePath, "");
        if (!scene) {
          if (onFail) onFail();
          return;
        }
        if (onComplete) onComplete(*scene);
      },
      onFail);
}

void AssetBundleManager::DownloadScene_Firebase(const std::string& name, bool useRemote,
                                                std::function<void()> onComplete, std::function<void()> onFail) {
  if (IsSceneFileExist(name, true, useRemote)) {
    if (requestedScene.empty()) {
      if (onComplete) onComplete();
      onDownloadComplete.Invoke();
    }
    return;
  }
  if (isDownloading) {
    // The requester hears of it instead of waiting for an answer that never comes.
    engine::Log::Info("[AssetBundleManager] A download is running; the map '{}' is not downloaded now", name);
    if (onFail) onFail();
    return;
  }
  // With version "x", map "C4" is fetched from "/scene_new_2/c4_android"; with version "1.2.0",
  // from "/scene_new_2/android/scenes_android_1.2.0".
  const std::string path = BundleVersion() == "x" ? ScenePath(name) : ScenePathVersion(true);
  DownloadAsset_Firebase(
      path,
      [this, onComplete] {
        // The version is stored before the callbacks run, so one that asks for
        // ScenePathVersion(false) already gets the path of the new bundle.
        SetLatestVersionDownloaded(BundleVersion());
        if (onComplete) onComplete();
        onDownloadComplete.Invoke();
      },
      onFail, true);
}

// The local file mirrors the storage path under the bundle folder. A file already there counts as
// success without contacting the cloud, so changed content needs a new path, which the version in
// the name provides.
void AssetBundleManager::DownloadAsset_Firebase(const std::string& path, std::function<void()> onSuccess,
                                                std::function<void()> onFail, bool isSaveLocal) {
  const auto safe = NormalizeStoragePath(path);
  if (!safe) {
    engine::Log::Warning("[AssetBundleManager] Refused the storage path \"{}\"", path);
    Fail(onFail);
    return;
  }
  if (engine::files::Exists(BundleFolder() + *safe)) {
    if (onSuccess) onSuccess();
    return;
  }
  FirebaseDownloadSequence(*safe, BundleFolder() + *safe, std::move(onSuccess), std::move(onFail), isSaveLocal, true);
}

void AssetBundleManager::CheckAndAutoDownload(std::function<void()> onComplete, std::function<void()> onFail) {
  if (!engine::Engine::Current().network().reachable()) {
    Fail(onFail);
    return;
  }
  // Listeners are told of the connection only while no download is running.
  if (!isDownloading) onInternetConnected.Invoke();
  if (!loadedMapName) return;
  // A map requested by the popup is downloaded itself; without one, the map after the loaded one
  // is chosen.
  const bool fromPopup = !requestedScene.empty();
  const std::string map = fromPopup ? requestedScene : loadedMapName();
  if (map.empty()) {
    if (onFail) onFail();
    return;
  }
  std::string next = map;
  if (!fromPopup) {
    int n = 0;
    const char* first = map.data() + 1;
    const char* last = map.data() + map.size();
    auto [ptr, ec] = std::from_chars(first, last, n);
    // The whole text after "C" must be a non-negative number. "C3" parses to 3 and gives "C4",
    // while "C", "C3b", "C-1" and "c3" are refused. For a one-letter name the parse range is
    // empty, so from_chars reports an error without reading past the text.
    if (map.size() < 2 || map[0] != 'C' || ec != std::errc() || ptr != last || n < 0) {
      if (onFail) onFail();
      return;
    }
    next = "C" + std::to_string(n + 1);
  }
  DownloadScene_Firebase(next, true, std::move(onComplete), std::move(onFail));
  onStartDownload.Invoke();
}

// Each run schedules the next one, so a single call keeps the checks going, and a second call
// would start another chain beside the first. The reference ends the chain once the manager is
// gone.
void AssetBundleManager::AutoCheck() {
  CheckAndAutoDownload(nullptr, nullptr);
  StartRoutine(RoutineHelper::DoSomeThing(120, [self = engine::Ref<AssetBundleManager>(this)] {
    if (self) self->AutoCheck();
  }));
}

// Text that is not a JSON object leaves the stored links as they were, and so does a missing
// section or map. For a map that is present, a missing or non-text platform becomes an empty link
// and replaces the old one: {"default":{"c3":{"android":"/a"}}} stores "/a" for Android and "" for
// iOS and Windows.
void AssetBundleManager::UpdateLink() {
  const std::string text = configValue ? configValue("config_bundle") : RemoteConfigReader::ValueOf("config_bundle");
  const nlohmann::json doc = engine::ParseJson(text);
  if (!doc.is_object()) return;
  auto read = [&doc](const char* section, auto&& set) {
    const auto it = doc.find(section);
    if (it == doc.end() || !it->is_object()) return;
    for (int n = 2; n <= 10; ++n) {
      const auto map = it->find("c" + std::to_string(n));
      if (map == it->end() || !map->is_object()) continue;
      const std::string scene = "c" + std::to_string(n);
      auto text = [&map](const char* member) {
        const auto m = map->find(member);
        return m != map->end() && m->is_string() ? m->get<std::string>() : std::string();
      };
      set(BundleLinkPlatform::Android, scene, text("android"));
      set(BundleLinkPlatform::iOS, scene, text("ios"));
      set(BundleLinkPlatform::Windows, scene, text("windows"));
    }
  };
  read("default", [this](BundleLinkPlatform p, const std::string& s, const std::string& l) { SetLinkDefault(p, s, l); });
  read("version", [this](BundleLinkPlatform p, const std::string& s, const std::string& l) { SetLinkVersion(p, s, l); });
}

// Trimming and lower-casing here must match the setters: " C3 " finds the link stored under "c3".
// An unknown scene gives an empty text and adds no entry. The const_cast only lets LinkOf be
// shared; nothing is written through it.
std::string AssetBundleManager::GetLinkDefault(BundleLinkPlatform platform, const std::string& scene) const {
  const auto it = linkDefault.find(Lower(std::string(engine::Trim(scene))));
  return it == linkDefault.end() ? "" : *LinkOf(const_cast<BundleLinkData&>(it->second), platform);
}

std::string AssetBundleManager::GetLinkVersion(BundleLinkPlatform platform, const std::string& scene) const {
  const auto it = linkVersion.find(Lower(std::string(engine::Trim(scene))));
  return it == linkVersion.end() ? "" : *LinkOf(const_cast<BundleLinkData&>(it->second), platform);
}

// The first link set for a scene creates its entry, with the other platforms left empty.
void AssetBundleManager::SetLinkDefault(BundleLinkPlatform platform, const std::string& scene, const std::string& link) {
  *LinkOf(linkDefault[Lower(std::string(engine::Trim(scene)))], platform) = link;
}

void AssetBundleManager::SetLinkVersion(BundleLinkPlatform platform, const std::string& scene, const std::string& link) {
  *LinkOf(linkVersion[Lower(std::string(engine::Trim(scene)))], platform) = link;
}

void AssetBundleManager::SetBundleVersion(const std::string& version) {
  DataHelper::SetString(kBundleVersionSetting, version);
}

// ScenePathVersion(false) reads this value to find the bundle on disk.
void AssetBundleManager::SetLatestVersionDownloaded(const std::string& version) {
  DataHelper::SetString(kDownloadedVersionSetting, version);
}
