#pragma once
// The device's haptics library: named presets, designed patterns played from clips, and the
// preset played instead of a pattern on devices without pattern support.
#include <string>
#include <vector>

namespace sdk {

enum class HapticPreset {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

// The name of a preset as scenes and scripts write it ("LightImpact"); "None" for None.
const char* ToString(HapticPreset preset);
// false when the name is not one of the preset names.
bool TryParseHapticPreset(const std::string& name, HapticPreset& preset);

// A designed pattern: its content is the platform's; here it is named only.
struct HapticClip {
  std::string name;
};

class HapticsService {
 public:
  virtual ~HapticsService() = default;
  virtual void PlayPreset(HapticPreset preset) = 0;
  virtual void PlayPattern(const HapticClip& clip) = 0;
  virtual void SetFallbackPreset(HapticPreset preset) = 0;
};

// The stand-in the game uses by default: it vibrates nothing and keeps what it was asked to
// play, in order ("preset:LightImpact", "pattern:Dice"), for the driver and the tests.
class LocalHapticsService : public HapticsService {
 public:
  void PlayPreset(HapticPreset preset) override;
  void PlayPattern(const HapticClip& clip) override;
  void SetFallbackPreset(HapticPreset preset) override { fallback_ = preset; }

  const std::vector<std::string>& played() const { return played_; }
  HapticPreset fallbackPreset() const { return fallback_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<std::string> played_;
  HapticPreset fallback_ = HapticPreset::None;
};

}  // namespace sdk
