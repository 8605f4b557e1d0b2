#include "services/game_analytics_manager.h"

#include "engine/log.h"

void GameAnalyticsManager::Record(std::string service, std::string name, std::map<std::string, std::string> parameters) {
  engine::Log::Debug("[Analytics] {} {}", service, name);
  sent_.push_back({std::move(service), std::move(name), std::move(parameters)});
}

void GameAnalyticsManager::LogEventFirebase(const std::string& name) { Record("firebase", name); }

void GameAnalyticsManager::LogEventFirebase(const std::string& name, const std::string& parameterName,
                                            const std::string& parameterValue) {
  Record("firebase", name, {{parameterName, parameterValue}});
}

void GameAnalyticsManager::LogEventAdjustWithParam(const std::string& token, const std::string& key,
                                                   const std::string& value) {
  if (adjustEnable) Record("adjust", token, {{key, value}});
}

void GameAnalyticsManager::LogEventAppsflyer(const std::string& eventName,
                                             const std::map<std::string, std::string>& values) {
  if (appsflyerEnable) Record("appsflyer", eventName, values);
}

void GameAnalyticsManager::FTUE_Events(int step, std::function<void()> finish) {
  if (ftueSteps_.insert(step).second) Record("firebase", "user_ftue_4", {{"step", std::to_string(step)}});
  if (finish) finish();
}

void GameAnalyticsManager::InitFirebaseEvent() { Record("firebase", "init_user_properties"); }

void GameAnalyticsManager::GameStart(int att, int launchOption) {
  Record("firebase", "game_start", {{"att", std::to_string(att)}, {"launch_option", std::to_string(launchOption)}});
}

void GameAnalyticsManager::SetProperties(const std::string& name, const std::string& value) {
  Record("property", name, {{"value", value}});
}

void GameAnalyticsManager::VitalManageActive(const std::string& deviceModel) {
  Record("firebase", "vital_manage_active", {{"device_model", deviceModel}});
}

void GameAnalyticsManager::VitalManageTurnOffAds(const std::string& deviceModel) {
  Record("firebase", "vital_manage_turn_off_ads", {{"device_model", deviceModel}});
}

void GameAnalyticsManager::SetUserId(const std::string& id) { Record("property", "user_id", {{"value", id}}); }

void GameAnalyticsManager::SetCrashlyticsCustomKey(const std::string& key, const std::string& value) {
  Record("crashlytics", key, {{"value", value}});
}

void GameAnalyticsManager::CrashlyticsLog(const std::string& line) { Record("crashlytics", "log", {{"line", line}}); }

int GameAnalyticsManager::CountOf(const std::string& name, const std::string& service) const {
  int n = 0;
  for (const auto& e : sent_) n += e.name == name && e.service == service;
  return n;
}

const GameAnalyticsManager::SentEvent* GameAnalyticsManager::Last(const std::string& name,
                                                                  const std::string& service) const {
  for (auto it = sent_.rbegin(); it != sent_.rend(); ++it)
    if (it->name == name && it->service == service) return &*it;
  return nullptr;
}
