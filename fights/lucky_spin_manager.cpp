/*
 * Reads one configuration node per spin kind and turns it into a switch with three multipliers
 * that callers can ask for. An update walks the kinds in kTypes, lets the reader fill each node,
 * and keeps the node in nodes_ and the parsed result in rewardData_, both indexed by the enum's
 * value. GetRewardData only copies from rewardData_, so before the first update it returns the
 * struct's defaults, with enable true whatever the switches say.
 */
#include "fights/lucky_spin_manager.h"

#include <stdexcept>

#include "core/remote_config_reader.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace {
// A kind left out of this list would not be refreshed by an update and would keep the struct's
// defaults.
constexpr LuckySpinType kTypes[] = {LuckySpinType::LEVEL_UP, LuckySpinType::OFFLINE_EARNING, LuckySpinType::MINIGAME,
                                    LuckySpinType::BATTLEPASS, LuckySpinType::TRIVIA};
}

const char* LuckySpinManager::NodeName(LuckySpinType type) {
  switch (type) {
    case LuckySpinType::LEVEL_UP: return "levelup";
    case LuckySpinType::OFFLINE_EARNING: return "offline_earning";
    case LuckySpinType::MINIGAME: return "minigame";
    case LuckySpinType::BATTLEPASS: return "battlepass";
    case LuckySpinType::TRIVIA: return "trivia";
  }
  throw std::out_of_range("LuckySpinType");
}

bool LuckySpinManager::BuiltInEnable(LuckySpinType type) const {
  switch (type) {
    case LuckySpinType::LEVEL_UP: return levelUpSpinEnable;
    case LuckySpinType::OFFLINE_EARNING: return offlineEarningSpinEnable;
    case LuckySpinType::MINIGAME: return minigameSpinEnable;
    case LuckySpinType::BATTLEPASS: return battlePassSpinEnable;
    case LuckySpinType::TRIVIA: return triviaSpinEnable;
  }
  throw std::out_of_range("LuckySpinType");
}

LuckySpinRewardData LuckySpinManager::DataOf(const nlohmann::json& node, bool builtInEnable) {
  LuckySpinRewardData data;
  // The built-in switch goes in first, so an enable that is absent or not a boolean falls back to
  // it. For example, {"enable": false} gives a spin that is off with multipliers 2, 3 and 5.
  data.enable = builtInEnable;
  if (!node.is_object()) return data;
  if (auto it = node.find("enable"); it != node.end() && it->is_boolean()) data.enable = it->get<bool>();
  auto multiplier = [&node](const char* key, float& field) {
    if (auto value = RemoteConfigReader::NumberAsFloat(node, key, 0, RemoteConfigReader::MaxFactor, "[LuckySpinManager]"))
      field = *value;
  };
  multiplier("multiplierValue_1", data.multiplier1);
  multiplier("multiplierValue_2", data.multiplier2);
  multiplier("multiplierValue_3", data.multiplier3);
  return data;
}

void LuckySpinManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  ++remoteConfigUpdateCalls;
  RemoteConfigReader reader = RemoteConfigReader::ForKey("LuckySpinManager", kConfigKey, isOnline);
  for (LuckySpinType type : kTypes) {
    const auto index = static_cast<std::size_t>(type);
    // A node without keys stands for "nothing configured": it caches as "{}" and reads back so.
    nlohmann::json node = nlohmann::json::object();
    reader.Json(NodeName(type), node);
    if (!node.is_object()) {
      engine::Log::Warning("[LuckySpinManager] The '{}' spin is not an object; its built-in values apply", NodeName(type));
      node = nlohmann::json::object();
    }
    nodes_[index] = node;
    rewardData_[index] = DataOf(node, BuiltInEnable(type));
  }
  reader.Save();
  // Runs after the loop and the save, so the callback can already read the new values of every
  // kind.
  if (finish) finish();
}

LuckySpinRewardData LuckySpinManager::GetRewardData(LuckySpinType type) const {
  const auto index = static_cast<std::size_t>(type);
  // A negative enum value becomes a huge index in the cast, so this one test covers both ends.
  if (index >= rewardData_.size()) throw std::out_of_range("LuckySpinType");
  return rewardData_[index];
}
