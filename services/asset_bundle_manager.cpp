/*
 * Finds out from the remote configuration whether a newer bundle of data tables applies to this
 * app version, downloads it from cloud storage, and opens the saved file. A fetch picks an entry
 * by version, then runs the readiness check, the sign-in and the transfer as a chain of callbacks,
 * each step under a time limit. The bundle is parsed before it replaces the file, and its version
 * is recorded only after that, so a failed attempt is tried again at the next fetch. When nothing
 * usable is on disk the caller gets a null bundle and stays with the built-in tables.
 */
#include "services/asset_bundle_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "core/data_helper.h"
#include "core/file_helper.h"
#include "core/launch_options.h"
#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"
#include "engine/strings.h"

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A member's JSON text with the enclosing quotes trimmed, so a number reads in its decimal form.
std::string MemberText(const nlohmann::json& entry, const char* member) {
  const auto it = entry.find(member);
  // An absent member reads as empty text, which TryParseVersion takes as version 0.
  if (it == entry.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

AssetBundleManager::AssetBundleManager() = default;

void AssetBundleManager::Awake() {
  Singleton<AssetBundleManager>::Awake();
  // A storage service already in place is kept; the launch options supply one only when there is
  // none.
  if (!storage_) storage_ = LaunchOptions::Current().CloudStorage();
  signInLimitSeconds = LaunchOptions::Current().serviceWaitSeconds;
}

void AssetBundleManager::OnDestroy() {
  UnloadConfigsAssetBundle();
  Singleton<AssetBundleManager>::OnDestroy();
}

sdk::CloudStorageService& AssetBundleManager::storage() {
  if (!storage_) storage_ = LaunchOptions::Current().CloudStorage();
  return *storage_;
}

// ---- Versions and entries ------------------------------------------------------------------

std::optional<std::vector<int>> AssetBundleManager::TryParseVersion(const std::string& text) {
  const std::string t(engine::Trim(text));
  if (t.empty()) return std::vector<int>{0};
  std::vector<int> parts;
  std::size_t start = 0;
  // The bound includes the end of the text, so a trailing point leaves an empty last part and the
  // version is refused: "1.2" gives {1, 2}, "1." gives nothing.
  while (start <= t.size()) {
    const std::size_t end = std::min(t.find('.', start), t.size());
    int value = 0;
    const char* first = t.data() + start;
    const char* last = t.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Refuses an empty part, a number too large for int, leftover characters as in "2b", and a
    // negative number, which from_chars would accept.
    if (first == last || ec != std::errc() || ptr != last || value < 0) return std::nullopt;
    parts.push_back(value);
    start = end + 1;
  }
  return parts;
}

// Parts are compared as numbers and absent ones count as 0, so 1.10 is above 1.9 and 1.2 equals
// 1.2.0.
int AssetBundleManager::CompareVersions(const std::vector<int>& a, const std::vector<int>& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const int x = i < a.size() ? a[i] : 0;
    const int y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::vector<AssetBundleManager::RemoteData> AssetBundleManager::LoadDataVersionFromServer() const {
  std::vector<RemoteData> list;
  const std::string text = configValue ? configValue("config_game") : RemoteConfigReader::ValueOf("config_game");
  const nlohmann::json doc = engine::ParseJson(text);
  if (!doc.is_object()) return list;
  const auto versions = doc.find("data_version");
  if (versions == doc.end() || !versions->is_array()) return list;
  for (const auto& entry : *versions) {
    if (!entry.is_object()) continue;
    RemoteData data;
    data.FromAppVersion = MemberText(entry, "from_app_version");
    // Clamped before the narrowing to int: 5000000000 becomes 2147483647 and -3 becomes 0. A
    // version written as a string or a fraction is not taken.
    if (const auto v = entry.find("version"); v != entry.end() && v->is_number_integer())
      data.ConfigVersion = static_cast<int>(std::clamp<long long>(v->get<long long>(), 0, INT32_MAX));
    data.DownloadURL = MemberText(entry, "url");
    list.push_back(std::move(data));
  }
  return list;
}

std::optional<AssetBundleManager::RemoteData> AssetBundleManager::GetTargetRemoteVersion(
    const std::vector<int>& localAppVersion, const std::vector<RemoteData>& remoteDataList) {
  // An entry whose version is not digits and points serves no app version.
  auto versionOf = [](const RemoteData& d) { return TryParseVersion(d.FromAppVersion); };
  // An exact match wins wherever it stands in the list, before the search by range below.
  for (const auto& d : remoteDataList)
    if (auto v = versionOf(d); v && CompareVersions(*v, localAppVersion) == 0) return d;
  // Relies on the list rising by version: the first entry above the app ends the search and the
  // one before it serves. With entries 1.0, 1.5 and 2.0, app 1.7 stops at 2.0 and gets 1.5, while
  // app 0.9 stops at the first entry and gets nothing. App 2.3 finds no higher entry and also gets
  // nothing.
  for (std::size_t i = 0; i < remoteDataList.size(); ++i) {
    const auto v = versionOf(remoteDataList[i]);
    if (!v || CompareVersions(*v, localAppVersion) <= 0) continue;
    if (i == 0) return std::nullopt;
    return remoteDataList[i - 1];
  }
  return std::nullopt;
}

// The link and version are filled in even when the result is false because the recorded version is
// already as high; the fetch needs that link to find the saved file. When no entry applies both
// stay cleared.
bool AssetBundleManager::IsRequireDownloadFromServer(std::string& downloadLink, int& configVersion) {
  downloadLink.clear();
  configVersion = 0;
  const std::vector<RemoteData> list = LoadDataVersionFromServer();
  if (list.empty()) return false;
  const auto app = TryParseVersion(engine::Engine::Current().application().version);
  if (!app) {
    engine::Log::Warning("[AssetBundleManager] The app version '{}' is not digits and points; no bundle applies",
                         engine::Engine::Current().application().version);
    return false;
  }
  const auto entry = GetTargetRemoteVersion(*app, list);
  if (!entry) return false;
  downloadLink = entry->DownloadURL;
  configVersion = entry->ConfigVersion;
  return DataHelper::GetInt(kVersionSetting, 0) < entry->ConfigVersion;
}

// ---- Paths ---------------------------------------------------------------------------------

std::optional<std::string> AssetBundleManager::NormalizeStoragePath(const std::string& link) {
  // Lower case throughout, so links that differ only in case name one storage object and one local
  // file.
  const std::string path = Lower(std::string(engine::Trim(link)));
  if (path.size() < 2 || path[0] != '/') return std::nullopt;
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string segment = path.substr(start, end - start);
    // The path is appended to the bundle folder, so a ".." segment could lead out of it. Empty
    // segments cover a doubled or trailing slash: "/a/" is refused, "/a/b" passes.
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    for (const char c : segment)
      if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    start = end + 1;
  }
  return path;
}

std::string AssetBundleManager::BundleFolder() { return FileHelper::GetWritablePath("Bundles"); }

std::string AssetBundleManager::GetSavedConfigsPath(const std::string& downloadLink) {
  if (engine::Trim(downloadLink).empty()) return "";
  const auto path = NormalizeStoragePath(downloadLink);
  if (!path) return "";
  // The same normalised form as the download writes, so the two always name one file.
  return BundleFolder() + *path;
}

// ---- Fetch ---------------------------------------------------------------------------------

void AssetBundleManager::FetchDataConfigsFromServerIfNeeded(std::function<void(bool, std::string)> callBack) {
  auto answer = [callBack = std::move(callBack)](bool ok, std::string path) {
    if (callBack) callBack(ok, std::move(path));
  };
  std::string link;
  int configVersion = 0;
  // True here means only that no download is due. The path may be empty or name a file that is not
  // there, which GetConfigsAssetBundle answers with null.
  if (!IsRequireDownloadFromServer(link, configVersion)) {
    answer(true, GetSavedConfigsPath(link));
    return;
  }
  // Checked here as well as in DownloadConfigsFromFirebase, because a refusal there would also
  // raise onNoInternet.
  if (!NormalizeStoragePath(link)) {
    engine::Log::Warning("[AssetBundleManager] The bundle link \"{}\" is not a plain storage path; refused, built-in tables",
                         link);
    answer(false, "");
    return;
  }
  // The success and failure callbacks both need the one answer, so they share it.
  auto shared = std::make_shared<decltype(answer)>(std::move(answer));
  DownloadConfigsFromFirebase(
      link,
      [shared, link, configVersion] {
        // Recorded only once the bundle is on disk; recorded any earlier, a failed download would
        // count as current and not be tried again.
        DataHelper::SetInt(kVersionSetting, configVersion);
        engine::Engine::Current().settings().Save();
        (*shared)(true, GetSavedConfigsPath(link));
      },
      [shared] { (*shared)(false, ""); }, true);
}

void AssetBundleManager::DownloadConfigsFromFirebase(const std::string& downloadPath, std::function<void()> onSuccess,
                                                     std::function<void()> onFail, bool isSaveLocal) {
  const auto storagePath = NormalizeStoragePath(downloadPath);
  if (!storagePath) {
    engine::Log::Warning("[AssetBundleManager] Refused the storage path \"{}\"", downloadPath);
    Fail(onFail);
    return;
  }
  // The file on disk stays until a whole, readable bundle replaces it.
  FirebaseDownloadSequence(*storagePath, BundleFolder() + *storagePath, std::move(onSuccess), std::move(onFail),
                           isSaveLocal, true);
}

// Raises onNoInternet whatever the cause, so its handlers also run for a refused path or a broken
// bundle. The caller's onFail comes first.
void AssetBundleManager::Fail(const std::function<void()>& onFail) {
  if (onFail) onFail();
  onNoInternet.Invoke();
}

// ---- Download sequence ---------------------------------------------------------------------

void AssetBundleManager::FirebaseDownloadSequence(const std::string& storagePath, const std::string& localFile,
                                                  std::function<void()> onSuccess, std::function<void()> onFail,
                                                  bool isSaveLocal, bool validateBundle) {
  // One outcome per sequence: the first of the answer and the time limit wins.
  auto settled = std::make_shared<bool>(false);
  // Answers and timers can arrive after this manager is gone, so each callback goes through the
  // reference and stops when it is empty.
  engine::Ref<AssetBundleManager> self(this);
  auto fail = [self, settled, onFail](const std::string& why) {
    AssetBundleManager* me = self.Get();
    if (*settled || !me) return;
    *settled = true;
    me->isDownloading = false;
    engine::Log::Warning("[AssetBundleManager] The download failed: {}", why);
    me->Fail(onFail);
  };
  // Each step (readiness and sign-in, then the transfer) has its own time limit.
  auto stage = std::make_shared<int>(0);
  auto limit = [self, settled, stage, fail](double seconds, const char* what) {
    AssetBundleManager* me = self.Get();
    if (!me) return;
    // The coroutine takes its values as parameters because those are copied into its frame.
    // Captures would belong to the temporary lambda, which is gone before the wait ends.
    me->StartRoutine([](std::shared_ptr<bool> done, std::shared_ptr<int> step, int mine, double s,
                        std::function<void(const std::string&)> f, std::string w) -> engine::Routine {
      co_await engine::WaitRealtime{s};
      // The timer acts only while its own step is still current: the sign-in timer holds 0, and
      // once the transfer has raised the stage to 1 it ends without effect.
      if (!*done && *step == mine) f(w + " did not answer in time");
    }(settled, stage, *stage, seconds, fail, what));
  };
  auto transfer = [self, settled, stage, storagePath, localFile, onSuccess, isSaveLocal, validateBundle, fail, limit] {
    AssetBundleManager* me = self.Get();
    // A sign-in that answers after its time limit stops here, as the failure has already been
    // reported.
    if (*settled || !me) return;
    // Must come before the transfer's limit is set: it disarms the sign-in timer, and the new
    // timer has to remember the new stage.
    ++*stage;
    me->isDownloading = true;
    me->timeStartDownloadDLC = DateTime::Now();
    if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventStartDownloadDLC();
    limit(me->transferLimitSeconds, "the transfer");
    me->storage().Download(
        storagePath, kMaxBundleKiB * 1024,
        [](double transferred, double total) {
          if (auto* hub = MenuManager::Instance())
            hub->DisplayProgressDownloadBundle(static_cast<float>(transferred), static_cast<float>(total));
        },
        [self, settled, localFile, onSuccess, isSaveLocal, validateBundle, fail](bool ok, std::string bytes) {
          AssetBundleManager* me = self.Get();
          // An answer after the transfer's time limit is dropped, so it can neither write the file
          // nor report a second outcome.
          if (*settled || !me) return;
          if (!ok) {
            fail("the storage refused the transfer");
            return;
          }
          if (validateBundle) {
            std::string error;
            if (!AssetBundle::Parse(bytes, error)) {
              fail("the downloaded bundle is broken (" + error + "); the file on disk stays as it was");
              return;
            }
          }
          // Settled is still false during the check and the write, because fail does nothing once
          // it is set and a write error would go unreported.
          if (isSaveLocal && !FileHelper::SaveFile(bytes, localFile, true)) {
            fail("the bundle could not be written to " + localFile);
            return;
          }
          *settled = true;
          me->isDownloading = false;
          if (isSaveLocal)
            if (auto* analytics = GameAnalyticsManager::Instance())
              analytics->EventEndDownloadDLC((DateTime::Now() - me->timeStartDownloadDLC).TotalSeconds());
          // Called last, when the flags already show the sequence as finished, so the callback may
          // start another download.
          if (onSuccess) onSuccess();
        });
    me->onStartDownload.Invoke();
  };
  // Started before the login, so one limit covers both the readiness check and the sign-in, even
  // if neither answers.
  limit(signInLimitSeconds, "the sign-in");
  LoginUnAuth(std::move(transfer), fail);
}

void AssetBundleManager::LoginUnAuth(std::function<void()> onSuccess, std::function<void(const std::string&)> onFail) {
  // Once the readiness check has succeeded it is skipped, but the sign-in is requested for each
  // download.
  if (IsFirebaseInit) {
    SignInAnonymous(std::move(onSuccess), std::move(onFail));
    return;
  }
  IsFirebaseIniting = true;
  engine::Ref<AssetBundleManager> self(this);
  storage().CheckAndFixDependencies([self, onSuccess, onFail](sdk::DependencyStatus status) {
    // Cleared before the reference is tested, so the flag does not stay set when the manager is
    // destroyed during the check.
    IsFirebaseIniting = false;
    AssetBundleManager* me = self.Get();
    if (!me) return;
    me->_dependencyStatus = status;
    // IsFirebaseInit stays false on this path, so the next download runs the readiness check
    // again.
    if (status != sdk::DependencyStatus::Available) {
      onFail("the cloud services are not available");
      return;
    }
    IsFirebaseInit = true;
    me->SignInAnonymous(onSuccess, onFail);
  });
}

void AssetBundleManager::SignInAnonymous(std::function<void()> onSuccess,
                                         std::function<void(const std::string&)> onFail) {
  // Uses nothing of this manager in the callback; the continuation passed in makes its own test
  // that the manager still exists.
  storage().SignInAnonymously([onSuccess, onFail](bool signedIn) {
    if (signedIn)
      onSuccess();
    else
      onFail("the anonymous sign-in failed");
  });
}

// ---- Opening -------------------------------------------------------------------------------

std::shared_ptr<AssetBundle> AssetBundleManager::GetConfigsAssetBundle(const std::string& path) {
  if (path.empty() || !engine::files::Exists(path)) {
    engine::Log::Info("[AssetBundleManager] No configuration bundle at '{}'; using the built-in tables", path);
    return nullptr;
  }
  const auto bytes = engine::files::ReadFile(path);
  std::string error;
  auto bundle = bytes ? AssetBundle::Parse(*bytes, error) : nullptr;
  if (!bundle) {
    engine::Log::Error("[AssetBundleManager] The configuration bundle '{}' is unreadable ({}); using the built-in tables",
                       path, bytes ? error : "cannot read the file");
    return nullptr;
  }
  // Set only after a successful parse, so an unreadable file leaves the bundle held before in
  // place. The caller shares ownership of the returned one.
  configAssetBundle = bundle;
  return bundle;
}

void AssetBundleManager::SetCallback(std::function<void()> noInternet, std::function<void()> slowNetwork,
                                     std::function<void()> internetConnected, std::function<void()> startDownload,
                                     std::function<void()> downloadComplete, std::function<void()> extracting) {
  // Handlers are added to those already present, so a second SetCallback without ClearCallback
  // makes both sets run. An empty function is skipped and leaves its event unchanged.
  auto add = [](engine::Event<>& e, std::function<void()> f) {
    if (f) e.Add(std::move(f));
  };
  add(onNoInternet, std::move(noInternet));
  add(onSlowInternet, std::move(slowNetwork));
  add(onInternetConnected, std::move(internetConnected));
  add(onStartDownload, std::move(startDownload));
  add(onDownloadComplete, std::move(downloadComplete));
  add(onExtracting, std::move(extracting));
}

void AssetBundleManager::ClearCallback() {
  // Removes all handlers of these events, including any added without SetCallback.
  for (auto* e : {&onNoInternet, &onSlowInternet, &onInternetConnected, &onStartDownload, &onDownloadComplete,
                  &onExtracting})
    e->Clear();
}
