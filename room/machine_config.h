#pragma once
// The settings asset "Machine Transform" (resources/Settings), loaded on first use and kept.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "room/exercise.h"

struct MachineConfigData {
  std::string form;
  engine::Vec3 characterPosition{};
};

class MachineConfig {
 public:
  static constexpr const char* kResourceName = "Machine Transform";
  std::vector<MachineConfigData> punch;
  std::vector<MachineConfigData> hammer;

  // `hammer` for Mini_Hammer, `punch` for Mini_Punch: the record of the form, else the array's first;
  // nullptr for other exercises or an empty array.
  static const MachineConfigData* Get(Exercise exercise, const std::string& form);

  // The loaded asset (loaded when none is held); nullptr when the asset cannot be read.
  static std::shared_ptr<MachineConfig> Get();
  static void Unload() { instance.reset(); }
  static inline std::shared_ptr<MachineConfig> instance;
};
