#include "progression/game_tutorial_manager.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "engine/log.h"

#include <nlohmann/json.hpp>

#include "core/game_config_manager.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/settings_store.h"

std::string_view ToString(NewTutorialConfigType type) {
  static constexpr std::string_view names[] = {
      "BossTutorial",      "PrologueDialogue",     "UpgradeTapTutorial",     "ManualSpeedUpTutorial", "AutoSpeedUpTutorial",
      "LevelUpTutorial",   "InstanceMoneyTutorial", "EconomyHoldingTutorial", "EquipmentTutorial",     "MinigameTutorial",
      "BattlePassTutorial", "SubmainTutorial",      "AutoSpeedUpTutorial_2"};
  const auto i = static_cast<std::size_t>(type);
  return i < std::size(names) ? names[i] : std::string_view("?");
}

void GameTutorialManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  ++remoteConfigUpdateCalls;
  engine::SettingsStore& settings = engine::Engine::Current().settings();
  nlohmann::json list;
  if (isOnline) {
    NewTutorialConfigItemLst.clear();
    const GameManager* gm = GameManager::Instance();
    const nlohmann::json doc =
        engine::ParseJson(gm && gm->GameConfigManager ? gm->GameConfigManager->GetValueString("config_tutorial_v2", "") : "");
    if (doc.is_object() && doc.contains("EnableTutorial")) list = doc["EnableTutorial"];
    settings.SetString(kEnableTutorialCacheKey, list.is_null() ? std::string() : list.dump());
    settings.Save();
  } else {
    list = engine::ParseJson(settings.GetString(kEnableTutorialCacheKey, ""));
  }
  if (list.is_array()) {
    NewTutorialConfigItemLst.clear();
    for (const auto& item : list) {
      if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) continue;
      NewTutorialConfigItem entry;
      entry.name = item["name"].get<std::string>();
      // Names may come with their quotation marks.
      while (!entry.name.empty() && entry.name.front() == '"') entry.name.erase(0, 1);
      while (!entry.name.empty() && entry.name.back() == '"') entry.name.pop_back();
      entry.enable = !item.contains("enable") || !item["enable"].is_boolean() || item["enable"].get<bool>();
      NewTutorialConfigItemLst.push_back(std::move(entry));
    }
  } else if (!list.is_null() && !list.is_discarded()) {
    engine::Log::Warning("[Tutorial] \"EnableTutorial\" is not a list; every tutorial switch stays on");
  }
  if (finish) finish();
}

bool GameTutorialManager::IsNewTutorialEnable(NewTutorialConfigType type) const {
  const std::string_view name = ToString(type);
  for (const auto& item : NewTutorialConfigItemLst)
    if (item.name == name) return item.enable;
  return true;
}

void GameTutorialManager::StartNewTutorial(NewTutorialName name) {
  GameState* state = GameManager::CurrentState();
  if (!state || state->IsTutorialFinished(name)) return;
  const auto entry = MainDatabase::GetNewTutorialSystem(name);
  if (!entry || state->Progress < entry->Level) return;
  engine::Log::Info("[Tutorial] {} finished (no step director yet)", ToString(name));
  state->SaveTutorialProgress(name);
}

void GameTutorialManager::CheckingToStart() {
  for (NewTutorialName name : {NewTutorialName::Prologue, NewTutorialName::UpgradeTapTutorial,
                               NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial})
    StartNewTutorial(name);
}

void GameTutorialManager::CountIncreaseEconomyUpgrade(const std::string& id) {
  if (id == "Power")
    ++powerUpgradeCount;
  else
    ++weightUpgradeCount;
}

void GameTutorialManager::StartWaitToFinishManualSpeedUpTapTutorial(float /*delayTime*/, bool /*isAutoCall*/) {
  StartNewTutorial(NewTutorialName::ManualSpeedUpTutorial);
}

bool GameTutorialManager::PassAllTutorialBeginningBoss() const {
  const GameManager* gm = GameManager::Instance();
  const GameState* state = gm ? gm->GameState : nullptr;
  return state && state->IsTutorialFinished(NewTutorialName::FirstBossTutorial) &&
         state->IsTutorialFinished(NewTutorialName::SecondBossTutorial);
}
