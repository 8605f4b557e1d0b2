/*
 * Fills one shop row from plain values. A widget is written only when its reference is bound, so a
 * layout may leave parts out, and a picture whose sprite cannot be loaded stays as it was.
 */
#include "shop/hard_currency_item.h"

#include "core/currency.h"
#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

const engine::Sprite* Sprite(const std::string& name) {
  GameManager* gm = GameManager::Instance();
  return gm && gm->ResourceManager && !name.empty() ? gm->ResourceManager->LoadSprite(name) : nullptr;
}

}  // namespace

void HardCurrencyItem::Set(const std::string& productID, const std::string& name, const std::string& iconName,
                           const std::string& price, double amount, const std::string& label, std::function<void()> call) {
  // An empty callback adds no listener; the popup passes nullptr and attaches its own handler to
  // the row's button.
  if (call && m_Button) m_Button->onClick.Add(std::move(call));
  if (const engine::Sprite* icon = Sprite(iconName); icon && m_ProductIcon) m_ProductIcon->sprite = *icon;
  if (m_ProductName) m_ProductName->SetText(name);
  if (m_ProductPrice) m_ProductPrice->SetText(price);
  if (m_ProductAmount) m_ProductAmount->SetText(Currency::KiloFormat(amount));
  m_ProductID = productID;
  // The id is stored before this return, so ProductID() is right even for a cell without a label
  // image.
  if (!m_ProductLabel) return;
  // An empty label hides the image; a name that does not load leaves both picture and visibility
  // unchanged.
  if (label.empty()) {
    m_ProductLabel->gameObject().SetActive(false);
  } else if (const engine::Sprite* sprite = Sprite(label)) {
    m_ProductLabel->sprite = *sprite;
    m_ProductLabel->gameObject().SetActive(true);
  }
}
