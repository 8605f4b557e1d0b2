#pragma once
// The sprite cache: sprites from the built-in resources by path, each loaded once. A plain class
// held by the game manager; entries are never removed.
#include <map>
#include <string>

#include "engine/resources.h"

class ResourceManager {
 public:
  ResourceManager() = default;

  // The sprite at this resource path, or nullptr. A path that was not found is not remembered
  // and is tried again next time. The pointer stays valid as long as this cache.
  const engine::Sprite* LoadSprite(const std::string& name);

  std::size_t CachedCount() const { return _sprites.size(); }

 private:
  std::map<std::string, engine::Sprite> _sprites;  // exact path text -> sprite
};
