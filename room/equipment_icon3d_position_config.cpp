/*
 * Loads the icon placement records from the settings JSON and finds one by accessory name, parsing
 * through Get on the way.
 */
#include "room/equipment_icon3d_position_config.h"

#include "room/settings_asset_reader.h"


namespace {
void Read(EquipmentIcon3DPositionConfigData& record, const nlohmann::json& item) {
  record.name = settings_asset::ReadText(item, "name");
  record.position = settings_asset::ReadVec3(item, "position", record.position);
  record.rotation = settings_asset::ReadVec3(item, "rotation", record.rotation);
  record.scale = settings_asset::ReadVec3(item, "scale", record.scale);
}
}  // namespace

// LoadOnce runs the lambda to fill the asset, turning the "data" array into records by way of
// Read.
std::shared_ptr<EquipmentIcon3DPositionConfig> EquipmentIcon3DPositionConfig::Get() {
  return settings_asset::LoadOnce<EquipmentIcon3DPositionConfig>([](EquipmentIcon3DPositionConfig& asset, const nlohmann::json& doc) {
    asset.data = settings_asset::ReadRecords<EquipmentIcon3DPositionConfigData>(doc, "data", Read);
  });
}

// The result points into the asset's own vector, so it must not be used after the asset is
// released or its records change.
const EquipmentIcon3DPositionConfigData* EquipmentIcon3DPositionConfig::GetEquipmentIcon3DData(const std::string& accessoryName) {
  auto asset = Get();
  if (!asset || asset->data.empty()) return nullptr;
  for (const auto& record : asset->data)
    if (record.name == accessoryName) return &record;
  return &asset->data.front();
}
