#pragma once
// The configuration facade: owns the remote-configuration client, assigns the A/B variant and
// answers member reads through the variant's overrides.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/remote_config.h"
#include "sdk/remote_config_service.h"

class GameConfigManager {
 public:
  static constexpr const char* PLAYERPREFS_FIRST_VERSION = "first_version";

  // boundSeconds: how long the client waits for the service before it reports offline.
  GameConfigManager(std::function<void(bool)> updatedCallback,
                    std::shared_ptr<sdk::RemoteConfigService> service = nullptr, double boundSeconds = 5);
  ~GameConfigManager();

  void Init(std::function<void(bool)> updatedCallback);
  void Refresh(std::function<void(bool)> onComplete) { Init(std::move(onComplete)); }

  std::string GetValueString(const std::string& key, const std::string& defaultValue) const;
  nlohmann::json GetConfigValue(const std::string& config, const std::string& key, const nlohmann::json& value,
                                bool cacheConfig);
  std::string GetConfigValueString(const std::string& config, const std::string& key, const std::string& value,
                                   bool cacheConfig);

  // The A/B step, run before the facade reports.
  void RemoteConfigUpdate(bool isOnline);
  void SetABVariant(const std::string& abValue);
  void ReallocateABVariant(const std::string& abValue, const std::string& abID, const std::string& abName);

  // Versions as major.minor[.build[.revision]]; absent parts rank below 0. nullopt when not a version.
  using Version = std::vector<int>;
  static std::optional<Version> ParseVersion(const std::string& text);

  const std::map<std::string, nlohmann::json>& ConfigValues() const;
  const std::optional<Version>& FirstVersion() const { return _firstVersion; }

 private:
  void Fill(int start, int length, int value);
  void SetOverrides(const nlohmann::json& option);
  static std::string TextOf(const nlohmann::json& node);

  std::unique_ptr<IRemoteConfig> _remoteConfig;
  std::shared_ptr<sdk::RemoteConfigService> service_;
  double boundSeconds_;
  std::map<std::string, std::string> _defaults;
  std::array<int, 100> _randomValues{};
  // The members read so far by "config.key"; held apart so the JSON library stays out of this header.
  struct ConfigValueMap;
  std::unique_ptr<ConfigValueMap> _configValues;
  std::optional<Version> _firstVersion;
};
