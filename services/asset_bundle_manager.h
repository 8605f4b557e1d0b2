#pragma once
// The content service: decides at start-up whether a newer configuration bundle applies to the
// running app version, downloads it from cloud storage into the writable folder's "Bundles" and
// opens it for the table loader. It also holds the map-scene bundle store, which no flow of the
// game uses yet (maps load from the game itself).
//
// Every name that comes from the network is checked before it becomes a file path, a bundle is
// checked whole before it replaces the file on disk, and every wait on the cloud is bounded.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/singleton.h"
#include "engine/event.h"
#include "sdk/cloud_storage_service.h"
#include "core/asset_bundle.h"

class AssetBundleManager : public Singleton<AssetBundleManager> {
 public:
  // One entry of "config_game"."data_version".
  struct RemoteData {
    std::string FromAppVersion;  // digits and points, compared by numeric components
    int ConfigVersion = 0;
    std::string DownloadURL;
  };

  struct BundleLinkData {
    std::string android, ios, windows;
  };
  enum class BundleLinkPlatform { Android = 0, iOS = 1, Windows = 2 };
  static constexpr BundleLinkPlatform Platform = BundleLinkPlatform::Android;

  static constexpr std::int64_t kMaxBundleKiB = 100000;
  static constexpr const char* kVersionSetting = "version";
  static constexpr const char* kBundleVersionSetting = "bundle_version_";
  static constexpr const char* kDownloadedVersionSetting = "downloaded_version_";

  AssetBundleManager();

  // Set by the remote-configuration client when its dependency check found the cloud services.
  static inline bool IsFirebaseInit = false;
  static inline bool IsFirebaseIniting = false;

  bool isDownloading = false;
  engine::Event<> onNoInternet, onSlowInternet, onInternetConnected, onStartDownload, onDownloadComplete, onExtracting;
  DateTime timeStartDownloadDLC;
  DateTime timeStartExtractDLC;
  std::shared_ptr<AssetBundle> configAssetBundle;
  sdk::DependencyStatus _dependencyStatus = sdk::DependencyStatus::UnavailableOther;

  // Seconds the readiness check and the sign-in may take, and a transfer; past them the step fails.
  double signInLimitSeconds = 5;
  double transferLimitSeconds = 60;

  // ---- Configuration bundle ----
  // Answers exactly once, on the main thread, with (success, saved path); start-up loads the
  // tables from that path, or from the built-in resources for (false, "") or an empty path.
  void FetchDataConfigsFromServerIfNeeded(std::function<void(bool, std::string)> callBack);
  bool IsRequireDownloadFromServer(std::string& downloadLink, int& configVersion);
  std::vector<RemoteData> LoadDataVersionFromServer() const;
  // A version text's numeric components ("1.10" gives {1, 10}); nothing when it is not digits
  // and points. An empty text is version 0.
  static std::optional<std::vector<int>> TryParseVersion(const std::string& text);
  // -1, 0 or 1; missing trailing components count as 0 ("1.2" equals "1.2.0").
  static int CompareVersions(const std::vector<int>& a, const std::vector<int>& b);
  // The entry equal to the app version, else the one before the first later entry; none below
  // the first entry or above every entry.
  static std::optional<RemoteData> GetTargetRemoteVersion(const std::vector<int>& localAppVersion,
                                                          const std::vector<RemoteData>& remoteDataList);
  // The storage path lower-cased and trimmed, when it is a safe path ("/a/b.bundle": no "..",
  // backslash, drive, empty or dot segment); nothing otherwise.
  static std::optional<std::string> NormalizeStoragePath(const std::string& link);
  // The bundle folder ("<writable>/Bundles").
  static std::string BundleFolder();
  // The local file of a storage path, or "" for an empty or unsafe link.
  static std::string GetSavedConfigsPath(const std::string& downloadLink);
  void DownloadConfigsFromFirebase(const std::string& downloadPath, std::function<void()> onSuccess,
                                   std::function<void()> onFail, bool isSaveLocal);
  // Readiness, sign-in, transfer and save. With `validateBundle` the bytes must read as a bundle.
  void FirebaseDownloadSequence(const std::string& storagePath, const std::string& localFile,
                                std::function<void()> onSuccess, std::function<void()> onFail, bool isSaveLocal,
                                bool validateBundle = true);
  // The configuration bundle at `path`, kept open; nullptr (and a log line) when there is no
  // file or it is not a bundle.
  std::shared_ptr<AssetBundle> GetConfigsAssetBundle(const std::string& path);
  void UnloadConfigsAssetBundle() { configAssetBundle.reset(); }

