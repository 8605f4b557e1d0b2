#pragma once
// Reads the character's settings assets: JSON documents under "Settings/" in the built-in
// resources, each an object of record arrays. A missing or broken asset reads as empty, with a log line.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace settings_asset {

// The document "Settings/<name>", or nullopt (logged) when it is missing or not a JSON object.
std::optional<nlohmann::json> Load(const std::string& name);
// A vector of three numbers, else the fallback.
engine::Vec3 ReadVec3(const nlohmann::json& record, const char* member, engine::Vec3 fallback);
std::string ReadText(const nlohmann::json& record, const char* member);

// The objects of the document's array `member`, each read into a record (starting from the
// record's defaults) by `read(record, object)`; items that are no objects are skipped.
template <typename Record, typename Read>
std::vector<Record> ReadRecords(const nlohmann::json& doc, const char* member, Read read) {
  std::vector<Record> out;
  auto it = doc.find(member);
  if (it == doc.end() || !it->is_array()) return out;
  for (const auto& item : *it) {
    if (!item.is_object()) continue;
    Record record;
    read(record, item);
    out.push_back(std::move(record));
  }
  return out;
}

// The settings asset `T` ("Settings/" + T::kResourceName), loaded on first use into T::instance
// and kept: `fill(asset, document)` reads it. nullptr while the asset cannot be read.
template <typename T, typename Fill>
std::shared_ptr<T> LoadOnce(Fill fill) {
  if (T::instance) return T::instance;
  auto doc = Load(T::kResourceName);
  if (!doc) return nullptr;
  auto asset = std::make_shared<T>();
  fill(*asset, *doc);
  T::instance = asset;
  return asset;
}

}  // namespace settings_asset
