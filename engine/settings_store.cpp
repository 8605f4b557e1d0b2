/*
 * Holds typed settings in memory and moves them to and from a JSON file with one backup. Open
 * fills values_ from the main file, or from the backup when the main file is missing or
 * unreadable; the setters then change memory only and mark it dirty until Save writes everything
 * out. The flags set by Open decide what Save does with the file it replaces, so Open has to come
 * before the first Save that should reach the disk.
 */
#include "engine/settings_store.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/files.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace engine {

using nlohmann::json;

namespace {

// Reads the entry's value into `out`; nullptr on success, else the reason it cannot be read.
const char* ReadEntry(const json& entry, std::variant<int, float, std::string>& out) {
  // `out` is assigned only on success, so a refused entry leaves it as it was.
  if (!entry.is_object()) return "not an object";
  const auto type = entry.find("t");
  const auto value = entry.find("v");
  if (type == entry.end() || !type->is_string() || value == entry.end()) return "no type or value";
  const std::string& t = type->get_ref<const std::string&>();
  if (t == "i") {
    // A number written with a fraction, such as 3.0, is refused here even though its value is
    // whole.
    if (!value->is_number_integer()) return "not an integer";
    // Large unsigned values are tested before the signed read, which would wrap them:
    // 18446744073709551615 would turn into -1 and pass the range check below.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::numeric_limits<int>::max())
      return "integer out of range";
    const auto v = value->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return "integer out of range";
    out = static_cast<int>(v);
    return nullptr;
  }
  if (t == "f") {
    // Whole numbers are accepted too, so a "v" of 2 reads as 2.0f. A value such as 1e39 is finite
    // as a double but does not fit a float and is refused below.
    if (!value->is_number()) return "not a number";
    const double v = value->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return "number out of range";
    out = static_cast<float>(v);
    return nullptr;
  }
  if (t == "s") {
    if (!value->is_string()) return "not a text";
    out = value->get<std::string>();
    return nullptr;
  }
  return "unknown type";
}

}  // namespace

// Adds to values_ without clearing it, so the caller must start from an empty map.
bool SettingsStore::ReadFile(const std::string& path, int& skipped) {
  skipped = 0;
  const auto text = files::ReadFile(path);
  // A file that cannot be read becomes a discarded value, which is not an object, so both failures
  // take the same exit.
  const json doc = text ? ParseJson(*text) : json(json::value_t::discarded);
  if (!doc.is_object()) {
    Log::Error("[Settings] {} is unreadable ({})", path, text ? "not a JSON object" : "cannot be read");
    return false;
  }
  for (const auto& [key, entry] : doc.items()) {
    Value value;
    if (const char* reason = ReadEntry(entry, value)) {
      Log::Warning("[Settings] {}: entry \"{}\" skipped ({})", path, key, reason);
      ++skipped;
      continue;
    }
    values_[key] = std::move(value);
  }
  return true;
}

void SettingsStore::Open(const std::string& dataDir) {
  values_.clear();
  dirty_ = false;
  damaged_ = false;
  rotated_ = false;
  path_ = dataDir.empty() ? std::string() : files::Join(dataDir, FileName);
  // With no path, Save reports success without writing.
  if (path_.empty()) return;
  const std::string backup = path_ + BackupSuffix;
  int skipped = 0;
  if (files::Exists(path_)) {
    if (ReadFile(path_, skipped)) {
      // A file with some bad entries is still used, and the backup is not consulted. The flag
      // makes Save keep that file aside instead of rotating it over the backup.
      damaged_ = skipped > 0;
      return;
    }
    values_.clear();
    files::KeepAside(path_);
  }
  if (!files::Exists(backup)) return;
  if (ReadFile(backup, skipped)) {
    Log::Warning("[Settings] Restored the settings from the backup {}", backup);
    dirty_ = true;  // the main file is written back at the next save
  } else {
    values_.clear();
    files::KeepAside(backup);
  }
}

// Replaces a value of any type under this key.
void SettingsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

// No conversion between types: a key last set with SetFloat gives the fallback here, as if it were
// absent.
int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  // JSON has no form for NaN or infinity, so such a value would not read back. The previous value
  // stays.
  if (!std::isfinite(value)) {
    Log::Warning("[Settings] Refused a non-finite value for \"{}\"", key);
    return;
  }
  values_[key] = value;
  dirty_ = true;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void SettingsStore::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool SettingsStore::Save() {
  if (!dirty_ || path_.empty()) return true;
  json doc = json::object();
  for (const auto& [key, value] : values_) {
    // Each pair of a string and a value becomes an object member, giving {"t": "i", "v": 5}. The
    // tag keeps an int and a float apart when the file is read.
    if (auto* i = std::get_if<int>(&value)) doc[key] = {{"t", "i"}, {"v", *i}};
    else if (auto* f = std::get_if<float>(&value)) doc[key] = {{"t", "f"}, {"v", *f}};
    else doc[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
  }
  // The file being replaced: a good one becomes the backup once a run, a damaged one is kept aside.
  if (!rotated_ && files::Exists(path_)) {
    if (damaged_) files::KeepAside(path_);
    else if (!files::Rename(path_, path_ + BackupSuffix)) Log::Warning("[Settings] Could not keep a backup of {}", path_);
  }
  // Set even if the write below fails. Later saves in the run overwrite the main file without
  // rotating, so the backup keeps the settings from before this run.
  rotated_ = true;
  damaged_ = false;
  // The replace handler substitutes invalid UTF-8 in texts, where the default would throw. On
  // failure dirty_ stays true, so the next Save tries again.
  if (!files::WriteFileAtomic(path_, doc.dump(1, ' ', false, json::error_handler_t::replace))) return false;
  dirty_ = false;
  return true;
}

}  // namespace engine
