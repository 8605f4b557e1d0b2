#pragma once
// The settings asset "Camera Training Position - Equipment Adjust Position" (resources/Settings), loaded on first use and kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

struct CameraEquipmentTrainingConfigData {
  std::string equipmentName;
  engine::Vec3 position{0, 0, 4};
};

class CameraTrainingConfig_EquipmentAdjust {
 public:
  static constexpr const char* kResourceName = "Camera Training Position - Equipment Adjust Position";
  std::vector<CameraEquipmentTrainingConfigData> data;

  // The first record for this item, else nullptr.
  static const CameraEquipmentTrainingConfigData* GetCameraPosition(const std::string& equipmentName);

  // The loaded asset (loaded when none is held); nullptr when the asset cannot be read.
  static std::shared_ptr<CameraTrainingConfig_EquipmentAdjust> Get();
  static void Unload() { instance.reset(); }
  static inline std::shared_ptr<CameraTrainingConfig_EquipmentAdjust> instance;
};
