/*
 * Fills the game's data tables at start-up. The public entry points differ only in whether they
 * supply a bundle; both end in LoadConfigs, which calls the table classes in a fixed order.
 * LoadTable holds the fallback between sources: it collects the candidate texts first, then offers
 * them one by one to the caller's parser until one is accepted.
 */
#include "core/database_manager.h"

#include <optional>

#include "core/equipment_database.h"
#include "core/main_database.h"
#include "core/minigame_database.h"
#include "core/outfit_database.h"
#include "core/submain_database.h"
#include "core/trivia_database.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "services/asset_bundle_manager.h"

namespace {

// Only a plain file name may name a main table in the writable folder.
bool IsPlainFileName(const std::string& name) {
  // A separator of either style would give the name a folder part: "a/b" is refused, "C1_A"
  // passes.
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

// An empty result means only that this source has no text to offer, whether for want of an engine,
// a plain name, a folder or the file; LoadTable then moves on without logging an error.
std::optional<std::string> ReadWritableTable(const std::string& name) {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine || !IsPlainFileName(name)) return std::nullopt;
  const std::string& folder = engine->application().persistentDataPath;
  if (folder.empty()) return std::nullopt;
  const std::string path = engine::files::Join(folder, name + ".json");
  if (!engine::files::Exists(path)) return std::nullopt;
  return engine::files::ReadFile(path);
}

std::optional<std::string> ReadBuiltInTable(const std::string& name) {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return std::nullopt;
  return engine->resources().LoadText(name);
}

}  // namespace

bool DatabaseManager::LoadTable(const std::string& name, const AssetBundle* bundle, const Parser& parse,
                                bool fromWritableFolder) {
  struct Source {
    const char* label;
    std::optional<std::string> text;
  };
  std::vector<Source> sources;
  // The push order is the precedence order, so moving these lines changes which copy wins.
  if (bundle && bundle->Contains(name)) sources.push_back({"the configuration bundle", bundle->LoadText(name)});
  if (fromWritableFolder) sources.push_back({"the writable folder", ReadWritableTable(name)});
  sources.push_back({"the built-in resources", ReadBuiltInTable(name)});

  // Separates two failures for the log: no source had the table, or some did and every copy was
  // rejected.
  bool found = false;
  for (const Source& source : sources) {
    if (!source.text) continue;
    found = true;
    if (parse(*source.text)) {
      engine::Log::Debug("[DatabaseManager] Table '{}' loaded from {}", name, source.label);
      return true;
    }
    engine::Log::Error("[DatabaseManager] Table '{}' from {} cannot be read; trying the next source", name,
                       source.label);
  }
  if (!found) engine::Log::Error("[DatabaseManager] Table '{}' exists in no source; it stays empty", name);
  else engine::Log::Error("[DatabaseManager] No readable copy of table '{}'; it stays empty", name);
  // When no source had text, the parser has not run yet and the table could still hold earlier
  // rows. Parsing an empty text makes it clear them.
  parse("");
  return false;
}

void DatabaseManager::LoadConfigsFromResource() { LoadConfigs(nullptr); }

void DatabaseManager::LoadConfigsFromAssetBundle(const std::string& savedPath) {
  auto* content = AssetBundleManager::Instance();
  // The shared pointer stays in scope until LoadConfigs returns, which keeps the raw pointer
  // passed below valid.
  std::shared_ptr<AssetBundle> bundle = content ? content->GetConfigsAssetBundle(savedPath) : nullptr;
  if (!bundle) {
    LoadConfigsFromResource();
    return;
  }
  LoadConfigs(bundle.get());
}

void DatabaseManager::LoadConfigs(const AssetBundle* bundle) {
  // The variant is read here, so it and the customer list must be set before loading. The defaults
  // "C1" and "A" name the table "C1_A".
  for (const std::string& customer : m_customers) MainDatabase::LoadVariantDatabase(customer, _economyVariant, bundle);
  MinigameDatabase::LoadPunchDatabase(PUNCH, bundle);
  MinigameDatabase::LoadBossDatabase(BOSS, bundle);
  SubmainDatabase::LoadDatabase(SUBMAIN, bundle);
  LoadBattlePassDatabase(bundle, false);
  EquipmentDatabase::LoadEquipmentDatabase(EQUIPMENT, bundle);
  TriviaDatabase::LoadDatabase(TRIVIA, bundle);
  OutfitDatabase::LoadDatabase(OUTFIT, bundle);
}

// Static, so the two battle pass tables can also be loaded apart from the others.
void DatabaseManager::LoadBattlePassDatabase(const AssetBundle* bundle, bool) {
  MinigameDatabase::LoadBossBattlePassDatabase(BOSS_BATTLE_PASS, bundle);
  MinigameDatabase::LoadBattlePassDatabase(BATTLE_PASS, bundle);
}
