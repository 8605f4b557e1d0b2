#include "core/remote_config_reader.h"

#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace {
engine::SettingsStore& Settings() { return engine::Engine::Current().settings(); }
}  // namespace

RemoteConfigReader::RemoteConfigReader(std::string className, bool isOnline, const std::string& documentText)
    : className_(std::move(className)), isOnline_(isOnline) {
  if (!isOnline_ || documentText.empty()) return;
  nlohmann::json doc = engine::ParseJson(documentText);
  if (doc.is_object())
    doc_ = std::move(doc);
  else
    engine::Log::Warning("[Remote config] {}: the document is not a JSON object; defaults kept", className_);
}

bool RemoteConfigReader::ReadCachedBool(const std::string& key, bool current) {
  return Settings().GetInt(key, current ? 1 : -1) == 1;
}

void RemoteConfigReader::WriteCachedBool(const std::string& key, bool value) { Settings().SetInt(key, value ? 1 : -1); }

const nlohmann::json* RemoteConfigReader::Member(const std::string& member, const char* expected) const {
  if (!doc_.is_object()) return nullptr;
  auto it = doc_.find(member);
  if (it == doc_.end()) return nullptr;
  const std::string kind(expected);
  const bool fits = (kind == "bool" && it->is_boolean()) || (kind == "number" && it->is_number()) ||
                    (kind == "integer" && it->is_number_integer()) || (kind == "string" && it->is_string()) ||
                    kind == "json";
  if (!fits) {
    engine::Log::Warning("[Remote config] {}: \"{}\" is not a {}; kept", className_, member, kind);
    return nullptr;
  }
  return &*it;
}

RemoteConfigReader& RemoteConfigReader::Bool(const std::string& member, bool& field) {
  const std::string key = CacheKey(member);
  if (!isOnline_) {
    field = ReadCachedBool(key, field);
    return *this;
  }
  if (auto* v = Member(member, "bool")) field = v->get<bool>();
  WriteCachedBool(key, field);
  return *this;
}

RemoteConfigReader& RemoteConfigReader::Int(const std::string& member, int& field) {
  const std::string key = CacheKey(member);
  if (!isOnline_) {
    field = Settings().GetInt(key, field);
    return *this;
  }
  if (auto* v = Member(member, "integer")) field = v->get<int>();
  Settings().SetInt(key, field);
  return *this;
}

RemoteConfigReader& RemoteConfigReader::Float(const std::string& member, float& field) {
  const std::string key = CacheKey(member);
  if (!isOnline_) {
    field = Settings().GetFloat(key, field);
    return *this;
  }
  if (auto* v = Member(member, "number")) field = v->get<float>();
  Settings().SetFloat(key, field);
  return *this;
}

RemoteConfigReader& RemoteConfigReader::Double(const std::string& member, double& field) {
  const std::string key = CacheKey(member);
  if (!isOnline_) {
    field = Settings().GetFloat(key, static_cast<float>(field));
    return *this;
  }
  if (auto* v = Member(member, "number")) field = v->get<double>();
  Settings().SetFloat(key, static_cast<float>(field));
  return *this;
}

RemoteConfigReader& RemoteConfigReader::String(const std::string& member, std::string& field) {
  const std::string key = CacheKey(member);
  if (!isOnline_) {
    field = Settings().GetString(key, field);
    return *this;
  }
  if (auto* v = Member(member, "string")) field = v->get<std::string>();
  Settings().SetString(key, field);
  return *this;
}

RemoteConfigReader& RemoteConfigReader::Json(const std::string& member, nlohmann::json& field) {
  const std::string key = CacheKey(member);
  if (!isOnline_) {
    if (Settings().HasKey(key)) {
      nlohmann::json cached = engine::ParseJson(Settings().GetString(key));
      if (!cached.is_discarded()) field = std::move(cached);
    }
    return *this;
  }
  if (auto* v = Member(member, "json")) field = *v;
  Settings().SetString(key, field.dump());
  return *this;
}

void RemoteConfigReader::Save() {
  if (isOnline_) Settings().Save();
}

std::string RemoteConfigReader::ValueOf(const std::string& key) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->GameConfigManager) return "";
  return gm->GameConfigManager->GetValueString(key, "");
}

RemoteConfigReader RemoteConfigReader::ForKey(std::string className, const std::string& key, bool isOnline) {
  return RemoteConfigReader(std::move(className), isOnline, isOnline ? ValueOf(key) : "");
}
