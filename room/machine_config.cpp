#include "room/machine_config.h"

#include "room/settings_asset_reader.h"

namespace {
std::vector<MachineConfigData> ReadRecords(const nlohmann::json& doc, const char* member) {
  std::vector<MachineConfigData> out;
  auto it = doc.find(member);
  if (it == doc.end() || !it->is_array()) return out;
  for (const auto& item : *it) {
    if (!item.is_object()) continue;
    MachineConfigData record;
    record.form = settings_asset::ReadText(item, "form");
    record.characterPosition = settings_asset::ReadVec3(item, "characterPosition", record.characterPosition);
    out.push_back(std::move(record));
  }
  return out;
}
}  // namespace

std::shared_ptr<MachineConfig> MachineConfig::Get() {
  if (instance) return instance;
  auto doc = settings_asset::Load(kResourceName);
  if (!doc) return nullptr;
  auto asset = std::make_shared<MachineConfig>();
  asset->punch = ReadRecords(*doc, "punch");
  asset->hammer = ReadRecords(*doc, "hammer");
  instance = asset;
  return instance;
}

const MachineConfigData* MachineConfig::Get(Exercise exercise, const std::string& form) {
  auto asset = Get();
  if (!asset) return nullptr;
  const std::vector<MachineConfigData>* list = exercise == Exercise::Mini_Hammer ? &asset->hammer
                                               : exercise == Exercise::Mini_Punch ? &asset->punch
                                                                                  : nullptr;
  if (!list || list->empty()) return nullptr;
  for (const auto& record : *list)
    if (record.form == form) return &record;
  return &list->front();
}
