#pragma once
// The settings asset "Equipment Icon 3D Config" (resources/Settings), loaded on first use and kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

struct EquipmentIcon3DPositionConfigData {
  std::string name;
  engine::Vec3 position{};
  engine::Vec3 rotation{};
  engine::Vec3 scale{};
};

class EquipmentIcon3DPositionConfig {
 public:
  static constexpr const char* kResourceName = "Equipment Icon 3D Config";
  std::vector<EquipmentIcon3DPositionConfigData> data;

  // The first record of this name, else the first record; nullptr without records.
  static const EquipmentIcon3DPositionConfigData* GetEquipmentIcon3DData(const std::string& accessoryName);

  // The loaded asset (loaded when none is held); nullptr when the asset cannot be read.
  static std::shared_ptr<EquipmentIcon3DPositionConfig> Get();
  static void Unload() { instance.reset(); }
  static inline std::shared_ptr<EquipmentIcon3DPositionConfig> instance;
};
