/*
 * Runs the item picker as a small state machine in which each tile is priced, waiting for a
 * purchase, equippable or in use. Set pairs tiles with items by position and derives their first
 * status; a tap goes through OnSelected to UpdateValue, which moves the tapped tile on, tells the
 * listeners and then redraws the looks. Coins are only compared here: the purchase itself is left
 * to the listener. SetListener has to run before a tap can reach anyone, and both it and Set are
 * needed again for another slot.
 */
#include "progression/submain_optional_popup_menu.h"

#include <charconv>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/resource_manager.h"

namespace {

void Show(engine::GameObject* go, bool value) {
  if (go) go->SetActive(value);
}

}  // namespace

int SubmainOptionalPopupMenu::CurrentGem() {
  const GameState* state = GameManager::CurrentState();
  return state ? state->GetCoin() : 0;
}

std::string SubmainOptionalPopupMenu::PriceText(int price) { return price <= 0 ? "Free" : std::to_string(price); }

// The position counts from 0 and the sprite name from 1: node "N" at position 0 gives the folder
// followed by "N_01". The zero is fixed, so position 9 would give "N_010".
std::string SubmainOptionalPopupMenu::OptionSprite(const std::string& node, int position) {
  return std::string(kOptionFolder) + node + "_0" + std::to_string(position + 1);
}

const engine::Sprite* SubmainOptionalPopupMenu::LoadSprite(const std::string& name) const {
  GameManager* game = GameManager::Instance();
  return game && game->ResourceManager ? game->ResourceManager->LoadSprite(name) : nullptr;
}

void SubmainOptionalPopupMenu::SetListener(std::function<void(int)> selected,
                                           std::function<void(engine::GameObject*, int, int)> bought,
                                           std::function<void(int)> changed, std::function<void()> yes,
                                           std::function<void()> no) {
  // Former listeners go first, otherwise a tap would also reach the ones set for an earlier
  // opening.
  Clear();
  onSelected.Add(std::move(selected));
  onBought.Add(std::move(bought));
  onChanged.Add(std::move(changed));
  onYes.Add(std::move(yes));
  onNo.Add(std::move(no));
}

void SubmainOptionalPopupMenu::Clear() {
  onSelected.Clear();
  onBought.Clear();
  onChanged.Clear();
  onYes.Clear();
  onNo.Clear();
}

void SubmainOptionalPopupMenu::Set(const std::string& name, int use, int index,
                                   std::vector<std::shared_ptr<SubmainItemDataSet>> items) {
  _items = std::move(items);
  for (std::size_t i = 0; i < m_options.size(); ++i) {
    OptionalItem& tile = m_options[i];
    const bool shown = i < _items.size() && _items[i]->Unlocked;
    Show(tile.GO.Get(), shown);
    if (!shown) continue;
    const SubmainItemDataSet& item = *_items[i];
    if (tile.Icon)
      if (const engine::Sprite* sprite = LoadSprite(OptionSprite(name, static_cast<int>(i)))) tile.Icon->sprite = *sprite;
    Show(tile.Selected.Get(), static_cast<int>(i) == index - 1);
    if (tile.Name) tile.Name->SetText(item.Name);
    // An unbought item with nonzero Exp stays priced even if it is the one in use; use decides
    // only among owned and default items.
    tile.Status = !item.Purchased && item.Exp != 0 ? Status::Price
                  : static_cast<int>(i) == use      ? Status::Use
                                                    : Status::Equip;
  }
  UpdateValue(nullptr, index);
}

void SubmainOptionalPopupMenu::Set(const std::string& title, const std::vector<std::string>& names) {
  if (m_title) m_title->SetText(title);
  for (std::size_t i = 0; i < m_options.size() && i < names.size(); ++i)
    if (m_options[i].Name) m_options[i].Name->SetText(names[i]);
}

void SubmainOptionalPopupMenu::OnSelected(engine::GameObject* go) {
  if (!go) return;
  if (m_yes) m_yes->SetInteractable(true);
  int index = -1;
  const std::string& text = go->name();
  // Tile objects are named by their zero-based position, so "2" gives 2. A name that doesn't start
  // with a number ends the tap here.
  if (std::from_chars(text.data(), text.data() + text.size(), index).ec != std::errc{}) return;
  if (engine::Transform* mark = go->transform().Find("Selected"))
    for (OptionalItem& tile : m_options) Show(tile.Selected.Get(), tile.Selected.Get() == &mark->gameObject());
  UpdateValue(go, index);
}

void SubmainOptionalPopupMenu::UpdateValue(engine::GameObject* go, int index) {
  const std::size_t count = std::min(m_options.size(), _items.size());
  for (std::size_t i = 0; i < count; ++i) {
    OptionalItem& tile = m_options[i];
    const int price = _items[i]->Price;
    if (static_cast<int>(i) != index) {
      // Only one tile waits for a purchase.
      if (tile.Status == Status::Buy) tile.Status = Status::Price;
      continue;
    }
    switch (tile.Status) {
      // At a price of 50 with 30 coins, the first tap previews the item and applies the
      // uninteractable colour; a second tap finds the tile in Buy and changes nothing. With 50
      // coins or more the second tap puts it in use and fires onBought.
      case Status::Price: {
        tile.Status = Status::Buy;
        onSelected.Invoke(index);
        const auto buy = tile.Items.find(Status::Buy);
        engine::GameObject* look = buy != tile.Items.end() ? buy->second.Item.Get() : nullptr;
        if (engine::Transform* color = look ? look->transform().Find("Color") : nullptr)
          if (auto* image = color->gameObject().GetComponent<engine::Image>())
            image->color = CurrentGem() < price ? m_buyUninteractable : m_buyInteractable;
        break;
      }
      case Status::Buy:
        if (CurrentGem() >= price) {
          SetUse(index);
          onBought.Invoke(go, index, price);
        }
        break;
      case Status::Equip:
        SetUse(index);
        onChanged.Invoke(index);
        break;
      case Status::Use: onChanged.Invoke(index); break;
    }
  }
  // A separate pass, because SetUse may change tiles the first loop has already gone past.
  for (std::size_t i = 0; i < count; ++i) {
    OptionalItem& tile = m_options[i];
    for (auto& [status, look] : tile.Items) {
      Show(look.Item.Get(), status == tile.Status);
      if (status == tile.Status && look.Price) look.Price->SetText(PriceText(_items[i]->Price));
    }
  }
}

// At most one tile is left in use; the former one becomes equippable again. An index matching no
// tile leaves none in use.
void SubmainOptionalPopupMenu::SetUse(int index) {
  for (std::size_t i = 0; i < m_options.size(); ++i) {
    if (static_cast<int>(i) == index)
      m_options[i].Status = Status::Use;
    else if (m_options[i].Status == Status::Use)
      m_options[i].Status = Status::Equip;
  }
}

void SubmainOptionalPopupMenu::ActiveLockScreen(bool isActive) { Show(lockScreenImg.Get(), isActive); }

bool SubmainOptionalPopupMenu::IsItemCurrentlyInUse(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < m_options.size() &&
         m_options[static_cast<std::size_t>(index)].Status == Status::Use;
}

void SubmainOptionalPopupMenu::OnYes() {
  onYes.Invoke();
  PopupMenu::OnBack();
}

void SubmainOptionalPopupMenu::OnNo() {
  onNo.Invoke();
  PopupMenu::OnBack();
}
