#pragma once
// The settings asset "Training Icon 3D Config" (resources/Settings), loaded on first use and kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

struct TrainingIcon3DPositionConfigData {
  std::string name;
  engine::Vec3 position{0, 2, 8.72f};
};

class TrainingIcon3DPositionConfig {
 public:
  static constexpr const char* kResourceName = "Training Icon 3D Config";
  std::vector<TrainingIcon3DPositionConfigData> data;

  // The first record of this name, else the first record; nullptr without records.
  static const TrainingIcon3DPositionConfigData* GetTrainingIcon3DData(const std::string& accessoryName);

  // The loaded asset (loaded when none is held); nullptr when the asset cannot be read.
  static std::shared_ptr<TrainingIcon3DPositionConfig> Get();
  static void Unload() { instance.reset(); }
  static inline std::shared_ptr<TrainingIcon3DPositionConfig> instance;
};
