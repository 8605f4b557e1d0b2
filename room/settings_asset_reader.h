#pragma once
// Reads the character's settings assets: JSON documents under "Settings/" in the built-in
// resources, each an object of record arrays. A missing or broken asset reads as empty, with a log line.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/math.h"

namespace settings_asset {

// The document "Settings/<name>", or nullopt (logged) when it is missing or not a JSON object.
std::optional<nlohmann::json> Load(const std::string& name);
// A vector of three numbers, else the fallback.
engine::Vec3 ReadVec3(const nlohmann::json& record, const char* member, engine::Vec3 fallback);
std::string ReadText(const nlohmann::json& record, const char* member);

}  // namespace settings_asset
