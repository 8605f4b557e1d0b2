/*
 * Applies one remote-configuration document to a manager's fields and mirrors the results in the
 * settings store. A reader is built with the document text, then chained calls each handle one
 * member, and Save comes last. Online, a member that is missing or refused leaves its field alone,
 * yet the field's current value is still cached. Offline, the document is ignored and the fields
 * come from that cache, so both modes must build the same key through CacheKey.
 */
#include "core/remote_config_reader.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace {
engine::SettingsStore& Settings() { return engine::Engine::Current().settings(); }
}  // namespace

RemoteConfigReader::RemoteConfigReader(std::string className, bool isOnline, const std::string& documentText)
    : className_(std::move(className)), isOnline_(isOnline), doc_(std::make_unique<nlohmann::json>()) {
  // Returning here leaves doc_ as JSON null, in which Member finds nothing, so online fields keep
  // their values.
  if (!isOnline_ || documentText.empty()) return;
  nlohmann::json doc = engine::ParseJson(documentText);
  if (doc.is_object())
    *doc_ = std::move(doc);
  else
    engine::Log::Warning("[Remote config] {}: the document is not a JSON object; defaults kept", className_);
}

// The move operations and destructor are defined here because unique_ptr needs the complete JSON
// type to delete it, and the header only has a forward declaration.
RemoteConfigReader::RemoteConfigReader(RemoteConfigReader&&) noexcept = default;
RemoteConfigReader& RemoteConfigReader::operator=(RemoteConfigReader&&) noexcept = default;
RemoteConfigReader::~RemoteConfigReader() = default;

bool RemoteConfigReader::ReadCachedBool(const std::string& key, bool current) {
  // With no stored entry the default passed in decides: a current true gives 1 and reads true, a
  // current false gives -1 and reads false.
  return Settings().GetInt(key, current ? 1 : -1) == 1;
}

void RemoteConfigReader::WriteCachedBool(const std::string& key, bool value) { Settings().SetInt(key, value ? 1 : -1); }

// Finds a member and checks its JSON type, returning a pointer into doc_ or nullptr. A missing
// member is silent, a wrong type is logged. "integer" refuses 3.0, which the parser holds as a
// floating-point number, while "number" takes both and "json" takes anything, null included.
const nlohmann::json* RemoteConfigReader::Member(const std::string& member, const char* expected) const {
  if (!doc_ || !doc_->is_object()) return nullptr;
  auto it = doc_->find(member);
  if (it == doc_->end()) return nullptr;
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
  // Written even when the document lacks the member, so a later offline run reads the value in
  // force now.
  WriteCachedBool(key, field);
  return *this;
}

RemoteConfigReader& RemoteConfigReader::Int(const std::string& member, int& field) {
  const std::string key = CacheKey(member);
  if (!isOnline_) {
    field = Settings().GetInt(key, field);
    return *this;
  }
  if (auto* v = Member(member, "integer")) {
    // The parser stores non-negative integers as unsigned, so these are compared unsigned; read as
    // signed, a huge one could wrap to a negative. For example, 3000000000 exceeds 2147483647 and
    // is refused, while -5 takes the signed branch and passes.
    if (v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                : InRange(static_cast<double>(v->get<std::int64_t>()), std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()))
      field = v->get<int>();
    else
      engine::Log::Warning("[Remote config] {}: \"{}\" is beyond an int; kept", className_, member);
  }
  Settings().SetInt(key, field);
  return *this;
}

bool RemoteConfigReader::InRange(double value, double min, double max) {
  return std::isfinite(value) && value >= min && value <= max;
}

// The range is tested again after narrowing because rounding can step past a bound: 0.1 becomes
// about 0.1000000015 as a float, so a max of exactly 0.1 refuses it. A missing or non-number
// member gives nothing without a log line.
std::optional<float> RemoteConfigReader::NumberAsFloat(const nlohmann::json& doc, const char* key, double min,
                                                       double max, std::string_view who) {
  if (!doc.is_object()) return std::nullopt;
  const auto it = doc.find(key);
  if (it == doc.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  // Checked as a double first, so the narrowing itself never overflows.
  if (!InRange(v, std::max(min, -MaxFloat), std::min(max, MaxFloat)) || !InRange(static_cast<float>(v), min, max)) {
    engine::Log::Warning("[Remote config] {}: \"{}\" = {} is out of range; kept", who, key, it->dump());
    return std::nullopt;
  }
  return static_cast<float>(v);
}

// Cached as floats, so both kinds hold float range.
RemoteConfigReader& RemoteConfigReader::Float(const std::string& member, float& field) {
  const std::string key = CacheKey(member);
  if (!isOnline_) {
    field = Settings().GetFloat(key, field);
    return *this;
  }
  // Member is called for its type check and warning; NumberAsFloat then looks the value up again
  // and checks its range.
  if (Member(member, "number")) {
    if (auto v = NumberAsFloat(*doc_, member.c_str(), -MaxFloat, MaxFloat, className_)) field = *v;
  }
  Settings().SetFloat(key, field);
  return *this;
}

RemoteConfigReader& RemoteConfigReader::Double(const std::string& member, double& field) {
  const std::string key = CacheKey(member);
  if (!isOnline_) {
    // The store holds floats, so a current value such as 1e39 cannot be the default, and 0 is used
    // when nothing is cached.
    field = Settings().GetFloat(key, InRange(field, -MaxFloat, MaxFloat) ? static_cast<float>(field) : 0.0f);
    return *this;
  }
  if (Member(member, "number")) {
    if (auto v = NumberAsFloat(*doc_, member.c_str(), -MaxFloat, MaxFloat, className_)) field = *v;
  }
  // A field beyond float range is not written, which leaves any earlier cached value in place.
  if (InRange(field, -MaxFloat, MaxFloat)) Settings().SetFloat(key, static_cast<float>(field));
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
    // Without a cached text, or with one that does not parse, the field keeps its current
    // document.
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
  // The member calls write to the store only when online, so offline there is nothing to save.
  if (isOnline_) Settings().Save();
}

std::string RemoteConfigReader::ValueOf(const std::string& key) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->GameConfigManager) return "";
  return gm->GameConfigManager->GetValueString(key, "");
}

RemoteConfigReader RemoteConfigReader::ForKey(std::string className, const std::string& key, bool isOnline) {
  // Offline the facade is not consulted at all.
  return RemoteConfigReader(std::move(className), isOnline, isOnline ? ValueOf(key) : "");
}
