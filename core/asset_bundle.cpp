/*
 * Turns bundle bytes into named texts and back. Parse checks the outer object, the format number
 * and the entries in that order, and returns a bundle only when every name passes
 * IsValidEntryName. Serialize writes each document as a JSON string, so a table that was read as
 * an inline value comes back as text.
 */
#include "core/asset_bundle.h"

#include <nlohmann/json.hpp>

#include "engine/json_parse.h"

bool AssetBundle::IsValidEntryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::shared_ptr<AssetBundle> AssetBundle::Parse(std::string_view bytes, std::string& error) {
  nlohmann::json doc = engine::ParseJson(bytes);
  if (!doc.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  const auto format = doc.find("bundle");
  // The type is tested before get; 1.0 is a float to the library and is refused.
  if (format == doc.end() || !format->is_number_integer() || format->get<long long>() != kFormatVersion) {
    error = "not a bundle of format " + std::to_string(kFormatVersion);
    return nullptr;
  }
  const auto entries = doc.find("entries");
  if (entries == doc.end() || !entries->is_object()) {
    error = "no entries";
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>();
  for (auto it = entries->begin(); it != entries->end(); ++it) {
    if (!IsValidEntryName(it.key())) {
      // Quoted as JSON so a control character in the name cannot break the log line.
      error = "the entry name " + nlohmann::json(it.key()).dump() + " is not a plain asset name";
      return nullptr;
    }
    bundle->SetText(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
  }
  return bundle;
}

std::string AssetBundle::Serialize() const {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [name, text] : documents_) entries[name] = text;
  return nlohmann::json{{"bundle", kFormatVersion}, {"entries", std::move(entries)}}.dump();
}
