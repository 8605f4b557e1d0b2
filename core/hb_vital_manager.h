#pragma once
// Low-end device rules: devices whose model is listed in "VitalManageConfig" show no ads and get
// the low rendering tier; every other device gets the configured normal tier.
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/event.h"

struct VitalRemoteConfig {
  struct VitalQualitySetting {
    int QualityLevel = 0;
    int TargetFrameRate = 60;
  };
  bool EnableVitalManage = false;
  bool EnableAdsManage = false;
  bool EnableQualityManage = false;
  std::optional<VitalQualitySetting> Medium;
  std::optional<VitalQualitySetting> Low;
  std::vector<std::string> DeviceModels;

  // nullopt when the text is not a JSON object of this shape.
  static std::optional<VitalRemoteConfig> Parse(const std::string& text);
};

class HBVitalManager : public Singleton<HBVitalManager> {
 public:
  struct DeviceInfo {
    std::string DeviceModel;
    int SystemMemory = 0;
    std::string QualityName;
    int PlayTime = 0;
    int TargetFramerate = 0;
    int TotalMem = 0, AvaiMem = 0;
    float AvaiPercent = 0;
    int Threshold = 0, ForegroundAppThreshold = 0;
  };

  void UpdateRemoteConfig();
  // Puts these rules in force and applies them (UpdateRemoteConfig's second half).
  void ApplyRules(const VitalRemoteConfig& rules);
  void Init();
  DeviceInfo GetDeviceInfo();

  bool IsVitalActive_Ads() const { return _isVitalActive && _vitalRemoteConfig.EnableAdsManage; }
  bool IsVitalActive_Quality() const { return _isVitalActive && _vitalRemoteConfig.EnableQualityManage; }
  bool IsVitalActive() const { return _isVitalActive; }
  const VitalRemoteConfig& GetVitalRemoteConfig() const { return _vitalRemoteConfig; }
  int DefaultTargetFramerate() const { return _defaultTargetFramerate; }

  void ChangeTargetFramerate(int targetFramerate);
  void ResetTargetFramerate() { ChangeTargetFramerate(_defaultTargetFramerate); }
  void VitalCrashlyticUserPropertise();

  // Lower-cased, without the ignored characters; a device matches when it contains a listed model.
  static std::string NormalizeModel(const std::string& model);

 protected:
  void OnDestroy() override;

 private:
  DeviceInfo _deviceInfo;
  VitalRemoteConfig _vitalRemoteConfig;
  bool _isVitalActive = false;
  int _defaultTargetFramerate = 60;
  engine::ListenerId lowMemoryListener_ = 0;
};
