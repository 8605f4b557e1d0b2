#pragma once
// The option picker of one dress-up slot: a fixed row of tiles, one per item of the slot's node,
// each in one state (to equip, priced, ready to buy, in use). A first tap on a priced tile
// previews it, a second buys it when the diamonds cover the price; a tap on an owned tile
// chooses it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/submain_database.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class SubmainOptionalPopupMenu : public PopupMenu {
 public:
  static constexpr const char* kOptionFolder = "Sprites/Submain/_Options/C1/";

  enum class Status { Equip = 0, Price = 1, Buy = 2, Use = 3 };
  struct ItemStatus {
    engine::Ref<engine::GameObject> Item;
    engine::Ref<engine::Text> Price;
  };
  struct OptionalItem {
    engine::Ref<engine::GameObject> GO;  // named by its index
    engine::Ref<engine::GameObject> Selected;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Name;
    SubmainOptionalPopupMenu::Status Status = SubmainOptionalPopupMenu::Status::Price;
    std::map<SubmainOptionalPopupMenu::Status, ItemStatus> Items;
  };

  engine::Event<int> onSelected;
  engine::Event<engine::GameObject*, int, int> onBought;
  engine::Event<int> onChanged;
  engine::Event<> onYes;
  engine::Event<> onNo;
  engine::Ref<engine::Button> m_yes;
  engine::Ref<engine::Button> m_no;
  engine::Ref<engine::Text> m_title;
  std::vector<OptionalItem> m_options;
  engine::Color m_buyInteractable = engine::Color::White();
  engine::Color m_buyUninteractable{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Ref<engine::GameObject> lockScreenImg;

  void SetListener(std::function<void(int)> selected, std::function<void(engine::GameObject*, int, int)> bought,
                   std::function<void(int)> changed, std::function<void()> yes, std::function<void()> no);
  // Fills the tiles for one node: use = the index in use or -1, index = the tile to mark.
  void Set(const std::string& name, int use, int index, std::vector<std::shared_ptr<SubmainItemDataSet>> items);
  void Set(const std::string& title, const std::vector<std::string>& names);
  void OnSelected(engine::GameObject* go);
  void UpdateValue(engine::GameObject* go, int index);
  void SetUse(int index);
  void ActiveLockScreen(bool isActive);
  bool IsItemCurrentlyInUse(int index) const;
  const engine::Sprite* LoadSprite(const std::string& name) const;
  void OnYes();
  void OnNo();
  void Clear() override;

  // "Free" for a price of 0 or less.
  static std::string PriceText(int price);
  // "Sprites/Submain/_Options/C1/<node>_0<position + 1>".
  static std::string OptionSprite(const std::string& node, int position);
  Status TileStatus(int index) const { return m_options.at(static_cast<std::size_t>(index)).Status; }
  // The price of the tile's item; 0 past the items.
  int TilePrice(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < _items.size() && _items[static_cast<std::size_t>(index)]
               ? _items[static_cast<std::size_t>(index)]->Price
               : 0;
  }

 private:
  static int CurrentGem();
  std::vector<std::shared_ptr<SubmainItemDataSet>> _items;
};
