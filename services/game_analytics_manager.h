#pragma once
// The analytics manager as start-up and the core reach it. Least behaviour for now: every event,
// user property and crash-reporter call is kept in order in memory (tests and the driver read
// them) and logged; the routing to the analytics and attribution services comes with its own work.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/currency_positions.h"
#include "core/singleton.h"

class GameAnalyticsManager : public Singleton<GameAnalyticsManager> {
 public:
  static constexpr const char* P_FIRST_TIME = "first_time";

  struct SentEvent {
    std::string service;  // "firebase", "adjust", "appsflyer", "property", "crashlytics"
    std::string name;
    std::map<std::string, std::string> parameters;
  };

  bool adjustEnable = true;
  bool appsflyerEnable = true;
  std::string adjustFirstTimeToken = "first_time";  // the attribution token of the first-open event

  void LogEventFirebase(const std::string& name);
  void LogEventFirebase(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
  void LogEventAdjustWithParam(const std::string& token, const std::string& key, const std::string& value);
  void LogEventAppsflyer(const std::string& eventName, const std::map<std::string, std::string>& values);
  // Records a first-time funnel step once, then calls finish.
  void FTUE_Events(int step, std::function<void()> finish = nullptr);
  // Hooks the user-property updates and sends the saved user properties.
  void InitFirebaseEvent();
  void GameStart(int att, int launchOption);
  void SetProperties(const std::string& name, const std::string& value);
  void VitalManageActive(const std::string& deviceModel);
  void VitalManageTurnOffAds(const std::string& deviceModel);

  // ---- Training room, rows and top bar ----
  void GeneratorTap(const std::string& nameGenerator, int levelGenerator, double cost);
  void EventCoinReceive(CoinReceivePosition position, int amount);
  void VideoAdOfferEvent(const std::string& reward, const std::string& position);
  void VideoAdOfferClickEvent(const std::string& reward, const std::string& position);
  void VideoAdShowReadyEvent(const std::string& reward, const std::string& position);
  void VideoAdShowNotReadyEvent(const std::string& reward, const std::string& position);
  void VideoAdRewardDeliveredEvent(const std::string& reward, const std::string& position);
  void EventIAPButtonShow(const std::string& position, const std::string& offer);
  void EventIconShow(const std::string& iconName);
  void EventIconClick(const std::string& iconName, const std::string& tab);
  void EventPopupClick(const std::string& popupName, const std::string& action);
  void EventCutsceneSkip(const std::string& cutsceneName);
  void LevelUpReady();
  void LevelUpTap();
  void LevelUpTapTutorial();
  void LevelUpTapSuccess();
  void LevelUpSuccess();
  void FullAdsShowCalledEvent(const std::string& position);
  void SubmainTap();
  void EventIAPButtonClick(const std::string& position, const std::string& offer);
  void AdsRemoveTap();
  // Where the shop was opened from: MainMenu::PopupOpenFrom as a number (3 money, 2 diamonds).
  void MoneyShopTap(int openFrom);

  // User id and crash reporter.
  void SetUserId(const std::string& id);
  void SetCrashlyticsCustomKey(const std::string& key, const std::string& value);
  void CrashlyticsLog(const std::string& line);

  const std::vector<SentEvent>& SentEvents() const { return sent_; }
  // How many events of this name went to this service.
  int CountOf(const std::string& name, const std::string& service = "firebase") const;
  const SentEvent* Last(const std::string& name, const std::string& service = "firebase") const;

 private:
  void Record(std::string service, std::string name, std::map<std::string, std::string> parameters = {});
  std::vector<SentEvent> sent_;
  std::set<int> ftueSteps_;
};
