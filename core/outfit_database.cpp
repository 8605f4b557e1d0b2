/*
 * Fills one static list of outfits from a JSON table and finds them by id. LoadDatabase passes
 * Parse to the table loader, and Parse turns each row whose key is an integer into an OutfitSet.
 * All callers share these objects, so a change made through one pointer shows everywhere.
 */
#include "core/outfit_database.h"

#include "core/database_manager.h"
#include "core/table_reader.h"
#include "engine/log.h"

void OutfitDatabase::LoadDatabase(const std::string& name, const AssetBundle* bundle) {
  DatabaseManager::LoadTable(name, bundle, &OutfitDatabase::Parse);
}

bool OutfitDatabase::Parse(const std::string& text) {
  return TableReader::ReadRows("Outfit", text, outfitCollection, [](const std::string& key, const TableReader::Json& row) {
    const auto id = TableReader::IntegerName(key);
    if (!id) return;  // members that are no id are not outfits
    // The search sees rows already added, including those from earlier in this same pass.
    if (GetOutfitItem(*id)) {
      engine::Log::Warning("[OutfitDatabase] Outfit {} is defined twice; the first is kept", *id);
      return;
    }
    auto outfit = std::make_shared<OutfitSet>();
    outfit->ID = *id;
    outfit->Name = TableReader::TextOr(row, "name");
    outfit->Thumbnail = TableReader::TextOr(row, "thumbnail");
    outfit->Description = TableReader::TextOr(row, "description");
    outfitCollection.push_back(std::move(outfit));
  });
}

// Scans the list from the front and gives nullptr for an unknown id.
std::shared_ptr<OutfitSet> OutfitDatabase::GetOutfitItem(int id) {
  for (const auto& outfit : outfitCollection) {
    if (outfit->ID == id) return outfit;
  }
  return nullptr;
}
