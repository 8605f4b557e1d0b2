/*
 * Reads a list of named positions and rotations from a settings asset and hands out one by index,
 * with the first as the fallback.
 */
#include "room/main_punch_config.h"

#include "room/settings_asset_reader.h"


namespace {
void Read(MainPunchConfigData& record, const nlohmann::json& item) {
  record.name = settings_asset::ReadText(item, "name");
  record.position = settings_asset::ReadVec3(item, "position", record.position);
  record.rotation = settings_asset::ReadVec3(item, "rotation", record.rotation);
}
}  // namespace

std::shared_ptr<MainPunchConfig> MainPunchConfig::Get() {
  return settings_asset::LoadOnce<MainPunchConfig>([](MainPunchConfig& asset, const nlohmann::json& doc) {
    asset.data = settings_asset::ReadRecords<MainPunchConfigData>(doc, "data", Read);
  });
}

std::optional<MainPunchConfigData> MainPunchConfig::GetCameraPosition(int index) {
  // Dropped first, so that Get finds nothing held and reads the asset again.
  instance.reset();
  auto asset = Get();
  if (!asset || asset->data.empty()) return std::nullopt;
  // With three records, index 2 gives the third, while 3 and -1 give the first. The negative test
  // comes before the cast, which would turn -1 into a huge number. The record is returned as a
  // copy, so it outlives the asset.
  if (index < 0 || static_cast<std::size_t>(index) >= asset->data.size()) return asset->data.front();
  return asset->data[static_cast<std::size_t>(index)];
}
