#pragma once
// One catalogue of the dress-up room ("Dress-up", "Make-up" or "Room"): its item rows, the slots
// (nodes) of the loaded room with what each shows, the on-screen icons over the slots, and the
// room's economy (choosing, buying, the room level check). The three catalogues derive from it.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/submain_database.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/renderer.h"

class Submain;
class SubmainOptionalPopupMenu;
class SubmainProperty;

// The catalogues as the icon operations name them.
enum class Room { None = 0, Makeup = 1, Dressup = 2, Home = 3 };

// One shown or prepared item of a slot; no object for items snapped onto the character's bones.
struct SpawnItem {
  std::string Name;
  engine::Ref<engine::GameObject> SpawnObj;
};

// One slot (node) of a catalogue in the loaded room.
struct ItemSet {
  int id = 0;
  std::string map;
  std::string node;
  engine::Ref<engine::GameObject> go;     // the slot object
  engine::Ref<engine::GameObject> goMap;  // where items are placed (home: the slot object)
  engine::Ref<engine::GameObject> camView;
  engine::Ref<engine::GameObject> currentItem;  // home: the object shown
  int currentIndex = -1;                        // -1: nothing chosen
  engine::Ref<engine::Animator> animator;
  // Ordered by when each entry was last added.
  std::vector<SpawnItem> spawn;
};
using ItemSetPtr = std::shared_ptr<ItemSet>;

// A make-up texture set; the last texture is the look of an empty slot.
struct MaterialSet {
  bool isTexture = true;
  std::array<engine::TexturePtr, 4> tex{};
  engine::MaterialPtr defaultMaterial;
};

class _SubmainDatabase : public engine::Component {
 public:
  struct ItemIcon {
    engine::Ref<engine::GameObject> icon;
    engine::Ref<engine::GameObject> group;  // the group icon it sits behind, if any
  };
  struct FocusingData {
    engine::Ref<engine::GameObject> CMCamera;
    engine::Ref<engine::GameObject> IconPoint;
  };
  using EconomyMaterialDictionary = std::map<std::string, MaterialSet, std::less<>>;

  static constexpr const char* kBagNode = "Bag";
  static constexpr const char* kLeftHandLayer = "LetfHand";

  engine::Ref<engine::Animator> SubMainAnim;
  int LeftHandLayerIndex = -1;
  std::string m_iconOnscreenTemplate;
  std::string m_iconGroupOnscreenTemplate;
  engine::Ref<engine::GameObject> m_iconOnscreenContent;
  bool m_groupItemUnlock = false;

  // ---- Economy ----
  // Takes the catalogue's rows once.
  virtual void InitDatabase();
  // Builds the slots of the loaded room, then refreshes the owned and unlocked flags.
  virtual void UpdateDatabase();
  void RefreshFlags();
  int GetCurrentDeco(const std::string& node) const;
  // The picker's events.
  void ItemSelected(int index);
  void ItemChanged(int index);
  void ItemBought(engine::GameObject* go, int index, int price);
  void Changed(int index, bool isFireEventPurchased);
  void Purchased(int index);
  // The room level check; `finish(levelUp)` once the player has confirmed a due level-up, or at
  // once without one.
  void SubmainUpdate(std::function<void(bool)> finish);

  // The rules, on a room record.
  // The saved choice, else the node's first item of experience 0, else -1. A saved choice that
  // names no item of the node (the table changed) counts as unsaved.
  static int CurrentChoice(const SubmainProperty& room, const std::string& node);
  // A level-up is due when the level's experience is full and the next level has a row: the
  // room level stops at the table's last row.
  static bool IsLevelUpDue(const SubmainProperty& room);
  // Applies one due level-up (the excess experience is dropped); false when none was due.
  static bool ApplyLevelUp(SubmainProperty& room);

