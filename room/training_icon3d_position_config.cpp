#include "room/training_icon3d_position_config.h"

#include "room/settings_asset_reader.h"

namespace {
std::vector<TrainingIcon3DPositionConfigData> ReadRecords(const nlohmann::json& doc, const char* member) {
  std::vector<TrainingIcon3DPositionConfigData> out;
  auto it = doc.find(member);
  if (it == doc.end() || !it->is_array()) return out;
  for (const auto& item : *it) {
    if (!item.is_object()) continue;
    TrainingIcon3DPositionConfigData record;
    record.name = settings_asset::ReadText(item, "name");
    record.position = settings_asset::ReadVec3(item, "position", record.position);
    out.push_back(std::move(record));
  }
  return out;
}
}  // namespace

std::shared_ptr<TrainingIcon3DPositionConfig> TrainingIcon3DPositionConfig::Get() {
  if (instance) return instance;
  auto doc = settings_asset::Load(kResourceName);
  if (!doc) return nullptr;
  auto asset = std::make_shared<TrainingIcon3DPositionConfig>();
  asset->data = ReadRecords(*doc, "data");
  instance = asset;
  return instance;
}

const TrainingIcon3DPositionConfigData* TrainingIcon3DPositionConfig::GetTrainingIcon3DData(const std::string& accessoryName) {
  auto asset = Get();
  if (!asset || asset->data.empty()) return nullptr;
  for (const auto& record : asset->data)
    if (record.name == accessoryName) return &record;
  return &asset->data.front();
}
