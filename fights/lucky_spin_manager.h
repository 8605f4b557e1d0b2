#pragma once
// The lucky-spin multipliers of each reward popup kind: "config_spin_multiplier", one node per
// kind, each cached whole as its JSON text.
#include <array>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/singleton.h"
#include "fights/lucky_spin_reward_data.h"
#include "fights/lucky_spin_type.h"

class LuckySpinManager : public Singleton<LuckySpinManager> {
 public:
  static constexpr const char* kConfigKey = "config_spin_multiplier";
  static constexpr int kTypeCount = 5;

  bool levelUpSpinEnable = true;
  bool offlineEarningSpinEnable = true;
  bool minigameSpinEnable = true;
  bool battlePassSpinEnable = true;
  bool triviaSpinEnable = true;

  // Online: every node of the key is read and cached; offline: the cached nodes. A node or field
  // that is absent keeps the built-in value, the same way online and offline. Then `finish`.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // Throws std::out_of_range for a value outside the five kinds.
  LuckySpinRewardData GetRewardData(LuckySpinType type) const;

  // The node name of a kind in the configuration ("levelup", "offline_earning", ...).
  static const char* NodeName(LuckySpinType type);
  // The spin data of one node; `node` null or without keys gives the built-in data.
  static LuckySpinRewardData DataOf(const nlohmann::json& node, bool builtInEnable);

  int remoteConfigUpdateCalls = 0;

 private:
  bool BuiltInEnable(LuckySpinType type) const;
  std::array<LuckySpinRewardData, kTypeCount> rewardData_{};
  std::array<nlohmann::json, kTypeCount> nodes_{};
};
