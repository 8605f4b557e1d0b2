/*
 * Checks the device's model against a remotely configured list, then sets frame rate and quality
 * level from the outcome and reports it to analytics. UpdateRemoteConfig parses the text and hands
 * the rules to ApplyRules, which stores them and runs Init. Init matches the model already held in
 * _deviceInfo and refreshes that snapshot only as its last step, so GetDeviceInfo has to have run
 * before a device can match. A low-memory callback registered by Init sends the snapshot as crash
 * keys.
 */
#include "core/hb_vital_manager.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "services/game_analytics_manager.h"

namespace {
// A set of single characters, not a pattern: the backslash and the hyphen are each dropped as
// themselves.
constexpr std::string_view charsToRemove = "* \\-_:()@";

bool BoolMember(const nlohmann::json& doc, const char* name) {
  auto it = doc.find(name);
  // Only a JSON true counts: a missing member, the number 1 or the text "true" all read as false.
  return it != doc.end() && it->is_boolean() && it->get<bool>();
}

// A missing or non-object tier gives nullopt, which leaves the current settings alone, while an
// empty object gives a tier with the defaults, level 0 at 60 frames. A value written as 30.0 is
// not an integer to the library and keeps the default too.
std::optional<VitalRemoteConfig::VitalQualitySetting> Tier(const nlohmann::json& doc, const char* name) {
  auto it = doc.find(name);
  if (it == doc.end() || !it->is_object()) return std::nullopt;
  VitalRemoteConfig::VitalQualitySetting tier;
  if (auto q = it->find("QualityLevel"); q != it->end() && q->is_number_integer()) tier.QualityLevel = q->get<int>();
  if (auto f = it->find("TargetFrameRate"); f != it->end() && f->is_number_integer())
    tier.TargetFrameRate = f->get<int>();
  return tier;
}

GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }
}  // namespace

std::optional<VitalRemoteConfig> VitalRemoteConfig::Parse(const std::string& text) {
  const nlohmann::json doc = engine::ParseJson(text);
  if (!doc.is_object()) return std::nullopt;
  VitalRemoteConfig config;
  config.EnableVitalManage = BoolMember(doc, "EnableVitalManage");
  config.EnableAdsManage = BoolMember(doc, "EnableAdsManage");
  config.EnableQualityManage = BoolMember(doc, "EnableQualityManage");
  config.Medium = Tier(doc, "Medium");
  config.Low = Tier(doc, "Low");
  if (auto models = doc.find("DeviceModels"); models != doc.end() && models->is_array())
    for (const auto& m : *models)
      if (m.is_string()) config.DeviceModels.push_back(m.get<std::string>());
  return config;
}

