/*
 * Puts a picture and a tap action on an icon button; the picture step is static, so other views
 * can use it on an image of their own.
 */
#include "progression/economy_on_screen_item.h"

#include "core/game_manager.h"
#include "core/resource_manager.h"

void EconomyOnScreenItem::SetUprightSprite(engine::Image* image, const std::string& icon) {
  if (!image) return;
  GameManager* game = GameManager::Instance();
  if (const engine::Sprite* sprite = game && game->ResourceManager ? game->ResourceManager->LoadSprite(kIconFolder + icon) : nullptr)
    image->sprite = *sprite;
  // Runs even when no sprite was found: the old picture then stays, upright.
  image->gameObject().transform().SetRotation(engine::Quat::Identity());
}

void EconomyOnScreenItem::Set(const std::string& icon, std::function<void()> call) {
  if (engine::Button* button = m_Button.Get()) button->onClick.Add(std::move(call));
  SetUprightSprite(m_Icon.Get(), icon);
}
