// The room's slots in the scene: what each slot shows, snapping onto the character's bones,
// texture sets, the hand layer, the on-screen icons, and editing a slot through the picker.
#include <algorithm>
#include <set>

#include "core/canvas_extensions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/resource_manager.h"
#include "core/timer.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "progression/economy_custom_database.h"
#include "progression/economy_on_screen_item.h"
#include "progression/group_economy_on_screen_item.h"
#include "progression/submain.h"
#include "progression/submain_database_base.h"
#include "progression/submain_optional_popup_menu.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"

namespace {

void Activate(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

// A name with a slash is a path: if the root itself bears the first part, the rest is looked up
// below it, otherwise the whole path is tried from the root. With a root named "Archive",
// "Archive/X/CamView" becomes a lookup of "X/CamView". A plain name matches the root or a
// descendant at any depth.
engine::GameObject* FindUnder(engine::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (name.find('/') != std::string::npos) {
    const auto slash = name.find('/');
    if (root->name() == name.substr(0, slash))
      if (engine::Transform* t = root->transform().Find(name.substr(slash + 1))) return &t->gameObject();
    engine::Transform* t = root->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
  }
  if (root->name() == name) return root;
  engine::Transform* t = CanvasExtensions::RecursiveFindChild(&root->transform(), name);
  return t ? &t->gameObject() : nullptr;
}

engine::GameObject* DirectChild(engine::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (const auto& child : parent->children())
    if (child && child->IsAlive() && child->name() == name) return child.get();
  return nullptr;
}

// A world position on the popup hub's canvas, seen through a camera object.
engine::Vec3 WorldToCanvasPosition(engine::GameObject* cameraObject, engine::Vec3 world) {
  MenuManager* hub = MenuManager::Instance();
  engine::Canvas* canvas = hub ? hub->GetMainCanvas() : nullptr;
  engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
  if (!camera) camera = engine::Camera::main();
  if (!canvas || !camera) return {};
  return CanvasExtensions::ViewportToCanvasPosition(*canvas, camera->WorldToViewportPoint(world));
}

}  // namespace

void _SubmainDatabase::Set(engine::GameObject* roomCamera, SubmainOptionalPopupMenu* popup,
                           engine::GameObject* submainTrans, Submain* submain) {
  _cameraFocusing.CMCamera = roomCamera ? FindUnder(roomCamera, _catalogue + "/CMCam") : nullptr;
  _cameraFocusing.IconPoint = roomCamera ? FindUnder(roomCamera, _catalogue + "/IconPoint") : nullptr;
  _popup = popup;
  _submainTrans = submainTrans;
  _submain = submain;
}

engine::GameObject* _SubmainDatabase::FindInRoom(const std::string& name) const {
  if (name.empty()) return nullptr;
  Submain* submain = _submain.Get();
  if (!submain) return nullptr;
  // The camera root holds the icon anchors, named like the slots.
  for (engine::GameObject* root : submain->RoomRoots())
    if (root != submain->RoomCamera())
      if (engine::GameObject* found = FindUnder(root, name)) return found;
  return nullptr;
}

std::vector<std::shared_ptr<SubmainItemDataSet>> _SubmainDatabase::NodeItems(const std::string& node) const {
  std::vector<std::shared_ptr<SubmainItemDataSet>> items;
  for (const auto& [id, item] : _database)
    if (item->Node == node) items.push_back(item);
  return items;
}

// Reads the spawn list from newest to oldest, relying on SafeAdd to put the latest item last. An
// entry counts as shown when its object is active, or is the slot's own object even if inactive.
std::string _SubmainDatabase::ShownItem(const std::string& node) const {
  const auto it = _roomItem.find(node);
  if (it == _roomItem.end() || !it->second) return {};
  const ItemSetPtr& slot = it->second;
  for (auto entry = slot->spawn.rbegin(); entry != slot->spawn.rend(); ++entry) {
    engine::GameObject* go = entry->SpawnObj.Get();
    if (go && (go == slot->go.Get() || go->activeSelf())) return entry->Name;
    // SpawnTemplateDeco lists an item without an object when its parts were snapped or its
    // template is missing. Such an entry ends the search: its name is returned while the node has
    // snapped parts, otherwise the slot reads as empty.
    if (!go) return _transforms.count(node) ? entry->Name : std::string();
  }
  return {};
}

// ---- Building the slots ----

void _SubmainDatabase::InitCharacterSlots(bool makeup) {
  for (const auto& [id, item] : _database) {
    // The first item met for a node makes its slot and lends it id and map; the node's other items
    // share that slot.
    if (_roomItem.count(item->Node)) continue;
    engine::GameObject* go = FindInRoom(item->Node);
    if (!go && makeup) {
      // Makeup may have no object named after its node, so the part of the map before the first
      // dot is tried: "A.B" gives "A". A map without a dot is used whole.
      const std::string before = item->Map.substr(0, item->Map.find('.'));
      if (!before.empty()) go = FindInRoom(before);
    }
    auto slot = std::make_shared<ItemSet>();
    slot->id = id;
    slot->node = item->Node;
    slot->map = item->Map;
    slot->go = go;
    // Whether goMap is set decides how the slot works from here on: with it, items are
    // instantiated under that object and toggled; without it, they are snapped onto bones or
    // handled as textures.
    slot->goMap = item->Map.empty() ? nullptr : FindInRoom(item->Map);
    if (go) {
      slot->camView = FindInRoom("Archive/" + item->Node + "/CamView");
      slot->currentIndex = GetCurrentDeco(item->Node);
    }
    _roomItem[item->Node] = slot;
  }
}

void _SubmainDatabase::ShowDefaultsAndChoices() {
  // Defaults are spawned in a first pass and current choices in a second, so that the choice comes
  // last and ends up on display. Slots with no object or a negative index keep what the first pass
  // gave them.
  for (const auto& [node, slot] : _roomItem) {
    const auto items = SubmainDatabase::GetNodeItems(node);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i]->Exp == 0) SpawnDeco(slot, static_cast<int>(i), items[i]->Item);
  }
  for (const auto& [node, slot] : _roomItem) {
    if (!slot->go || slot->currentIndex < 0) continue;
    // CurrentChoice only answers indices that name an item of the node.
    if (const auto item = SubmainDatabase::GetItem(node, slot->currentIndex)) SpawnDeco(slot, slot->currentIndex, item->Item);
  }
}

