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

void GameAnalyticsManager::GeneratorTap(const std::string& nameGenerator, int levelGenerator, double cost) {
  Record("firebase", nameGenerator + "_tap", {{"level_generator", std::to_string(levelGenerator)}, {"cost", std::to_string(cost)}});
}

void GameAnalyticsManager::EventCoinReceive(CoinReceivePosition position, int amount) {
  Record("firebase", "coin_receive", {{"position", std::string(ToString(position))}, {"amount", std::to_string(amount)}});
}

void GameAnalyticsManager::VideoAdOfferEvent(const std::string& reward, const std::string& position) {
  Record("firebase", "videoads_offer", {{"reward", reward}, {"position", position}});
}
void GameAnalyticsManager::VideoAdOfferClickEvent(const std::string& reward, const std::string& position) {
  Record("firebase", "videoads_offer_click", {{"reward", reward}, {"position", position}});
}
void GameAnalyticsManager::VideoAdShowReadyEvent(const std::string& reward, const std::string& position) {
  Record("firebase", "videoads_show_ready", {{"reward", reward}, {"position", position}});
}
void GameAnalyticsManager::VideoAdShowNotReadyEvent(const std::string& reward, const std::string& position) {
  Record("firebase", "videoads_show_notready", {{"reward", reward}, {"position", position}});
}
void GameAnalyticsManager::VideoAdRewardDeliveredEvent(const std::string& reward, const std::string& position) {
  Record("firebase", "video_ads_reward_delivered", {{"reward", reward}, {"position", position}});
}
void GameAnalyticsManager::EventIAPButtonShow(const std::string& position, const std::string& offer) {
  Record("firebase", "iap_button_show", {{"position", position}, {"offer", offer}});
}
void GameAnalyticsManager::EventIconShow(const std::string& iconName) { Record("firebase", "icon_show", {{"icon_name", iconName}}); }
void GameAnalyticsManager::EventIconClick(const std::string& iconName, const std::string& tab) {
  Record("firebase", "icon_click", {{"icon_name", iconName}, {"tab", tab}});
}
void GameAnalyticsManager::EventPopupClick(const std::string& popupName, const std::string& action) {
  Record("firebase", "popup_click", {{"popup_name", popupName}, {"action", action}});
}
void GameAnalyticsManager::EventCutsceneSkip(const std::string& cutsceneName) {
  Record("firebase", "cutscene_skip", {{"cutscene_name", cutsceneName}});
}
void GameAnalyticsManager::LevelUpReady() { Record("firebase", "level_up_ready"); }
void GameAnalyticsManager::LevelUpTap() { Record("firebase", "levelup_tap"); }
void GameAnalyticsManager::LevelUpTapTutorial() { Record("firebase", "levelup_tap_tutorial"); }
void GameAnalyticsManager::LevelUpTapSuccess() { Record("firebase", "levelup_tap_success"); }
void GameAnalyticsManager::LevelUpSuccess() { Record("firebase", "level_up_success"); }
void GameAnalyticsManager::FullAdsShowCalledEvent(const std::string& position) {
  Record("firebase", "fullads_show_called", {{"position", position}});
}
void GameAnalyticsManager::SubmainTap() { Record("firebase", "submain_tap"); }
void GameAnalyticsManager::EventIAPButtonClick(const std::string& position, const std::string& offer) {
  Record("firebase", "iap_button_click", {{"position", position}, {"offer", offer}});
}
void GameAnalyticsManager::AdsRemoveTap() { Record("firebase", "ads_remove_tap"); }
void GameAnalyticsManager::MoneyShopTap(int openFrom) {
  // 3: the money button, 2: the diamond button; any other place names no section.
  const char* position = openFrom == 3 ? "money" : openFrom == 2 ? "diamond" : "";
  const char* section = openFrom == 3 ? "cashrush" : openFrom == 2 ? "diamond" : "";
  Record("firebase", "money_shop_tap", {{"position_tap", position}, {"tab", "money"}, {"landing_section", section}});
}
