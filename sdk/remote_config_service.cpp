/*
 * Serves configuration values from a local JSON file in two stages: Fetch reads the file into
 * fetched_, and Activate copies that into active_, where GetValue looks before the defaults.
 * Fetched values stay invisible until Activate. The work happens during the call, and only the
 * callbacks are posted to the dispatcher.
 */
#include "sdk/remote_config_service.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace sdk {

namespace {
void Later(std::function<void()> action) { engine::Engine::Current().dispatcher().Post(std::move(action)); }
}  // namespace

bool LocalRemoteConfigService::ParseDocument(const std::string& text, std::map<std::string, std::string>& values) {
  nlohmann::json doc = engine::ParseJson(text);
  if (!doc.is_object()) return false;
  std::map<std::string, std::string> out;
  // Strings are stored without quotes and other values as their JSON text: {"a":"x","b":3} gives x
  // and 3. The result replaces values only once complete, so old keys do not linger.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
  values = std::move(out);
  return true;
}

void LocalRemoteConfigService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  Later([done = std::move(done)] { done(DependencyStatus::Available); });
}

void LocalRemoteConfigService::Fetch(double, std::function<void(FetchTaskOutcome)> done) {
  FetchTaskOutcome outcome = FetchTaskOutcome::Faulted;
  std::map<std::string, std::string> values;
  if (offline_ || path_.empty() || !engine::Engine::Current().network().reachable()) {
    // A failed fetch leaves fetched_ and the fetch time alone, so Activate can still apply the
    // last good document.
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.failureReason = FetchFailureReason::Error;
  } else if (auto text = engine::files::ReadFile(path_); !text || !ParseDocument(*text, values)) {
    engine::Log::Warning("[Remote config] \"{}\" is missing or not a JSON object; the fetch fails", path_);
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.failureReason = FetchFailureReason::Error;
  } else {
    fetched_ = std::move(values);
    hasFetched_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.failureReason = FetchFailureReason::None;
    info_.fetchTimeUtcMicros = engine::Engine::Current().clock().UtcNowMicros();
    outcome = FetchTaskOutcome::Completed;
  }
  Later([done = std::move(done), outcome] { done(outcome); });
}

void LocalRemoteConfigService::Activate(std::function<void()> done) {
  // Copied, not moved, so activating twice gives the same values.
  if (hasFetched_) active_ = fetched_;
  Later(std::move(done));
}

std::string LocalRemoteConfigService::GetValue(const std::string& key) const {
  // Presence decides, not content: an active empty string hides the default.
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return "";
}

}  // namespace sdk