  // ---- Scene ----
  void Set(engine::GameObject* roomCamera, SubmainOptionalPopupMenu* popup, engine::GameObject* submainTrans,
           Submain* submain);
  virtual void Init() = 0;
  virtual void SpawnDeco(const ItemSetPtr& itemSet, int index, const std::string& name) = 0;
  virtual void SpawnDeco(int index);
  virtual void Cleanup();
  virtual void RejectDeco();
  virtual void AcceptDeco();
  virtual void SyncTheCustomDatabase();
  virtual void CreateChangeItemIcon(const std::string& key) = 0;
  void CreateChangeItemIcon(const std::string& key, Room tab);
  virtual void UpdateChangeItemIcon() = 0;
  void UpdateChangeItemIcon(Room tab);
  virtual void ButtonOnscreenClicked(const std::string& key);
  virtual const MaterialSet* GetMaterialSet(const std::string& key) const;
  void GroupSelected(const std::string& name);
  void DisplayDecoOptionalPopup(bool value, const std::string& name, int index, int use);
  void YesSelected();
  // The no button closes the picker as yes does: the slot, its camera and the room's interface
  // come back, so the way out stays on screen.
  void NoSelected() { YesSelected(); }
  void TransferCamera(const ItemSetPtr& itemSet, bool active);
  // After a cancel or confirm: the slot shows its current item again.
  virtual void RestoreSlot(const ItemSetPtr& itemSet);

  const std::string& Catalogue() const { return _catalogue; }
  const SubmainDatabase::ItemList& Items() const { return _database; }
  const std::map<std::string, ItemSetPtr>& Slots() const { return _roomItem; }
  const std::map<std::string, ItemIcon>& Icons() const { return _itemIconCreated; }
  ItemSetPtr EditedSlot() const { return _currentItem; }
  // The item a slot shows now (snapped onto the character, placed or a texture); empty for none.
  std::string ShownItem(const std::string& node) const;

 protected:
  // Shared by the dress-up and make-up slots: one slot per node met in table order.
  void InitCharacterSlots(bool makeup);
  // Shows every slot's defaults, then its current choice.
  void ShowDefaultsAndChoices();
  // Dress-up's way of showing an item (make-up's fallback): `emptyOnMissing` empties the slot
  // when the template is missing.
  void SpawnTemplateDeco(const ItemSetPtr& itemSet, int index, const std::string& name, bool emptyOnMissing);
  engine::GameObject* SpawnDecoIterator(const ItemSetPtr& itemSet, const std::string& name);
  void ActiveItem(const ItemSetPtr& itemSet, engine::GameObject* go);
  static void SafeAdd(const ItemSetPtr& itemSet, const std::string& name, engine::GameObject* go);
  static int Find(const ItemSetPtr& itemSet, const std::string& name);
  void Snapping(const std::string& node, engine::GameObject* go);
  void DestroySnapping(const std::string& node);
  void DeactiveItem(const ItemSetPtr& itemSet);
  void ActiveHandBagAnim(const ItemSetPtr& itemSet);
  void DeactiveHandBagAnim(const ItemSetPtr& itemSet);
  // The part after the last point ("Face._Tint" -> "_Tint"), all of it without a point.
  static std::string GetMapSplit(const std::string& value);
  // Sets the set's texture on the first renderer of the slot; false when there is nothing to set.
  bool ApplyTexture(const ItemSetPtr& itemSet, int textureIndex);
  // An object of the room scene by name or path.
  engine::GameObject* FindInRoom(const std::string& name) const;
  // The catalogue's unlocked items of one node, in table order.
  std::vector<std::shared_ptr<SubmainItemDataSet>> NodeItems(const std::string& node) const;
  void OpenGroup(const std::string& group);
  void CloseGroups();

  std::string _catalogue;
  SubmainDatabase::ItemList _database;
  bool _databaseTaken = false;
  std::map<std::string, ItemSetPtr> _roomItem;
  std::map<std::string, ItemIcon> _itemIconCreated;
  std::vector<engine::Ref<engine::GameObject>> _groupViewTransform;
  FocusingData _cameraFocusing;
  engine::Ref<SubmainOptionalPopupMenu> _popup;
  engine::Ref<Submain> _submain;
  engine::Ref<engine::GameObject> _submainTrans;
  std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> _transforms;
  ItemSetPtr _currentItem;
  int _currentIndex = 0;
};