  void SlowInternetProcess() { onSlowInternet.Invoke(); }
  void NoInternetProcess() { onNoInternet.Invoke(); }
  void SetCallback(std::function<void()> noInternet, std::function<void()> slowNetwork,
                   std::function<void()> internetConnected, std::function<void()> startDownload,
                   std::function<void()> downloadComplete, std::function<void()> extracting);
  void ClearCallback();

  // ---- Map-scene bundles (idle: nothing in the game asks for them yet) ----
  static std::string ScenePath(const std::string& name);
  std::string ScenePathVersion(bool useRemote) const;
  bool IsSceneFileExist(const std::string& name, bool useVersion, bool useRemote) const;
  // Opens the map from a local bundle, downloading it first; `onComplete` gets the scene path.
  void OpenScene(const std::string& name, bool useRemote, std::function<void(const std::string&)> onComplete,
                 std::function<void()> onFail);
  void DownloadScene_Firebase(const std::string& name, bool useRemote, std::function<void()> onComplete,
                              std::function<void()> onFail);
  void DownloadAsset_Firebase(const std::string& path, std::function<void()> onSuccess, std::function<void()> onFail,
                              bool isSaveLocal);
  // Downloads the map after the room's current one ("C4" after "C3").
  void CheckAndAutoDownload(std::function<void()> onComplete, std::function<void()> onFail);
  // `CheckAndAutoDownload` now, then every 120 s of game time while the manager lives.
  void AutoCheck();
  // The bundle at the bundle folder followed by `path`, opened once and kept by its file path.
  std::shared_ptr<AssetBundle> GetAsset(const std::string& path);
  bool IsSceneDownloaded(const std::string& path) const { return _dictAsset.count(path) != 0; }
  void UpdateLink();
  std::string GetLinkDefault(BundleLinkPlatform platform, const std::string& scene) const;
  std::string GetLinkVersion(BundleLinkPlatform platform, const std::string& scene) const;
  void SetLinkDefault(BundleLinkPlatform platform, const std::string& scene, const std::string& link);
  void SetLinkVersion(BundleLinkPlatform platform, const std::string& scene, const std::string& link);
  static void SetBundleVersion(const std::string& version);
  static void SetLatestVersionDownloaded(const std::string& version);

  // The cloud client; the launcher's stand-in unless a test sets another.
  void SetCloudStorage(std::shared_ptr<sdk::CloudStorageService> storage) { storage_ = std::move(storage); }
  sdk::CloudStorageService& storage();

  // A remote-configuration key's text; the configuration facade's unless a test sets another.
  std::function<std::string(const std::string&)> configValue;

  // The map the room has loaded, for the automatic download (the room sets it; empty: none).
  std::function<std::string()> loadedMapName;
  // The map the connection popup asks for ("InternetPopupMenu::scene"), empty when none.
  std::string requestedScene;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LoginUnAuth(std::function<void()> onSuccess, std::function<void(const std::string&)> onFail);
  void SignInAnonymous(std::function<void()> onSuccess, std::function<void(const std::string&)> onFail);
  void Fail(const std::function<void()>& onFail);

  std::shared_ptr<sdk::CloudStorageService> storage_;
  std::map<std::string, std::shared_ptr<AssetBundle>> _dictAsset;
  std::map<std::string, BundleLinkData> linkDefault, linkVersion;
};
