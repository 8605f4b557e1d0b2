/*
 * Passes the console's command to the ads manager when one exists.
 */
#include "devtools/ads_commands.h"

#include "ads/game_ads_manager.h"

void AdsCommands::ShowMediationDebugger() {
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->ShowMediationDebugger();
}