// ---- Showing items ----

void _SubmainDatabase::SpawnDeco(int index) {
  if (!_currentItem) return;
  const auto item = SubmainDatabase::GetItem(_currentItem->node, index);
  if (!item) return;
  SpawnDeco(_currentItem, index, item->Item);
}

// Switches on the live entry with this name and switches off the others, even when the name isn't
// found, so after a null result no listed object of the slot is active.
engine::GameObject* _SubmainDatabase::SpawnDecoIterator(const ItemSetPtr& itemSet, const std::string& name) {
  engine::GameObject* result = nullptr;
  for (const SpawnItem& entry : itemSet->spawn) {
    engine::GameObject* go = entry.SpawnObj.Get();
    if (!go) continue;
    if (entry.Name == name) {
      go->SetActive(true);
      result = go;
      ActiveHandBagAnim(itemSet);
    } else {
      go->SetActive(false);
    }
  }
  return result;
}

void _SubmainDatabase::SpawnTemplateDeco(const ItemSetPtr& itemSet, int index, const std::string& name,
                                         bool emptyOnMissing) {
  if (engine::GameObject* listed = SpawnDecoIterator(itemSet, name)) {
    SafeAdd(itemSet, name, listed);
  } else {
    engine::Resources& resources = engine::Engine::Current().resources();
    const std::string path = "Prefabs/SubC1/" + name;
    if (!resources.HasTemplate(path)) {
      engine::Log::Warning("[Submain] No template '{}'", path);
      if (emptyOnMissing) {
        // The slot is emptied and the item still listed, without an object, so that it counts as
        // the newest entry even though nothing could be spawned.
        DeactiveItem(itemSet);
        SafeAdd(itemSet, name, nullptr);
      }
    } else if (!itemSet->goMap) {
      // Snapping has to come first: it moves the matching parts out of the instance onto the
      // bones, and destroying the instance then removes only what stayed behind. The entry holds
      // no object because _transforms tracks the parts.
      engine::GameObject* instance = resources.Instantiate(path);
      Snapping(itemSet->node, instance);
      engine::Destroy(instance);
      SafeAdd(itemSet, name, nullptr);
    } else {
      engine::GameObject* instance = resources.Instantiate(path, itemSet->goMap.Get());
      instance->SetName(name);
      // The instance isn't in the spawn list yet, so this call switches off each listed object and
      // leaves the new one alone.
      ActiveItem(itemSet, instance);
      SafeAdd(itemSet, name, instance);
    }
  }
  // A negative index leaves the bare model as it is; from 0 up an item covers the slot and the
  // bare model is hidden.
  if (index >= 0 && itemSet->go)
    if (engine::GameObject* bare = DirectChild(itemSet->go.Get(), "Model_00")) bare->SetActive(false);
}

