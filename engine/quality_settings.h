#pragma once
// Rendering quality tiers and the scene's fog. Nothing is drawn; the game reads back what it set.
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

struct QualitySettings {
  std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int vSyncCount = 1;
  int antiAliasing = 0;  // 0, 2, 4 or 8 samples
  // Rendering resolution density as a factor of the full one (the fixed-DPI scaling).
  float resolutionScalingFixedDPIFactor = 1;

  int level() const { return level_; }
  // Levels outside the list are clamped to it.
  void SetQualityLevel(int level);
  // The name of the current level, empty when there are no levels.
  std::string levelName() const;

 private:
  int level_ = 2;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
};

}  // namespace engine
