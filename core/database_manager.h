#pragma once
// Loads every data table once during start-up, from the configuration bundle when it has the
// document, else (main tables only) from the writable folder, else from the built-in resources.
#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "core/asset_bundle.h"

class DatabaseManager : public Singleton<DatabaseManager> {
 public:
  static constexpr const char* PUNCH = "Punch";
  static constexpr const char* BOSS = "Boss";
  static constexpr const char* SUBMAIN = "Submain";
  static constexpr const char* BOSS_BATTLE_PASS = "Boss_Battle_Pass_Xmas";
  static constexpr const char* BATTLE_PASS = "BattlePass_Xmas";
  static constexpr const char* EQUIPMENT = "Equipment";
  static constexpr const char* TRIVIA = "Trivia";
  static constexpr const char* OUTFIT = "Outfit";

  // The customers (economy profiles) whose main tables "<customer>_<variant>" are loaded, in order.
  std::vector<std::string> m_customers{"C1"};
  std::string _economyVariant = "A";

  void LoadConfigsFromResource();
  // Opens the bundle saved at `savedPath`; without one, the same as LoadConfigsFromResource.
  void LoadConfigsFromAssetBundle(const std::string& savedPath);
  // Every table in the fixed order, each from `bundle` when it holds the document (bundle may be null).
  void LoadConfigs(const AssetBundle* bundle);
  static void LoadBattlePassDatabase(const AssetBundle* bundle, bool unused = false);

  static std::string P_BOSS() { return BOSS; }

  // Reads table `name` through `parse`, trying the sources in precedence order: the bundle's
  // document, then (when `fromWritableFolder`) "<writable folder>/<name>.json", then the built-in
  // resource. A source whose text `parse` rejects is logged and the next one is tried, so a broken
  // download never replaces a good built-in table. `parse` empties its table first and leaves it
  // empty when it rejects the text. Returns false when no source gave a readable table.
  using Parser = std::function<bool(const std::string& text)>;
  static bool LoadTable(const std::string& name, const AssetBundle* bundle, const Parser& parse,
                        bool fromWritableFolder = false);
};
