/*
 * Fills one map node with its level number and portrait and switches its ready effect. The boss
 * and punch loaders look up a database row and pass its avatar name to LoadAvatar, which sets the
 * sprite.
 */
#include "room/map_item.h"

#include <string>

#include "core/game_manager.h"
#include "core/minigame_database.h"
#include "core/resource_manager.h"

void MapItem::SetLevel(int level) {
  const std::string text = std::to_string(level);
  if (txtLevel) txtLevel->SetText(text);
  if (txtCurrentLevel) txtCurrentLevel->SetText(text);
}

void MapItem::SetDefaultLevel() {
  if (txtLevel) txtLevel->SetText(DEFAULT_LEVEL_TXT);
  // Both texts get the same placeholder, as both get the same number in SetLevel.
  if (txtCurrentLevel) txtCurrentLevel->SetText(DEFAULT_LEVEL_TXT);
}

void MapItem::LoadAvatar(const std::string& avatar) {
  // When the name is empty or the sprite is not found, the image keeps the portrait it had.
  if (!imgAvatar || avatar.empty()) return;
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->ResourceManager) return;
  if (const engine::Sprite* sprite = gm->ResourceManager->LoadSprite("Sprites/Avatars/" + avatar))
    imgAvatar->sprite = *sprite;
}

void MapItem::LoadSpriteBoss(int id) {
  if (const auto row = MinigameDatabase::GetBoss(id)) LoadAvatar(row->Avatar);
}

void MapItem::LoadSpritePunch(int id) {
  if (const auto row = MinigameDatabase::GetPunch(id)) LoadAvatar(row->Avatar);
}

void MapItem::ActiveReadyEffect(bool on) {
  if (readyObj) readyObj->SetActive(on);
}
