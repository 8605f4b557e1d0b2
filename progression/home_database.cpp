/*
 * Builds one slot for each home node whose object exists in the room, then shows items in it.
 * InitDatabase names the catalogue before the base class reads its rows, and Init fills the slot
 * map that the base class then displays. A choice passes through SelectedDeco, which turns an
 * index into an item name, to SpawnDeco, which shows that object and hides the others listed in
 * the slot.
 */
#include "progression/home_database.h"

#include "engine/engine.h"
#include "engine/log.h"

void HomeDatabase::InitDatabase() {
  _catalogue = kCatalogue;
  _SubmainDatabase::InitDatabase();
}

void HomeDatabase::Init() {
  for (const auto& [id, item] : _database) {
    // A node that already has a slot is skipped, so the first row found for it supplies the slot's
    // id and map.
    if (_roomItem.count(item->Node)) continue;
    engine::GameObject* go = FindInRoom("Room/Item/" + item->Node);
    if (!go) continue;
    auto slot = std::make_shared<ItemSet>();
    slot->id = id;
    slot->node = item->Node;
    slot->map = item->Map;
    slot->go = go;
    slot->goMap = go;
    if (engine::Transform* view = go->transform().Find("CamView")) slot->camView = &view->gameObject();
    slot->animator = go->GetComponent<engine::Animator>();
    slot->currentIndex = GetCurrentDeco(item->Node);
    _roomItem[item->Node] = slot;
  }
  ShowDefaultsAndChoices();
}

void HomeDatabase::SpawnDeco(const ItemSetPtr& itemSet, int, const std::string& name) {
  engine::GameObject* slotObject = itemSet->go.Get();
  if (!slotObject) return;
  engine::GameObject* shown = nullptr;
  if (engine::Transform* child = slotObject->transform().Find(name)) {
    shown = &child->gameObject();
  } else {
    const std::string path = "Prefabs/Room/" + name;
    engine::Resources& resources = engine::Engine::Current().resources();
    if (!resources.HasTemplate(path)) {
      engine::Log::Warning("[Submain] No template '{}'", path);
      // Returning before the slot is touched leaves its previous item on show.
      return;
    }
    shown = resources.Instantiate(path, slotObject);
    // The lookup above goes by child name, so this name is what lets the next showing reuse the
    // object instead of creating another.
    shown->SetName(name);
  }
  itemSet->currentItem = shown;
  // The shown object may be a child the list does not hold yet.
  shown->SetActive(true);
  for (const SpawnItem& entry : itemSet->spawn)
    if (engine::GameObject* listed = entry.SpawnObj.Get(); listed && listed != shown) listed->SetActive(false);
  SafeAdd(itemSet, name, shown);
}

void HomeDatabase::SelectedDeco(const ItemSetPtr& itemSet, int index) {
  if (!itemSet) return;
  if (index == 0) {
    if (itemSet->go) itemSet->go->SetActive(false);
    return;
  }
  if (const auto item = SubmainDatabase::GetItem(itemSet->node, index)) SpawnDeco(itemSet, index, item->Item);
}
