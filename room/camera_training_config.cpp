/*
 * Fills the list of camera positions from the settings asset and looks one up by its key. An
 * unknown key gets the first record, so the caller has a usable position whenever there are
 * records.
 */
#include "room/camera_training_config.h"

#include "room/settings_asset_reader.h"


namespace {
void Read(CameraTrainingConfigData& record, const nlohmann::json& item) {
  record.transformKey = settings_asset::ReadText(item, "transformKey");
  record.position = settings_asset::ReadVec3(item, "position", record.position);
}
}  // namespace

std::shared_ptr<CameraTrainingConfig> CameraTrainingConfig::Get() {
  return settings_asset::LoadOnce<CameraTrainingConfig>([](CameraTrainingConfig& asset, const nlohmann::json& doc) {
    asset.data = settings_asset::ReadRecords<CameraTrainingConfigData>(doc, "data", Read);
  });
}

const CameraTrainingConfigData* CameraTrainingConfig::GetCameraPosition(const std::string& transformKey) {
  auto asset = Get();
  if (!asset || asset->data.empty()) return nullptr;
  for (const auto& record : asset->data)
    if (record.transformKey == transformKey) return &record;
  // The pointer leads into the asset's own vector and must not be used once the asset is unloaded.
  return &asset->data.front();
}
