#include "room/main_punch_config.h"

#include "room/settings_asset_reader.h"

namespace {
std::vector<MainPunchConfigData> ReadRecords(const nlohmann::json& doc, const char* member) {
  std::vector<MainPunchConfigData> out;
  auto it = doc.find(member);
  if (it == doc.end() || !it->is_array()) return out;
  for (const auto& item : *it) {
    if (!item.is_object()) continue;
    MainPunchConfigData record;
    record.name = settings_asset::ReadText(item, "name");
    record.position = settings_asset::ReadVec3(item, "position", record.position);
    record.rotation = settings_asset::ReadVec3(item, "rotation", record.rotation);
    out.push_back(std::move(record));
  }
  return out;
}
}  // namespace

std::shared_ptr<MainPunchConfig> MainPunchConfig::Get() {
  if (instance) return instance;
  auto doc = settings_asset::Load(kResourceName);
  if (!doc) return nullptr;
  auto asset = std::make_shared<MainPunchConfig>();
  asset->data = ReadRecords(*doc, "data");
  instance = asset;
  return instance;
}

std::optional<MainPunchConfigData> MainPunchConfig::GetCameraPosition(int index) {
  instance.reset();
  auto asset = Get();
  if (!asset || asset->data.empty()) return std::nullopt;
  if (index < 0 || static_cast<std::size_t>(index) >= asset->data.size()) return asset->data.front();
  return asset->data[static_cast<std::size_t>(index)];
}