void _SubmainDatabase::ActiveItem(const ItemSetPtr& itemSet, engine::GameObject* go) {
  for (const SpawnItem& entry : itemSet->spawn)
    if (engine::GameObject* listed = entry.SpawnObj.Get()) listed->SetActive(listed == go);
  ActiveHandBagAnim(itemSet);
}

// Keeps names unique and the newest entry last: adding A to A, B, C gives B, C, A. ShownItem and
// the closing of the popup depend on this order. The former entry leaves the list, but its object
// isn't destroyed.
void _SubmainDatabase::SafeAdd(const ItemSetPtr& itemSet, const std::string& name, engine::GameObject* go) {
  const int at = Find(itemSet, name);
  if (at >= 0) itemSet->spawn.erase(itemSet->spawn.begin() + at);
  itemSet->spawn.push_back(SpawnItem{name, go});
}

int _SubmainDatabase::Find(const ItemSetPtr& itemSet, const std::string& name) {
  for (std::size_t i = 0; i < itemSet->spawn.size(); ++i)
    if (itemSet->spawn[i].Name == name) return static_cast<int>(i);
  return -1;
}

// Replaces the node's snapped parts with those of go; a null go only removes the old ones. The
// object and all its descendants are recorded, including parts without a matching bone, which stay
// under go.
void _SubmainDatabase::Snapping(const std::string& node, engine::GameObject* go) {
  DestroySnapping(node);
  if (!go) return;
  std::vector<engine::GameObject*> all;
  std::function<void(engine::GameObject*)> collect = [&](engine::GameObject* o) {
    all.push_back(o);
    for (const auto& child : o->children())
      if (child) collect(child.get());
  };
  collect(go);
  auto& record = _transforms[node];
  engine::GameObject* character = _submainTrans.Get();
  // The bones are looked up before anything moves, so a moved part never finds itself.
  std::vector<std::pair<engine::GameObject*, engine::Transform*>> moves;
  for (engine::GameObject* part : all) {
    record.emplace_back(part);
    if (engine::Transform* bone =
            character ? CanvasExtensions::RecursiveFindChild(&character->transform(), part->name(), "Model_") : nullptr)
      moves.emplace_back(part, bone);
  }
  for (auto [part, bone] : moves) {
    part->transform().SetParent(bone, false);
    part->transform().SetLocalPosition({});
    part->transform().SetLocalRotation(engine::Quat::Identity());
  }
}

// Parts that already went with their former parent are skipped by the reference check. Erasing the
// record also makes ShownItem stop naming an item that has no object.
void _SubmainDatabase::DestroySnapping(const std::string& node) {
  const auto it = _transforms.find(node);
  if (it == _transforms.end()) return;
  for (const auto& part : it->second)
    if (part) engine::Destroy(part.Get());
  _transforms.erase(it);
}

// Takes the text after the last dot: "A.B.C" gives "C", and a value without a dot comes back
// whole. ApplyTexture uses the result as the material property.
std::string _SubmainDatabase::GetMapSplit(const std::string& value) {
  const auto dot = value.rfind('.');
  return dot == std::string::npos ? value : value.substr(dot + 1);
}

// True means the slot has a material set, not that a texture was changed: an empty property, an
// index out of range or a missing renderer still returns true. DeactiveItem relies on this to
// choose between textures and snapped parts.
bool _SubmainDatabase::ApplyTexture(const ItemSetPtr& itemSet, int textureIndex) {
  const MaterialSet* set = GetMaterialSet(itemSet->map);
  if (!set) return false;
  const std::string property = GetMapSplit(itemSet->map);
  if (property.empty() || textureIndex < 0 || textureIndex >= static_cast<int>(set->tex.size())) return true;
  engine::GameObject* go = itemSet->go.Get();
  engine::Renderer* renderer = go ? go->GetComponentInChildren<engine::Renderer>(true) : nullptr;
  if (renderer && renderer->sharedMaterial())
    renderer->sharedMaterial()->SetTexture(property, set->tex[static_cast<std::size_t>(textureIndex)]);
  return true;
}

