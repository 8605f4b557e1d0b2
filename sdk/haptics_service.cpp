/*
 * Converts haptic presets to and from their names and records play requests as text lines, in
 * order, without vibrating. Both conversions index one name table by the preset's numeric value.
 */
#include "sdk/haptics_service.h"

#include <array>

namespace sdk {

namespace {
// The order must follow the values of HapticPreset: index 4 is LightImpact in both.
constexpr std::array<const char*, 10> kPresetNames{"Selection",   "Success",      "Warning",     "Failure",
                                                   "LightImpact", "MediumImpact", "HeavyImpact", "RigidImpact",
                                                   "SoftImpact",  "None"};
}  // namespace

const char* ToString(HapticPreset preset) {
  const auto i = static_cast<std::size_t>(preset);
  return i < kPresetNames.size() ? kPresetNames[i] : "None";
}

bool TryParseHapticPreset(const std::string& name, HapticPreset& preset) {
  for (std::size_t i = 0; i < kPresetNames.size(); ++i)
    if (name == kPresetNames[i]) {
      preset = static_cast<HapticPreset>(i);
      return true;
    }
  return false;
}

void LocalHapticsService::PlayPreset(HapticPreset preset) {
  if (preset == HapticPreset::None) return;
  played_.push_back(std::string("preset:") + ToString(preset));
}

void LocalHapticsService::PlayPattern(const HapticClip& clip) { played_.push_back("pattern:" + clip.name); }

}  // namespace sdk
