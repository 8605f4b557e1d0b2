/*
 * Forwards typed reads and writes to the current engine's settings store and keeps no state of its
 * own. Booleans are the one type converted on the way, in both directions.
 */
#include "core/data_helper.h"

#include "engine/engine.h"

namespace {
// Looked up on each call, so no reference to the store is held between calls.
engine::SettingsStore& Store() { return engine::Engine::Current().settings(); }
}  // namespace

int DataHelper::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void DataHelper::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
float DataHelper::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void DataHelper::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
// The default travels as an int too: true becomes 1, comes back for an absent key and compares
// unequal to 0.
bool DataHelper::GetBool(const std::string& key, bool defaultValue) { return Store().GetInt(key, defaultValue ? 1 : 0) != 0; }
void DataHelper::SetBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
std::string DataHelper::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
void DataHelper::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
