#pragma once
// The remote-configuration client behind the configuration facade.
#include <functional>
#include <map>
#include <string>

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  // Sets the client up, registers the defaults, fetches and activates, then reports once
  // whether the values came online.
  virtual void Init(const std::map<std::string, std::string>& defaults, std::function<void(bool)> complete) = 0;
  virtual std::string GetValueString(const std::string& key, const std::string& defaultValue) const = 0;
};
