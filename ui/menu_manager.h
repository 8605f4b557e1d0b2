#pragma once
// The popup hub, as the player state reaches it. Least behaviour for now: the ticket counters'
// refresh is counted; the popup hub's own work completes this class in place.
#include <functional>
#include <string>

#include "core/singleton.h"

class MenuManager : public Singleton<MenuManager> {
 public:
  // Rewrites every visible ad-free ticket counter.
  void UpdateFreeTicketUIAmount() { ++freeTicketRefreshes_; }
  int FreeTicketRefreshes() const { return freeTicketRefreshes_; }

  // ---- What start-up calls ----
  // Start hook: creates the debug console when the entry component allows it.
  void LoadingStartGame();
  // Least behaviour: hands nothing to the minigames menu yet; calls finish.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // Least behaviour of the popups start-up opens: each is only recorded.
  void InitFullScreenMenuPopups() { ++initFullScreenMenuPopupsCalls; }
  void DisplayGoldMembershipSubDailyReward(std::function<void()> finish = nullptr);
  void ShowLoadingPopup(bool isShow) { isLoadingPopupShown = isShow; }
  void DisplayAlertIAPUnavailable() { lastAlert = "IAP Unavailable!"; }
  void DisplayAlertNoInternetConnection() { lastAlert = "No Connection!"; }

  bool isDebugConsoleCreated = false;
  bool isLoadingPopupShown = false;
  std::string lastAlert;
  int loadingStartGameCalls = 0;
  int initFullScreenMenuPopupsCalls = 0;
  int goldDailyRewardOffers = 0;
  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;

 private:
  int freeTicketRefreshes_ = 0;
};
