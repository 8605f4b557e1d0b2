#pragma once
// The one pattern by which a manager applies its remote-configuration key:
//   online:  each member present in the key's document overrides its field, then every field is
//            cached in the settings store as "<Class>_<member>" (booleans as 1 and -1);
//   offline: each field reads its cache, its current value being the default.
//
//   RemoteConfigReader r = RemoteConfigReader::ForKey("GameProfileManager", "config_profile", isOnline);
//   r.Int("lowFPS", _lowFPS).Int("medFPS", _medFPS);
//   r.Save();
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class RemoteConfigReader {
 public:
  // documentText is the key's value (used online only); a value that is empty, not JSON or not
  // an object has no members.
  RemoteConfigReader(std::string className, bool isOnline, const std::string& documentText);
  RemoteConfigReader(RemoteConfigReader&&) noexcept;
  RemoteConfigReader& operator=(RemoteConfigReader&&) noexcept;
  ~RemoteConfigReader();
  // Reads the key through the entry component's configuration facade (no facade: no members).
  static RemoteConfigReader ForKey(std::string className, const std::string& key, bool isOnline);
  // The key's text from the entry component's facade; "" without one.
  static std::string ValueOf(const std::string& key);

  RemoteConfigReader& Bool(const std::string& member, bool& field);
  RemoteConfigReader& Int(const std::string& member, int& field);
  RemoteConfigReader& Float(const std::string& member, float& field);
  RemoteConfigReader& Double(const std::string& member, double& field);
  RemoteConfigReader& String(const std::string& member, std::string& field);
  // A nested document, cached as its JSON text.
  RemoteConfigReader& Json(const std::string& member, nlohmann::json& field);
  // Online: saves the settings store. Offline: nothing.
  void Save();

  bool isOnline() const { return isOnline_; }
  const nlohmann::json& document() const { return *doc_; }
  std::string CacheKey(const std::string& member) const { return className_ + "_" + member; }

  // The cache rule for booleans: true exactly when the stored int is 1; an absent key keeps the
  // current value.
  static bool ReadCachedBool(const std::string& key, bool current);
  static void WriteCachedBool(const std::string& key, bool value);

  // Sane bounds for configured numbers: a duration beyond a year or a factor beyond a thousand
  // is a broken document, not a setting.
  static constexpr double MaxFloat = std::numeric_limits<float>::max();
  static constexpr double MaxDurationMinutes = 60.0 * 24 * 365;
  static constexpr double MaxDurationSeconds = MaxDurationMinutes * 60;
  static constexpr double MaxFactor = 1000;
  // True when `value` is finite and within [min, max].
  static bool InRange(double value, double min, double max);
  // The number member `key` of `doc` narrowed to a float when it is finite after narrowing and
  // within [min, max]; nothing otherwise (logged under `who` when present but refused).
  static std::optional<float> NumberAsFloat(const nlohmann::json& doc, const char* key, double min, double max,
                                            std::string_view who);

 private:
  const nlohmann::json* Member(const std::string& member, const char* expected) const;
  std::string className_;
  bool isOnline_;
  // Held apart so the JSON library stays out of this header; null only once moved from.
  std::unique_ptr<nlohmann::json> doc_;
};
