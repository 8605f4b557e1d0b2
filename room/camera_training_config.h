#pragma once
// The settings asset "Camera Training Position" (resources/Settings), loaded on first use and kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

struct CameraTrainingConfigData {
  std::string transformKey;
  engine::Vec3 position{0, 1, 4};
};

class CameraTrainingConfig {
 public:
  static constexpr const char* kResourceName = "Camera Training Position";
  std::vector<CameraTrainingConfigData> data;

  // The first record with this key (exact text), else the first record; nullptr without records.
  static const CameraTrainingConfigData* GetCameraPosition(const std::string& transformKey);

  // The loaded asset (loaded when none is held); nullptr when the asset cannot be read.
  static std::shared_ptr<CameraTrainingConfig> Get();
  static void Unload() { instance.reset(); }
  static inline std::shared_ptr<CameraTrainingConfig> instance;
};