void _SubmainDatabase::DeactiveItem(const ItemSetPtr& itemSet) {
  if (!itemSet->goMap) {
    // The last texture index serves as the empty look, so a set of four textures would use index
    // 3. Snapped parts are destroyed only when the slot has no material set.
    if (!ApplyTexture(itemSet, static_cast<int>(MaterialSet{}.tex.size()) - 1)) DestroySnapping(itemSet->node);
    return;
  }
  for (const SpawnItem& entry : itemSet->spawn) Activate(entry.SpawnObj.Get(), false);
  DeactiveHandBagAnim(itemSet);
}

void _SubmainDatabase::ActiveHandBagAnim(const ItemSetPtr& itemSet) {
  engine::Animator* animator = SubMainAnim.Get();
  // Only the bag node drives the hand layer, and a negative layer index turns this off. The layer
  // goes to full weight here, and DeactiveHandBagAnim puts it back to 0.
  if (!animator || itemSet->node != kBagNode || LeftHandLayerIndex < 0) return;
  if (animator->GetLayerWeight(LeftHandLayerIndex) < 1) animator->SetLayerWeight(LeftHandLayerIndex, 1);
}

void _SubmainDatabase::DeactiveHandBagAnim(const ItemSetPtr& itemSet) {
  engine::Animator* animator = SubMainAnim.Get();
  if (!animator || itemSet->node != kBagNode || LeftHandLayerIndex < 0) return;
  if (animator->GetLayerWeight(LeftHandLayerIndex) > 0) animator->SetLayerWeight(LeftHandLayerIndex, 0);
}

const MaterialSet* _SubmainDatabase::GetMaterialSet(const std::string&) const { return nullptr; }

// ---- Tabs and icons ----

void _SubmainDatabase::GroupSelected(const std::string& name) {
  // Icons are made when the tab is opened, one per node, since CreateChangeItemIcon ignores a key
  // it already has. Selecting another tab only hides this one's camera and icons.
  const bool mine = name == _catalogue;
  if (mine)
    for (const auto& [id, item] : _database)
      if (item->Unlocked) CreateChangeItemIcon(item->Node);
  Activate(_cameraFocusing.CMCamera.Get(), mine);
  Activate(m_iconOnscreenContent.Get(), mine);
}

