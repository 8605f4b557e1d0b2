/*
 * Serves sprites from a map, asking the engine on a miss.
 */
#include "core/resource_manager.h"

#include "engine/engine.h"

const engine::Sprite* ResourceManager::LoadSprite(const std::string& name) {
  if (auto it = _sprites.find(name); it != _sprites.end()) return &it->second;
  auto sprite = engine::Engine::Current().resources().LoadSprite(name);
  if (!sprite) return nullptr;
  // Map nodes stay put on insertion, so earlier pointers hold.
  return &_sprites.emplace(name, std::move(*sprite)).first->second;
}
