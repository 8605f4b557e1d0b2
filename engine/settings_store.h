#pragma once
// Key-value settings (int, float, string), kept in "settings.json" in the writable folder.
#include <map>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
 public:
  // An empty folder keeps the settings in memory only.
  void Open(const std::string& dataDir);

  void SetInt(const std::string& key, int value);
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetFloat(const std::string& key, float value);
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file when something changed; false when the write failed (it is retried next time).
  bool Save();
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;
  std::map<std::string, Value> values_;
  std::string path_;
  bool dirty_ = false;
};

}  // namespace engine
