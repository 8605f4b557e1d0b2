/*
 * Loads settings documents and reads single members from them, giving a fallback or empty text
 * instead of failing when the data has the wrong shape.
 */
#include "room/settings_asset_reader.h"

#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace settings_asset {

std::optional<nlohmann::json> Load(const std::string& name) {
  auto* eng = engine::Engine::CurrentOrNull();
  if (!eng) return std::nullopt;
  const auto text = eng->resources().LoadText("Settings/" + name);
  if (!text) {
    engine::Log::Warning("[Settings] Missing asset '{}'", name);
    return std::nullopt;
  }
  auto doc = engine::ParseJson(*text);
  // Callers look members up by name, so an array or a bare value is refused here.
  if (!doc.is_object()) {
    engine::Log::Warning("[Settings] Asset '{}' is not a JSON object; no records", name);
    return std::nullopt;
  }
  return doc;
}

// All or nothing: [1, 2] or [1, "2", 3] gives the whole fallback, never a partly filled vector.
engine::Vec3 ReadVec3(const nlohmann::json& record, const char* member, engine::Vec3 fallback) {
  auto it = record.find(member);
  if (it == record.end() || !it->is_array() || it->size() != 3) return fallback;
  for (const auto& v : *it)
    if (!v.is_number()) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// A missing member and one that is not a string both read as empty text.
std::string ReadText(const nlohmann::json& record, const char* member) {
  auto it = record.find(member);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace settings_asset
