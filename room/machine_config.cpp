/*
 * Reads the character positions for the punch and hammer machines from a settings asset and finds
 * one by exercise and form. The lookup gets the asset through the other Get, so callers need not
 * load it first.
 */
#include "room/machine_config.h"

#include "room/settings_asset_reader.h"


namespace {
void Read(MachineConfigData& record, const nlohmann::json& item) {
  record.form = settings_asset::ReadText(item, "form");
  record.characterPosition = settings_asset::ReadVec3(item, "characterPosition", record.characterPosition);
}
}  // namespace

std::shared_ptr<MachineConfig> MachineConfig::Get() {
  return settings_asset::LoadOnce<MachineConfig>([](MachineConfig& asset, const nlohmann::json& doc) {
    asset.punch = settings_asset::ReadRecords<MachineConfigData>(doc, "punch", Read);
    asset.hammer = settings_asset::ReadRecords<MachineConfigData>(doc, "hammer", Read);
  });
}

const MachineConfigData* MachineConfig::Get(Exercise exercise, const std::string& form) {
  // The result points into this asset's vector, so it must not be used once the asset has been
  // released, as Unload may do.
  auto asset = Get();
  if (!asset) return nullptr;
  const std::vector<MachineConfigData>* list = exercise == Exercise::Mini_Hammer ? &asset->hammer
                                               : exercise == Exercise::Mini_Punch ? &asset->punch
                                                                                  : nullptr;
  if (!list || list->empty()) return nullptr;
  for (const auto& record : *list)
    if (record.form == form) return &record;
  // With the forms "a" and "b" listed, asking for "c" gives "a", so the order in the asset
  // matters.
  return &list->front();
}
