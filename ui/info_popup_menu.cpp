/*
 * Fills the popup's bound texts and icon, and starts the closing move from Update when auto-hide
 * is on.
 */
#include "ui/info_popup_menu.h"

#include "core/game_manager.h"
#include "core/resource_manager.h"

void InfoPopupMenu::Set(const std::string& title, const std::string& desc, const std::string& icon) {
  if (m_Title) m_Title->SetText(title);
  if (m_Description) m_Description->SetText(desc);
  // Without an icon name, or when the sprite can't be loaded, the image keeps its current sprite.
  if (icon.empty() || !m_Icon) return;
  GameManager* game = GameManager::Instance();
  if (const engine::Sprite* sprite = game && game->ResourceManager ? game->ResourceManager->LoadSprite(icon) : nullptr)
    m_Icon->sprite = *sprite;
}

void InfoPopupMenu::Update() {
  PopupMenu::Update();
  if (m_AutoHide && _timeRemaining <= 0 && gameObject().activeInHierarchy()) MoveOffscreen(nullptr);
}
