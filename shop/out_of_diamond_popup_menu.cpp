/*
 * Shows one diamond pack and hands the buyer's choice to a callback. Set must come before
 * AcceptClicked, which reports the product and amount stored there.
 */
#include "shop/out_of_diamond_popup_menu.h"

#include "core/game_manager.h"
#include "core/resource_manager.h"

void OutOfDiamondPopupMenu::Set(const std::string& productID, const std::string& iconPack, int amount,
                                const std::string& price, const std::string& promotion,
                                std::function<void(const std::string&, int)> purchase) {
  if (m_iconPack) {
    const GameManager* gm = GameManager::Instance();
    const engine::Sprite* sprite = gm && gm->ResourceManager ? gm->ResourceManager->LoadSprite(iconPack) : nullptr;
    // If the sprite cannot be found, the old one is cleared so that a previous pack's icon does
    // not remain.
    if (sprite)
      m_iconPack->sprite = *sprite;
    else
      m_iconPack->sprite.reset();
  }
  if (m_amount) m_amount->SetText(std::to_string(amount));
  if (m_price) m_price->SetText(price);
  if (m_promotion) m_promotion->SetText(promotion);
  _productId = productID;
  _amount = amount;
  // Handlers are cleared first, so a reused popup does not also call the previous buyer.
  onPurchase.Clear();
  if (purchase) onPurchase.Add(std::move(purchase));
}

void OutOfDiamondPopupMenu::AcceptClicked() {
  onPurchase.Invoke(_productId, _amount);
  MoveOffscreen(nullptr);
}
