/*
 * Keeps a list of configured messages and turns it into local notifications when the application
 * goes to the background. RemoteConfigUpdate fills _pnDatabase from the remote configuration or,
 * offline, from the copy saved in the settings. OnApplicationPause then replaces the previously
 * scheduled batch with one notification per entry, its wait counted from that pause and its money
 * text worked out from the income at that moment. Nothing is scheduled until the service started
 * in Start reports itself initialised.
 */
#include "services/game_pn_manager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"

void GamePNManager::Awake() {
  Singleton<GamePNManager>::Awake();
  layer();
}

// Creates the local service on first use only, so one already placed in _manager is kept.
sdk::NotificationService& GamePNManager::layer() {
  if (!_manager)
    _manager = std::make_shared<sdk::LocalNotificationService>(engine::Engine::Current().application().persistentDataPath);
  return *_manager;
}

void GamePNManager::Start() {
  StartRoutine(layer().Initialize({{ChannelId, defaultNotificationName, defaultNotificationDesc}}));
}

void GamePNManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  _pnDatabase.clear();
  auto& settings = engine::Engine::Current().settings();
  nlohmann::json doc;
  if (isOnline) {
    doc = engine::ParseJson(RemoteConfigReader::ValueOf(CONFIG_PN_KEY));
    // This saved copy is what the offline branch reads later.
    settings.SetString(SETTINGS_PN_KEY, doc.is_discarded() ? "" : doc.dump());
    settings.Save();
  } else {
    doc = engine::ParseJson(settings.GetString(SETTINGS_PN_KEY, ""));
  }
  // Iterating a JSON object yields its values, so a list and a keyed set of entries both work.
  // Fields that are absent or of the wrong type keep PNInfo's defaults.
  if (doc.is_array() || doc.is_object()) {
    for (const auto& entry : doc) {
      if (!entry.is_object()) continue;
      PNInfo info;
      // Minutes from the pause; a wait over a year is no notification the player will see.
      if (auto t = RemoteConfigReader::NumberAsFloat(entry, CONFIG_PN_TIME_KEY, -RemoteConfigReader::MaxDurationMinutes,
                                                     RemoteConfigReader::MaxDurationMinutes, "GamePNManager"))
        info.Time = *t;
      if (const auto t = entry.find(CONFIG_PN_TITLE_KEY); t != entry.end() && t->is_string())
        info.Title = t->get<std::string>();
      if (const auto t = entry.find(CONFIG_PN_CONTENT_KEY); t != entry.end() && t->is_string())
        info.Content = t->get<std::string>();
      _pnDatabase.push_back(std::move(info));
    }
  }
  // Runs on both paths, even when no entry was read.
  if (finish) finish();
}

void GamePNManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  // A full-screen ad sends the application to the background too.
  if (auto* ads = GameAdsManager::Instance(); ads && ads->isAdShowing) return;
  if (!layer().Initialized()) return;
  // The previous pause's notifications go first, so each entry stands once in the schedule.
  layer().CancelGroup(ChannelId);
  for (const PNInfo& info : _pnDatabase) RegisterScheduleNotification(info.Time, info.Title, info.Content);
}

std::string GamePNManager::FillMoney(const std::string& content, float minutes, double moneyPerSecond) {
  const std::string key = descMoneyRelacedKey;
  if (content.find(key) == std::string::npos) return content;
  // Income over the whole wait: 2.5 per second for 60 minutes gives 2.5 * 60 * 60 = 9000, which is
  // then formatted.
  const std::string money = Currency::KiloFormat(moneyPerSecond * static_cast<double>(minutes) * 60.0);
  std::string body = content;
  // The search resumes after the inserted text, so the loop ends whatever that text contains.
  for (std::size_t at = body.find(key); at != std::string::npos; at = body.find(key, at + money.size()))
    body.replace(at, key.size(), money);
  return body;
}

void GamePNManager::RegisterScheduleNotification(float minutes, const std::string& title, const std::string& content) {
  const auto& clock = engine::Engine::Current().clock();
  // The wait is held to the calendar before it becomes microseconds, so no minutes overflow.
  const double wait = std::isfinite(minutes) ? std::clamp(static_cast<double>(minutes) * 60e6, -1e18, 1e18) : 0.0;
  // 30 minutes become 1.8e9 microseconds. The 1e18 bound fits in 64 bits, which keeps the cast
  // defined; a non-finite wait counts as zero.
  const std::int64_t delivery = std::clamp(clock.UtcNowMicros() + static_cast<std::int64_t>(wait),
                                           engine::kMinUtcMicros, engine::kMaxUtcMicros);
  GameManager* gm = GameManager::Instance();
  // Without a game state the income is zero, and the notification is still sent.
  const double perSecond = gm && gm->GameState ? gm->GameState->TotalMoneyPerSecond() : 0.0;
  SendNotification(title, FillMoney(content, minutes, perSecond), delivery);
}

void GamePNManager::SendNotification(const std::string& title, const std::string& body, std::int64_t deliveryUtcMicros,
                                     std::optional<int> badgeNumber, const std::string& channelId,
                                     const std::string& smallIcon, const std::string& largeIcon) {
  auto notification = layer().CreateNotification();
  if (!notification) return;
  notification->title = title;
  notification->body = body;
  // The default group is the one OnApplicationPause cancels; a notification under another channel
  // id is not covered by that call.
  notification->group = channelId.empty() ? ChannelId : channelId;
  notification->deliveryUtcMicros = deliveryUtcMicros;
  notification->smallIcon = smallIcon;
  notification->largeIcon = largeIcon;
  if (badgeNumber) notification->badgeNumber = badgeNumber;
  layer().Schedule(*notification);
}
