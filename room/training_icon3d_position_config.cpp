/*
 * Reads a list of named positions from a JSON settings asset and finds one by accessory name, with
 * the first record standing in for unknown names.
 */
#include "room/training_icon3d_position_config.h"

#include "room/settings_asset_reader.h"


namespace {
void Read(TrainingIcon3DPositionConfigData& record, const nlohmann::json& item) {
  record.name = settings_asset::ReadText(item, "name");
  record.position = settings_asset::ReadVec3(item, "position", record.position);
}
}  // namespace

std::shared_ptr<TrainingIcon3DPositionConfig> TrainingIcon3DPositionConfig::Get() {
  return settings_asset::LoadOnce<TrainingIcon3DPositionConfig>([](TrainingIcon3DPositionConfig& asset, const nlohmann::json& doc) {
    asset.data = settings_asset::ReadRecords<TrainingIcon3DPositionConfigData>(doc, "data", Read);
  });
}

const TrainingIcon3DPositionConfigData* TrainingIcon3DPositionConfig::GetTrainingIcon3DData(const std::string& accessoryName) {
  auto asset = Get();
  if (!asset || asset->data.empty()) return nullptr;
  // The result points into the asset's own vector and does not own it, so it lasts only while
  // something still holds that asset; do not keep it past Unload.
  for (const auto& record : asset->data)
    if (record.name == accessoryName) return &record;
  return &asset->data.front();
}
