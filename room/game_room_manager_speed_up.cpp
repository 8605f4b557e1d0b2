// The speed-up effects of a tap or the auto-tap: created once on the character, then only shown
// and hidden. Their lists are the character's, which drops them when a new room is mapped.
#include "engine/engine.h"
#include "room/character_manager.h"
#include "room/game_room_manager.h"

namespace {

engine::GameObject* Place(const std::string& templatePath, engine::Transform* node) {
  if (!node || templatePath.empty()) return nullptr;
  return engine::Engine::Current().resources().Instantiate(templatePath, &node->gameObject());
}

// With the init flag set, the answer is no, whatever the map holds. With it clear, effects are
// wanted when the map has no entry or its first reference is dead; an entry with an empty list
// counts as done.
bool NeedsSpeedUpFx(const CharacterManager& character) {
  if (character._isInitSpeedUpVFX) return false;
  const auto it = character._FXs.find(GameRoomManager::kSpeedUpFx);
  return it == character._FXs.end() || (!it->second.empty() && !it->second.front());
}

void CreateSpeedUpFx(CharacterManager& character, const std::string& spine, const std::string& trail) {
  character._fxsSpeedUp.clear();
  // Both weapon hands take the same trail template. A missing node or an empty path is skipped, so
  // the list ends up with zero to three effects.
  for (auto [path, node] : {std::pair{&spine, &character.m_CharacterSpine},
                            std::pair{&trail, &character.m_CharacterWeaponL},
                            std::pair{&trail, &character.m_CharacterWeaponR}})
    if (engine::GameObject* fx = Place(*path, character.GetCharacterNodeTrans(*node)))
      character._fxsSpeedUp.emplace_back(fx);
  character._FXs[GameRoomManager::kSpeedUpFx] = character._fxsSpeedUp;
  // Set even when nothing was placed, so a missing template or node is not tried again on each
  // call.
  character._isInitSpeedUpVFX = true;
}

}  // namespace

void GameRoomManager::PlaySpeedUpVFX() {
  CharacterManager* character = CharacterManager::Instance();
  if (!character) return;
  if (NeedsSpeedUpFx(*character)) CreateSpeedUpFx(*character, m_FXSpeedUp, m_FXTrailSpeedUp);
  // With no effects the playing flag stays false, so IsPlayingSpeedUpVFX does not report an effect
  // that nobody sees.
  if (character->_isPlayingSpeedupVFX || character->_fxsSpeedUp.empty()) return;
  for (auto& fx : character->_fxsSpeedUp)
    if (fx) fx->SetActive(true);
  character->_isPlayingSpeedupVFX = true;
}

void GameRoomManager::HideSpeedUpVFX() {
  CharacterManager* character = CharacterManager::Instance();
  if (!character || !character->_isPlayingSpeedupVFX) return;
  // The objects are switched off, not destroyed, so the next PlaySpeedUpVFX can show the same
  // ones.
  for (auto& fx : character->_fxsSpeedUp)
    if (fx) fx->SetActive(false);
  character->_isPlayingSpeedupVFX = false;
}

bool GameRoomManager::IsPlayingSpeedUpVFX() const {
  const CharacterManager* character = CharacterManager::Instance();
  return character && character->_isPlayingSpeedupVFX;
}
