#pragma once
// The remote-configuration service the game's client talks to: a dependency check, defaults,
// fetch, activate and the activated values as text. Answers arrive on the main thread in a
// later frame, as the real service's continuations would.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace sdk {

enum class DependencyStatus { Available, UnavailableOther };
enum class FetchTaskOutcome { Completed, Faulted, Canceled };
enum class LastFetchStatus { None, Success, Failure, Pending };
enum class FetchFailureReason { None, Unknown, Throttled, Error };

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::None;
  FetchFailureReason failureReason = FetchFailureReason::None;
  std::int64_t fetchTimeUtcMicros = 0;       // when the last successful fetch finished
  std::int64_t throttledEndUtcMicros = 0;    // until when fetches are refused
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
  virtual void Fetch(double cacheExpirationSeconds, std::function<void(FetchTaskOutcome)> done) = 0;
  virtual FetchInfo Info() const = 0;
  virtual void Activate(std::function<void()> done) = 0;
  // The activated (or default) value of a key as text; "" when it has none.
  virtual std::string GetValue(const std::string& key) const = 0;
};

// The stand-in the game uses by default: the configuration is a JSON file mapping each key to its
// value (a JSON string is taken as the value's text, any other JSON value as its JSON text).
// Offline (by option or because the device has no network), or with no file, every fetch fails
// with an error.
class LocalRemoteConfigService : public RemoteConfigService {
 public:
  LocalRemoteConfigService(std::string documentPath, bool offline)
      : path_(std::move(documentPath)), offline_(offline) {}

  void SetOffline(bool offline) { offline_ = offline; }

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(const std::map<std::string, std::string>& defaults) override { defaults_ = defaults; }
  void Fetch(double cacheExpirationSeconds, std::function<void(FetchTaskOutcome)> done) override;
  FetchInfo Info() const override { return info_; }
  void Activate(std::function<void()> done) override;
  std::string GetValue(const std::string& key) const override;

  // Reads a configuration document; false (values untouched) when it is not a JSON object.
  static bool ParseDocument(const std::string& text, std::map<std::string, std::string>& values);

 private:
  std::string path_;
  bool offline_;
  FetchInfo info_;
  std::map<std::string, std::string> defaults_, fetched_, active_;
  bool hasFetched_ = false;
};

}  // namespace sdk