// Places a node's icon by an anchor directly under IconPoint or, failing that, by an anchor inside
// one of the groups there, in which case the nodes of the group also share a group icon.
void _SubmainDatabase::CreateChangeItemIcon(const std::string& key, Room) {
  engine::GameObject* points = _cameraFocusing.IconPoint.Get();
  engine::GameObject* layer = m_iconOnscreenContent.Get();
  if (_itemIconCreated.count(key) || !points || !layer) return;
  // A node without a slot in the room gets no icon: a tap would have nothing to edit.
  const auto slot = _roomItem.find(key);
  if (slot == _roomItem.end() || !slot->second) return;
  engine::Resources& resources = engine::Engine::Current().resources();
  engine::Vec3 pos{};
  engine::Quat rot = engine::Quat::Identity();
  engine::GameObject* groupIcon = nullptr;
  if (engine::GameObject* anchor = DirectChild(points, key)) {
    pos = WorldToCanvasPosition(_cameraFocusing.CMCamera.Get(), anchor->transform().position());
    rot = anchor->transform().localRotation();
  } else {
    for (const auto& g : points->children()) {
      engine::GameObject* group = g.get();
      engine::GameObject* a = DirectChild(group, key);
      if (!a) continue;
      // While groups are locked the icon stands alone at its anchor as the tab's camera sees it.
      // The loop goes on, so if several groups have this key the last one sets the position.
      if (!m_groupItemUnlock) {
        pos = WorldToCanvasPosition(_cameraFocusing.CMCamera.Get(), a->transform().position());
        continue;
      }
      engine::GameObject* view = DirectChild(group, "GroupView");
      if (!view) continue;
      // Grouped icons are placed for the group's own view, not the tab's camera, because they stay
      // hidden until the group is opened.
      pos = WorldToCanvasPosition(view, a->transform().position());
      rot = a->transform().localRotation();
      // Nodes of one group share an icon, found by the group's name among those created before; it
      // is instantiated only when none is found.
      for (const auto& [k, icon] : _itemIconCreated)
        if (icon.group && icon.group->name() == group->name()) groupIcon = icon.group.Get();
      if (!groupIcon && resources.HasTemplate(m_iconGroupOnscreenTemplate)) {
        groupIcon = resources.Instantiate(m_iconGroupOnscreenTemplate, layer);
        groupIcon->SetName(group->name());
        groupIcon->transform().SetAsFirstSibling();
        if (auto* item = groupIcon->GetComponent<GroupEconomyOnScreenItem>()) {
          // Remembered so that CloseGroups can switch the view off. The callbacks below hold a Ref
          // and test it, so a tap after this component is gone does nothing.
          _groupViewTransform.emplace_back(view);
          engine::Ref<_SubmainDatabase> self(this);
          const std::string groupName = group->name();
          item->Set(
              groupName, [self, groupName] { if (self) self->OpenGroup(groupName); },
              [self] { if (self) self->CloseGroups(); }, view);
          if (engine::GameObject* look = item->GetIconObject()) {
            engine::GameObject* at = DirectChild(group, "GroupIcon");
            const engine::Vec3 p =
                WorldToCanvasPosition(_cameraFocusing.CMCamera.Get(), (at ? at : group)->transform().position());
            engine::RectOf(*look).SetAnchoredPosition({p.x, p.y});
            look->transform().SetLocalRotation(group->transform().localRotation());
          }
        }
      }
      break;
    }
  }
  if (!resources.HasTemplate(m_iconOnscreenTemplate)) return;
  engine::GameObject* icon = resources.Instantiate(m_iconOnscreenTemplate, layer);
  icon->SetName(key);
  engine::RectOf(*icon).SetAnchoredPosition({pos.x, pos.y});
  icon->transform().SetLocalRotation(rot);
  if (auto* item = icon->GetComponent<EconomyOnScreenItem>()) {
    engine::Ref<_SubmainDatabase> self(this);
    item->Set(key, [self, key] { if (self) self->ButtonOnscreenClicked(key); });
  }
  _itemIconCreated[key] = ItemIcon{icon, groupIcon};
  // A grouped icon starts hidden and is revealed by OpenGroup.
  icon->SetActive(groupIcon == nullptr);
}

void _SubmainDatabase::OpenGroup(const std::string& group) {
  // Shows the item icons of the named group only, but marks every group icon as selected.
  for (const auto& [key, icon] : _itemIconCreated) {
    if (icon.group && icon.group->name() == group) Activate(icon.icon.Get(), true);
    if (icon.group)
      if (auto* item = icon.group->GetComponent<GroupEconomyOnScreenItem>()) item->Selected(true);
  }
}

void _SubmainDatabase::CloseGroups() {
  for (const auto& [key, icon] : _itemIconCreated) {
    if (!icon.group) continue;
    Activate(icon.icon.Get(), false);
    if (auto* item = icon.group->GetComponent<GroupEconomyOnScreenItem>()) item->Selected(false);
  }
  for (const auto& view : _groupViewTransform) Activate(view.Get(), false);
}

void _SubmainDatabase::UpdateChangeItemIcon(Room) {
  engine::GameObject* points = _cameraFocusing.IconPoint.Get();
  for (const auto& [key, icon] : _itemIconCreated) {
    if (points && !DirectChild(points, key))
      for (const auto& g : points->children())
        if (DirectChild(g.get(), gameObject().name())) {
          Activate(DirectChild(g.get(), "GroupView"), false);
          break;
        }
    if (icon.group)
      if (auto* item = icon.group->GetComponent<GroupEconomyOnScreenItem>()) item->Selected(false);
    Activate(icon.icon.Get(), icon.group == nullptr);
  }
}

// ---- Editing a slot ----

void _SubmainDatabase::ButtonOnscreenClicked(const std::string& key) {
  const auto it = _roomItem.find(key);
  if (it == _roomItem.end() || !it->second) return;
  // The slot has to be set before the popup opens, since previewing by index and closing both work
  // on _currentItem.
  _currentItem = it->second;
  TransferCamera(_currentItem, true);
  DisplayDecoOptionalPopup(true, key, 0, _currentItem->currentIndex);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->SubmainItemNodeTap(key);
}

