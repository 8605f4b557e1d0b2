#include "room/camera_training_config.h"

#include "room/settings_asset_reader.h"

namespace {
std::vector<CameraTrainingConfigData> ReadRecords(const nlohmann::json& doc, const char* member) {
  std::vector<CameraTrainingConfigData> out;
  auto it = doc.find(member);
  if (it == doc.end() || !it->is_array()) return out;
  for (const auto& item : *it) {
    if (!item.is_object()) continue;
    CameraTrainingConfigData record;
    record.transformKey = settings_asset::ReadText(item, "transformKey");
    record.position = settings_asset::ReadVec3(item, "position", record.position);
    out.push_back(std::move(record));
  }
  return out;
}
}  // namespace

std::shared_ptr<CameraTrainingConfig> CameraTrainingConfig::Get() {
  if (instance) return instance;
  auto doc = settings_asset::Load(kResourceName);
  if (!doc) return nullptr;
  auto asset = std::make_shared<CameraTrainingConfig>();
  asset->data = ReadRecords(*doc, "data");
  instance = asset;
  return instance;
}

const CameraTrainingConfigData* CameraTrainingConfig::GetCameraPosition(const std::string& transformKey) {
  auto asset = Get();
  if (!asset || asset->data.empty()) return nullptr;
  for (const auto& record : asset->data)
    if (record.transformKey == transformKey) return &record;
  return &asset->data.front();
}
