#pragma once
// Samples the frame rate once a second and, on Android, lowers the rendering resolution of slow
// devices through the fixed-DPI scaling factor.
#include <functional>

#include "core/singleton.h"

class GameProfileManager : public Singleton<GameProfileManager> {
 public:
  enum class PROFILE { LOW = 0, MEDIUM = 1, HIGH = 2 };

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  void UpdateFpsProfile();

  int GetFps() const { return _fps; }
  PROFILE GetProfile() const;
  float GetScalingDPIFactor() const;
  float ScaleFactor() const { return _scaleFactor; }

  int lowFPS() const { return _lowFPS; }
  int medFPS() const { return _medFPS; }
  int lowTargetDPI() const { return _lowTargetDPI; }
  int medTargetDPI() const { return _medTargetDPI; }

 protected:
  void Update() override;

 private:
  double _timer = 0;
  float _refreshRate = 1;
  int _fps = 60;
  int _lowFPS = 30;
  int _medFPS = 40;
  int _lowTargetDPI = 300;
  int _medTargetDPI = 400;
  int _targetDPI = 500;
  float _scaleFactor = 1;
};
