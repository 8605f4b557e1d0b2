/*
 * Loads the per-item camera adjustments once and finds them by equipment name. Unlike a lookup
 * with a default record, an unknown item gives nullptr, so the caller can leave its position
 * unadjusted. The result points into the held asset and ends with it.
 */
#include "room/camera_training_config_equipment_adjust.h"

#include "room/settings_asset_reader.h"

namespace {
std::vector<CameraEquipmentTrainingConfigData> ReadRecords(const nlohmann::json& doc, const char* member) {
  std::vector<CameraEquipmentTrainingConfigData> out;
  auto it = doc.find(member);
  // A missing or non-array member gives an empty list, and the asset is still kept.
  if (it == doc.end() || !it->is_array()) return out;
  for (const auto& item : *it) {
    if (!item.is_object()) continue;
    CameraEquipmentTrainingConfigData record;
    record.equipmentName = settings_asset::ReadText(item, "equipmentName");
    record.position = settings_asset::ReadVec3(item, "position", record.position);
    out.push_back(std::move(record));
  }
  return out;
}
}  // namespace

std::shared_ptr<CameraTrainingConfig_EquipmentAdjust> CameraTrainingConfig_EquipmentAdjust::Get() {
  if (instance) return instance;
  auto doc = settings_asset::Load(kResourceName);
  // Nothing is stored after a failed load, so the next call tries again.
  if (!doc) return nullptr;
  auto asset = std::make_shared<CameraTrainingConfig_EquipmentAdjust>();
  asset->data = ReadRecords(*doc, "data");
  instance = asset;
  return instance;
}

const CameraEquipmentTrainingConfigData* CameraTrainingConfig_EquipmentAdjust::GetCameraPosition(const std::string& equipmentName) {
  auto asset = Get();
  if (!asset) return nullptr;
  for (const auto& record : asset->data)
    if (record.equipmentName == equipmentName) return &record;
  return nullptr;
}
