// The data tables: any text given as every table of a configuration bundle (and as the bundle
// file itself) is either read whole or refused, never crashes, and the lookups the game makes on
// what was read stay safe. The built-in resources are an empty folder here, so a refused table
// stays empty instead of costing a read of the shipped one.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/database_manager.h"
#include "core/main_database.h"
#include "core/minigame_database.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "fuzz_support.h"
#include "core/asset_bundle.h"

namespace {

DatabaseManager& Manager() {
  static DatabaseManager* manager = [] {
    static const std::string empty =
        std::filesystem::temp_directory_path() / ("cavolta_fuzz_tables_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::EngineOptions o;
    o.resourceDir = empty;
    static engine::Engine engine(o);
    return engine::GameObject::Create("DatabaseManager")->AddComponent<DatabaseManager>();
  }();
  return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DatabaseManager& manager = Manager();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  AssetBundle::Parse(text, error);

  AssetBundle bundle;
  for (const char* name : {"C1_A", DatabaseManager::PUNCH, DatabaseManager::BOSS, DatabaseManager::SUBMAIN,
                           DatabaseManager::BOSS_BATTLE_PASS, DatabaseManager::BATTLE_PASS,
                           DatabaseManager::EQUIPMENT, DatabaseManager::TRIVIA, DatabaseManager::OUTFIT})
    bundle.SetText(name, text);
  manager.LoadConfigs(&bundle);

  const std::string customer = "C1";
  for (int map : {INT_MIN, -1, 0, 1, 2, INT_MAX}) {
    MainDatabase::GetLevels(customer, map);
    for (int index : {INT_MIN, 0, 1, 2, INT_MAX}) {
      MainDatabase::GetLevelInfo(customer, map, index, true);
      MainDatabase::GetLevelTransform(customer, map, index);
    }
  }
  for (int index : {INT_MIN, -1, 0, 1, INT_MAX}) {
    MainDatabase::GetPower(customer, index);
    MainDatabase::GetWeight(customer, index);
    MainDatabase::GetLevelTransformed(customer, index);
    MainDatabase::GetLevelHasSubmainID(customer, index);
    MainDatabase::GetCharacterHP(customer, index);
    MainDatabase::GetCharacterDamage(customer, index);
    MinigameDatabase::GetPunch(index);
    MinigameDatabase::GetBoss(index);
    MinigameDatabase::GetBossBattlePass(index);
    MinigameDatabase::GetBattlePass(index);
  }
  MainDatabase::GetInfo(customer);
  return 0;
}
