#pragma once
// Local notifications: when the application goes to the background the game schedules the
// notifications of "config_pn", each a number of minutes ahead, with "[MONEY]" in a text
// replaced by what the room earns meanwhile. The previous pause's notifications are withdrawn
// first, so each stands once in the schedule.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "sdk/local_notification_service.h"

class GamePNManager : public Singleton<GamePNManager> {
 public:
  struct PNInfo {
    float Time = 0;  // minutes from the pause
    std::string Title;
    std::string Content;
  };

  static constexpr const char* ChannelId = "harbisk";
  static constexpr const char* defaultNotificationName = "Default Game Channel";
  static constexpr const char* defaultNotificationDesc = "Generic notifications";
  static constexpr const char* descMoneyRelacedKey = "[MONEY]";
  static constexpr const char* CONFIG_PN_KEY = "config_pn";
  static constexpr const char* CONFIG_PN_TIME_KEY = "Time";
  static constexpr const char* CONFIG_PN_TITLE_KEY = "Title";
  static constexpr const char* CONFIG_PN_CONTENT_KEY = "Content";
  static constexpr const char* SETTINGS_PN_KEY = "GamePNManager_config_pn";

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  void RegisterScheduleNotification(float minutes, const std::string& title, const std::string& content);
  void SendNotification(const std::string& title, const std::string& body, std::int64_t deliveryUtcMicros,
                        std::optional<int> badgeNumber = std::nullopt, const std::string& channelId = "",
                        const std::string& smallIcon = "", const std::string& largeIcon = "");
  // The content with every "[MONEY]" replaced by the room's income over `minutes`.
  static std::string FillMoney(const std::string& content, float minutes, double moneyPerSecond);

  const std::vector<PNInfo>& database() const { return _pnDatabase; }
  // The notification layer; the local stand-in over the data folder unless a test sets another.
  void SetLayer(std::shared_ptr<sdk::NotificationService> layer) { _manager = std::move(layer); }
  sdk::NotificationService& layer();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  std::shared_ptr<sdk::NotificationService> _manager;
  std::vector<PNInfo> _pnDatabase;
};
