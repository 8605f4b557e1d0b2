#include "engine/settings_store.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

using nlohmann::json;

void SettingsStore::Open(const std::string& dataDir) {
  values_.clear();
  dirty_ = false;
  path_ = dataDir.empty() ? std::string() : files::Join(dataDir, "settings.json");
  if (path_.empty() || !files::Exists(path_)) return;
  auto text = files::ReadFile(path_);
  try {
    if (!text) throw std::runtime_error("unreadable");
    const json doc = json::parse(*text);
    for (const auto& [key, entry] : doc.items()) {
      const std::string type = entry.at("t").get<std::string>();
      if (type == "i") values_[key] = entry.at("v").get<int>();
      else if (type == "f") values_[key] = entry.at("v").get<float>();
      else if (type == "s") values_[key] = entry.at("v").get<std::string>();
    }
  } catch (const std::exception& e) {
    Log::Error("[Settings] {} is unreadable ({}); starting with empty settings", path_, e.what());
    values_.clear();
    files::KeepAside(path_);
  }
}

void SettingsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

void SettingsStore::SetFloat(const std::string& key, float value) {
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
    if (auto* i = std::get_if<int>(&value)) doc[key] = {{"t", "i"}, {"v", *i}};
    else if (auto* f = std::get_if<float>(&value)) doc[key] = {{"t", "f"}, {"v", *f}};
    else doc[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
  }
  if (!files::WriteFileAtomic(path_, doc.dump(1))) return false;
  dirty_ = false;
  return true;
}

}  // namespace engine