void _SubmainDatabase::DisplayDecoOptionalPopup(bool value, const std::string& name, int, int use) {
  if (Submain* submain = _submain.Get()) submain->ItemSelected(value);
  Activate(m_iconOnscreenContent.Get(), !value);
  SubmainOptionalPopupMenu* popup = _popup.Get();
  if (value) {
    if (!popup) return;
    engine::Ref<_SubmainDatabase> self(this);
    popup->SetListener([self](int i) { if (self) self->ItemSelected(i); },
                       [self](engine::GameObject* go, int i, int price) { if (self) self->ItemBought(go, i, price); },
                       [self](int i) { if (self) self->ItemChanged(i); }, [self] { if (self) self->YesSelected(); },
                       [self] { if (self) self->NoSelected(); });
    // Passing -1 selects no tile, so opening the popup refreshes the tiles without firing a
    // listener; use marks the tile of the slot's current item.
    popup->Set(name, use, -1, SubmainDatabase::GetNodeItems(name));
    popup->MoveOnscreen(false);
    return;
  }
  if (ItemSetPtr slot = _currentItem) {
    // Back to the newest owned or default item the slot showed; a preview is dropped.
    const GameState* state = GameManager::CurrentState();
    bool shown = false;
    for (auto entry = slot->spawn.rbegin(); entry != slot->spawn.rend() && !shown; ++entry) {
      const auto item = SubmainDatabase::GetItem(entry->Name);
      // An entry qualifies with Exp 0 or a recorded purchase. If A is a default and B an unbought
      // preview spawned after it, B is passed over and A shown; with no game state only defaults
      // qualify.
      if (!item || !(item->Exp == 0 || (state && state->Submain.IsPurchased(item->ID)))) continue;
      const std::string name = entry->Name;
      SpawnDeco(slot, slot->currentIndex, name);
      shown = true;
    }
    if (!shown) DeactiveItem(slot);
    TransferCamera(slot, false);
  }
  if (popup) popup->MoveOffscreen();
  // Callers that still need the slot after closing copy it first, as AcceptDeco and RejectDeco do.
  _currentItem = nullptr;
}

void _SubmainDatabase::YesSelected() { DisplayDecoOptionalPopup(false, "", 0, 0); }

void _SubmainDatabase::TransferCamera(const ItemSetPtr& itemSet, bool active) {
  if (itemSet) Activate(itemSet->camView.Get(), active);
}

// The slot keeps its old index, which the hook receives. RestoreSlot comes last because closing
// shows the newest owned item: with A and B owned, B spawned later and A in use, closing brings up
// B and A is then put back.
void _SubmainDatabase::RejectDeco() {
  ItemSetPtr slot = _currentItem;
  DisplayDecoOptionalPopup(false, "", 0, 0);
  if (!slot) return;
  if (const EconomyCustomAction* hook = EconomyCustomDatabase::Get(slot->node))
    if (hook->RejectedEvent) hook->RejectedEvent(slot->currentIndex);
  UpdateChangeItemIcon();
  RestoreSlot(slot);
}

void _SubmainDatabase::RestoreSlot(const ItemSetPtr& slot) {
  if (slot->currentIndex < 0) return;
  if (const auto item = SubmainDatabase::GetItem(slot->node, slot->currentIndex)) SpawnDeco(slot, slot->currentIndex, item->Item);
}

void _SubmainDatabase::AcceptDeco() {
  ItemSetPtr slot = _currentItem;
  // The index is stored before closing, because closing, the hook and RestoreSlot all read it from
  // the slot.
  if (slot) slot->currentIndex = _currentIndex;
  DisplayDecoOptionalPopup(false, "", 0, 0);
  if (!slot) return;
  if (const EconomyCustomAction* hook = EconomyCustomDatabase::Get(slot->node))
    if (hook->AcceptedEvent) hook->AcceptedEvent(slot->currentIndex);
  UpdateChangeItemIcon();
  RestoreSlot(slot);
}

void _SubmainDatabase::SyncTheCustomDatabase() {
  for (const auto& [node, slot] : _roomItem) RestoreSlot(slot);
}

// Destroys the icons only; spawned objects and snapped parts are merely forgotten. Nodes of one
// group refer to the same group icon, hence the check before each Destroy.
void _SubmainDatabase::Cleanup() {
  _currentItem = nullptr;
  _roomItem.clear();
  for (auto& [key, icon] : _itemIconCreated) {
    if (icon.icon) engine::Destroy(icon.icon.Get());
    if (icon.group) engine::Destroy(icon.group.Get());
  }
  _itemIconCreated.clear();
  _transforms.clear();
  _groupViewTransform.clear();
}
