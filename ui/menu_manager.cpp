#include "ui/menu_manager.h"

#include "core/game_manager.h"

void MenuManager::LoadingStartGame() {
  ++loadingStartGameCalls;
  // Least behaviour: the console itself comes with the developer tools; only the decision is kept.
  GameManager* gm = GameManager::Instance();
  isDebugConsoleCreated = gm && gm->IsEnableDebugConsole;
}

void MenuManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  lastRemoteConfigOnline = isOnline;
  ++remoteConfigUpdateCalls;
  if (finish) finish();
}

void MenuManager::DisplayGoldMembershipSubDailyReward(std::function<void()> finish) {
  ++goldDailyRewardOffers;
  if (finish) finish();
}
