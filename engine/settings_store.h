#pragma once
// Key-value settings (int, float, string), kept in "settings.json" in the writable folder.
//
// Reading is tolerant per entry: an entry that is malformed (not {"t","v"}, an unknown type, a
// value of the wrong type or out of range) is skipped with a log line and the rest is kept. A file
// that is not a JSON object at all is kept aside and "settings.json.bak" is read instead. The
// first save of a run keeps the file it replaces as the backup, unless that file had bad entries:
// it is then kept aside, never rotated over a good backup. Only values that read back are
// written (floats are finite, texts are valid UTF-8).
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
  static constexpr const char* FileName = "settings.json";
  static constexpr const char* BackupSuffix = ".bak";

 private:
  using Value = std::variant<int, float, std::string>;
  std::map<std::string, Value> values_;
  // Reads the file at `path` into values_; false when it is not a JSON object. `skipped` counts
  // the malformed entries left out.
  bool ReadFile(const std::string& path, int& skipped);

  std::string path_;
  bool dirty_ = false;
  bool damaged_ = false;  // the file on disk had malformed entries
  bool rotated_ = false;  // the file on disk was dealt with at this run's first save
};

}  // namespace engine
