#pragma once
// The fighter's outfits (body looks): 0 is the default look, 1 to 8 the body types.
#include <memory>
#include <string>
#include <vector>

#include "core/asset_bundle.h"

class OutfitSet {
 public:
  int ID = 0;
  std::string Name;  // the remote outfit list and the worn outfit refer to outfits by name
  std::string Thumbnail;
  std::string Description;
};

class OutfitDatabase {
 public:
  static void LoadDatabase(const std::string& name, const AssetBundle* bundle);
  static std::vector<std::shared_ptr<OutfitSet>> GetAllOutfitData() { return outfitCollection; }
  static std::shared_ptr<OutfitSet> GetOutfitItem(int id);

 private:
  static bool Parse(const std::string& text);
  static inline std::vector<std::shared_ptr<OutfitSet>> outfitCollection;  // document order
};
