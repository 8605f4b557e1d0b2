#pragma once
// The settings asset "Punch Main Position" (resources/Settings), loaded on first use and kept.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

struct MainPunchConfigData {
  std::string name;
  engine::Vec3 position{};
  engine::Vec3 rotation{};
};

class MainPunchConfig {
 public:
  static constexpr const char* kResourceName = "Punch Main Position";
  std::vector<MainPunchConfigData> data;

  // Read again on every call: the record at `index`; past the end (or negative), the first.
  static std::optional<MainPunchConfigData> GetCameraPosition(int index);

  // The loaded asset (loaded when none is held); nullptr when the asset cannot be read.
  static std::shared_ptr<MainPunchConfig> Get();
  static void Unload() { instance.reset(); }
  static inline std::shared_ptr<MainPunchConfig> instance;
};
