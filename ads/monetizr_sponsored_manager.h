#pragma once
// Sponsored-campaign rewards: "config_monetizr".
#include "core/singleton.h"

class GameConfigManager;

class MonetizrSponsoredManager : public Singleton<MonetizrSponsoredManager> {
 public:
  // Least behaviour: counts the read; the campaigns come with their own work.
  void RemoteConfigInit(GameConfigManager& /*remoteConfig*/) { ++remoteConfigInitCalls; }
  int remoteConfigInitCalls = 0;
};