// "SM-A10 (x)" becomes "sma10x". The cast to unsigned char matters because std::tolower is
// undefined for the negative values that non-ASCII bytes can have.
std::string HBVitalManager::NormalizeModel(const std::string& model) {
  std::string out;
  for (char c : model)
    if (charsToRemove.find(c) == std::string_view::npos)
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

HBVitalManager::DeviceInfo HBVitalManager::GetDeviceInfo() {
  auto& eng = engine::Engine::Current();
  const auto& platform = eng.platform();
  _deviceInfo = DeviceInfo{};
  _deviceInfo.DeviceModel = platform.device.deviceModel;
  _deviceInfo.SystemMemory = platform.device.systemMemorySize;
  _deviceInfo.QualityName = platform.quality.levelName();
  _deviceInfo.PlayTime = static_cast<int>(eng.time().unscaledTime);
  _deviceInfo.TargetFramerate = eng.time().targetFrameRate;
  return _deviceInfo;
}

void HBVitalManager::UpdateRemoteConfig() {
  const std::string text = RemoteConfigReader::ValueOf("VitalManageConfig");
  auto config = text.empty() ? std::nullopt : VitalRemoteConfig::Parse(text);
  if (!text.empty() && !config) engine::Log::Warning("[Vital] \"VitalManageConfig\" is not valid JSON; rules off");
  // Empty or unusable text still replaces the old rules, with every switch off and no tiers, so an
  // earlier match does not linger.
  ApplyRules(config.value_or(VitalRemoteConfig{}));
}

void HBVitalManager::ApplyRules(const VitalRemoteConfig& rules) {
  _vitalRemoteConfig = rules;
  Init();
}

void HBVitalManager::Init() {
  auto& eng = engine::Engine::Current();
  _isVitalActive = false;
  const std::string device = NormalizeModel(_deviceInfo.DeviceModel);
  if (_vitalRemoteConfig.EnableVitalManage && !device.empty()) {
    for (const auto& listed : _vitalRemoteConfig.DeviceModels) {
      const std::string model = NormalizeModel(listed);
      // An entry such as "--" normalizes to nothing and would be found in every model, so it is
      // skipped. As a substring test, "SM-A10" also matches "SM-A105F" ("sma10" in "sma105f").
      if (model.empty() || device.find(model) == std::string::npos) continue;
      _isVitalActive = true;
      if (auto* a = Analytics()) {
        a->VitalManageActive(_deviceInfo.DeviceModel);
        if (_vitalRemoteConfig.EnableAdsManage) a->VitalManageTurnOffAds(_deviceInfo.DeviceModel);
      }
      break;
    }
  }
  eng.platform().quality.vSyncCount = 0;
  // A matched device under quality management does not fall back to Medium: if Low is absent,
  // frame rate and quality level stay as they were.
  const auto& tier = _isVitalActive && _vitalRemoteConfig.EnableQualityManage ? _vitalRemoteConfig.Low
                                                                              : _vitalRemoteConfig.Medium;
  if (tier) {
    // Kept so ResetTargetFramerate can return to it after ChangeTargetFramerate, which leaves it
    // untouched.
    _defaultTargetFramerate = tier->TargetFrameRate;
    eng.time().targetFrameRate = tier->TargetFrameRate;
    eng.platform().quality.SetQualityLevel(tier->QualityLevel);
  }
  if (auto* a = Analytics()) {
    a->SetProperties("User_Vital_Active", _isVitalActive ? "True" : "False");
    a->SetProperties("User_Vital_TurnOffAds", IsVitalActive_Ads() ? "True" : "False");
    a->SetCrashlyticsCustomKey("SystemMemory", std::to_string(_deviceInfo.SystemMemory));
    a->SetCrashlyticsCustomKey("DeviceModel", _deviceInfo.DeviceModel);
  }
  // Init runs again for each rule set, so the stored id prevents a second registration; 0 means
  // none.
  if (!lowMemoryListener_) {
    lowMemoryListener_ = eng.platform().lowMemory.Add([this] {
      if (auto* a = Analytics()) {
        a->LogEventFirebase("LowMemory");
        a->CrashlyticsLog("LowMemCallback");
      }
      VitalCrashlyticUserPropertise();
    });
  }
  GetDeviceInfo();
}

void HBVitalManager::ChangeTargetFramerate(int targetFramerate) {
  engine::Engine::Current().time().targetFrameRate = targetFramerate;
}

void HBVitalManager::VitalCrashlyticUserPropertise() {
  GetDeviceInfo();
  auto* a = Analytics();
  if (!a) return;
  a->SetCrashlyticsCustomKey("PlayTime", std::to_string(_deviceInfo.PlayTime));
  a->SetCrashlyticsCustomKey("QualityName", _deviceInfo.QualityName);
  a->SetCrashlyticsCustomKey("TotalMem", std::to_string(_deviceInfo.TotalMem));
  a->SetCrashlyticsCustomKey("AvaiMem", std::to_string(_deviceInfo.AvaiMem));
  a->SetCrashlyticsCustomKey("AvaiPercent", std::to_string(_deviceInfo.AvaiPercent));
  a->SetCrashlyticsCustomKey("Threshold", std::to_string(_deviceInfo.Threshold));
  a->SetCrashlyticsCustomKey("ForgroundThreshold", std::to_string(_deviceInfo.ForegroundAppThreshold));
}

void HBVitalManager::OnDestroy() {
  // The callback captures this, so it must be removed before the object goes; the null check
  // covers an engine that is already gone.
  if (lowMemoryListener_)
    if (auto* e = engine::Engine::CurrentOrNull()) e->platform().lowMemory.Remove(lowMemoryListener_);
  lowMemoryListener_ = 0;
  Singleton<HBVitalManager>::OnDestroy();
}
