/*
 * Builds the dress-up room in two halves that meet when it opens. RegisterScene supplies the
 * additive 3D scene, made from the item table, and the step that runs after its load; BuildOverlay
 * makes the hidden canvas part with tabs, picker and top bar. OpenRoom then finds both halves and
 * hands the scene's camera root and avatar to Submain. The halves are joined by object names and
 * paths, so a name changed in a builder has to change in its lookups too.
 */
#include "progression/submain_scene_builder.h"

#include <set>
#include <string>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/submain_database.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/ui.h"
#include "fights/game_mini_manager.h"
#include "progression/builder_binding.h"
#include "progression/dressup_database.h"
#include "progression/economy_on_screen_item.h"
#include "progression/group_economy_on_screen_item.h"
#include "progression/home_database.h"
#include "progression/makeup_database.h"
#include "progression/submain.h"
#include "progression/submain_entry_icon.h"
#include "progression/submain_levelup_popup.h"
#include "progression/submain_optional_popup_menu.h"
#include "progression/submain_popup_menu.h"
#include "progression/tutorial_purchased_item_handler.h"
#include "room/exercise.h"
#include "room/game_room_manager.h"
#include "ui/game_pooling_manager.h"
#include "ui/menu_manager.h"

namespace submain_scene {

namespace {

using engine::GameObject;

GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
  return GameObject::Create(name, parent, active);
}
engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text = "") {
  auto* t = Child(parent, name)->AddComponent<engine::Text>();
  t->SetText(text);
  return t;
}
// An empty action gives a button without a listener, for callers that attach one themselves.
engine::Button* Press(GameObject* go, std::function<void()> action) {
  auto* b = go->AddComponent<engine::Button>();
  if (action) b->onClick.Add(std::move(action));
  return b;
}
using builder_binding::Call;

// The bone of the room character a node's template snaps onto.
std::string BoneOf(const std::string& node) {
  // The names returned here must match the bones made in BuildRoomScene. Nodes not listed fall to
  // "Spine", so a new node gets a bone even before it is added here.
  if (node == "Hair" || node == "Face" || node == "Eyes" || node == "Lips") return "Head";
  if (node == "Top") return "Spine2";
  if (node == "Gloves" || node == "Bag") return "LeftHand";
  if (node == "Shoes") return "LeftFoot";
  return "Spine";
}

// One template per item of the table: dress-up and make-up items carry a part named like their
// bone; home items after the first of their node are made under the slot.
void RegisterItemTemplates(engine::Resources& resources) {
  std::set<std::string> homeNodes;
  for (const auto& item : SubmainDatabase::Items()) {
    if (item->Item.empty()) continue;
    if (item->Group == HomeDatabase::kCatalogue) {
      // insert reports true for the first item of a node, which is skipped. With two items of one
      // node in the table, the second gets a template and the first does not.
      if (homeNodes.insert(item->Node).second) continue;  // the scene holds the node's first look
      const std::string path = "Prefabs/Room/" + item->Item;
      if (!resources.HasTemplate(path)) resources.RegisterTemplate(path, [](GameObject& root) { Child(&root, "Mesh"); });
      continue;
    }
    const std::string path = "Prefabs/SubC1/" + item->Item;
    // Items may share a model name, and the overlay of an earlier build may have left templates
    // behind; a path that is already known is kept as it is.
    if (resources.HasTemplate(path)) continue;
    const std::string bone = BoneOf(item->Node);
    const std::string mesh = item->Item;
    // The lambda holds its own copies of bone and mesh because it runs when the template is
    // instantiated, long after this loop. A "Shoes" item becomes root, then "LeftFoot", then the
    // part named by its Item.
    resources.RegisterTemplate(path, [bone, mesh](GameObject& root) { Child(Child(&root, bone), mesh); });
  }
}

// Lays out the room from the item table. The room's own objects come first, since the loop below
// hangs slots, archive cameras and home objects under them.
void BuildRoomScene(engine::Scene&) {
  engine::BuildScope build;
  RegisterItemTemplates(engine::Engine::Current().resources());
  GameObject* room = GameObject::Create("Room");
  GameObject* avatar = Child(Child(room, "Character_Sub"), "Avatar");
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Idle");
  // The layer needs the name the databases use for the left hand, hence the shared constant.
  controller->AddLayer(_SubmainDatabase::kLeftHandLayer, 0);
  avatar->AddComponent<engine::Animator>()->SetController(controller);
  GameObject* spine = Child(Child(avatar, "Hips"), "Spine");
  Child(Child(spine, "Spine2"), "Head");
  Child(spine, "LeftHand");
  Child(Child(avatar, "Hips"), "LeftFoot");
  GameObject* slots = Child(room, "Slots");
  GameObject* archive = Child(room, "Archive");
  GameObject* home = Child(room, "Item");
  GameObject* roomCamera = GameObject::Create("RoomCamera");
  std::set<std::string> nodes;
  for (const auto& item : SubmainDatabase::Items()) {
    // The first row of a node decides its group, slot and map object; later rows of that node add
    // nothing to the scene.
    if (!nodes.insert(item->Node).second) continue;
    // A group's object is made when its first node turns up and found again by name for the next
    // ones, so nodes of one group share a camera and an icon root.
    GameObject* catalogue = roomCamera->transform().Find(item->Group) ? &roomCamera->transform().Find(item->Group)->gameObject()
                                                                       : Child(roomCamera, item->Group);
    if (!catalogue->transform().Find("CMCam")) {
      // The camera starts inactive, as do the slot views below. Those have priority 30 against 20
      // here, so a close-up ranks above its catalogue's view.
      GameObject* camera = Child(catalogue, "CMCam", false);
      camera->AddComponent<engine::VirtualCamera>()->priority = 20;
      camera->AddComponent<engine::Camera>();
      Child(catalogue, "IconPoint");
    }
    GameObject* anchor = Child(&catalogue->transform().Find("IconPoint")->gameObject(), item->Node);
    // The set already holds this node, so anchors start at x = 1: the first node sits at 1, the
    // second at 2, across all groups. This keeps icons from landing on one another.
    anchor->transform().SetPosition({static_cast<float>(nodes.size()), 1, 5});
    if (item->Group == HomeDatabase::kCatalogue) {
      GameObject* slot = Child(home, item->Node);
      Child(slot, "CamView", false)->AddComponent<engine::VirtualCamera>()->priority = 30;
      // This is the node's first look, present in the scene but hidden; RegisterItemTemplates
      // leaves it out for that reason.
      Child(slot, item->Item, false);
    } else {
      Child(Child(slots, item->Node), "Model_00");
      Child(Child(archive, item->Node), "CamView", false)->AddComponent<engine::VirtualCamera>()->priority = 30;
      // Several nodes can name the same map object, so one that already exists is not made again.
      // Names that are empty or contain a dot make no object.
      if (!item->Map.empty() && item->Map.find('.') == std::string::npos && !room->transform().Find(item->Map))
        Child(room, item->Map);
    }
  }
}

// The post-load set-up of "Room_00": the room opened over the loaded scene.
void OpenRoom(const GameMiniManager::SceneLoad& load) {
  Submain* submain = load.minigame2D ? load.minigame2D->GetComponent<Submain>() : nullptr;
  // Without a Submain on the loaded overlay nothing is changed: exercise, banner and main camera
  // stay as they were.
  if (!submain) return;
  if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateExercise(Exercise::Submain);
  const GameState* state = GameManager::CurrentState();
  // The banner is hidden as long as the room's tutorial is unfinished.
  if (state && !state->IsTutorialFinished(NewTutorialName::SubmainTutorial))
    if (GameAdsManager* ads = GameAdsManager::Instance()) ads->HideBanner();
  // The room scene has its own cameras; the host switches the main one back on when it closes.
  if (GameManager* game = GameManager::Instance()) game->SetCamera(false);
  GameObject* roomRoot = load.FindRoot("Room");
  // The path repeats the names given in BuildRoomScene. If the root or the avatar is not found,
  // Show receives null in its place.
  engine::Transform* avatar = roomRoot ? roomRoot->transform().Find("Character_Sub/Avatar") : nullptr;
  // The close callback ignores its two flags and looks the host up at the time of closing, so it
  // holds no pointer that could go stale.
  submain->Show(load.FindRoot("RoomCamera"), avatar ? &avatar->gameObject() : nullptr, [](bool, bool) {
    if (GameMiniManager* host = GameMiniManager::Instance()) host->HideSubmain();
  });
}

// Registers the two on-screen icon templates and the level-up popup. The builders store pointers
// to the parts they create in the component's fields, so each instance refers to its own children.
void RegisterTemplates(engine::Engine& engine) {
  auto& resources = engine.resources();
  resources.RegisterTemplate(kIconTemplate, [](GameObject& root) {
    engine::RectOf(root);
    auto* item = root.AddComponent<EconomyOnScreenItem>();
    item->m_Button = root.AddComponent<engine::Button>();
    item->m_Icon = Child(&root, "Icon")->AddComponent<engine::Image>();
  });
  // A group icon has two looks, each with its own button: the deselected one, shown at first,
  // opens the group, and the hidden selected one carries the way back.
  resources.RegisterTemplate(kGroupIconTemplate, [](GameObject& root) {
    engine::RectOf(root);
    auto* item = root.AddComponent<GroupEconomyOnScreenItem>();
    item->m_Selected = Child(&root, "GroupSelected", false);
    Press(Child(item->m_Selected.Get(), "GroupBack"), Call(item, &GroupEconomyOnScreenItem::Back));
    item->m_Deselected = Child(&root, "GroupDeselected");
    engine::RectOf(*item->m_Deselected);
    Press(item->m_Deselected.Get(), Call(item, &GroupEconomyOnScreenItem::Clicked));
    item->m_Icon = Child(item->m_Deselected.Get(), "Icon")->AddComponent<engine::Image>();
  });
  resources.RegisterTemplate("Prefabs/Popup/SubMainLevelUp", [](GameObject& root) {
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<SubmainLevelupPopup>();
    Label(&root, "SubmainLevelUpTitle", "Room level up!");
    popup->m_Info = Label(&root, "SubmainHealthNow");
    popup->m_Value = Label(&root, "SubmainHealthNext");
    Press(Child(&root, "SubmainLevelUpOK"), Call<ConfirmPopupMenu>(popup, &ConfirmPopupMenu::OnOK));
    Press(Child(&root, "SubmainLevelUpClose"), Call<ConfirmPopupMenu>(popup, &ConfirmPopupMenu::OnBack));
  });
}

// Builds the picker with its fixed row of kTiles tiles and hands it to the room. It starts hidden.
void BuildPicker(GameObject* overlay, Submain* room) {
  GameObject* go = Child(overlay, "SubmainOptionalPopup", false);
  engine::RectOf(*go);
  auto* picker = go->AddComponent<SubmainOptionalPopupMenu>();
  picker->m_title = Label(go, "PickerTitle");
  GameObject* tiles = Child(go, "Tiles");
  using S = SubmainOptionalPopupMenu::Status;
  for (int i = 0; i < kTiles; ++i) {
    SubmainOptionalPopupMenu::OptionalItem tile;
    // The object's name is its index as plain digits, "0" to "9". TutorialPurchasedItemHandler
    // parses it back, so adding a prefix here would make it see no tile.
    GameObject* t = Child(tiles, std::to_string(i));
    engine::RectOf(*t);
    tile.GO = t;
    // The tap listener keeps refs and tests them when it runs, so a tap does nothing once the
    // picker or tile is gone.
    engine::Ref<SubmainOptionalPopupMenu> ref(picker);
    engine::Ref<GameObject> self(t);
    Press(t, [ref, self] {
      if (ref && self) ref->OnSelected(self.Get());
    });
    t->AddComponent<TutorialPurchasedItemHandler>()->purchaseMenu = picker;
    tile.Selected = Child(t, "Selected", false);
    tile.Icon = Child(t, "Icon")->AddComponent<engine::Image>();
    tile.Name = Label(t, "ItemName");
    // All four looks are made up front and hidden, keyed by status, so a status change has to show
    // one and hide the others. The Buy look alone gets a "Color" image.
    for (auto [status, name] : {std::pair{S::Equip, "Equip"}, std::pair{S::Price, "Price"}, std::pair{S::Buy, "Buy"},
                                std::pair{S::Use, "InUse"}}) {
      GameObject* look = Child(t, name, false);
      if (status == S::Buy) Child(look, "Color")->AddComponent<engine::Image>();
      tile.Items[status] = {look, Label(look, std::string(name) + "Price")};
    }
    // Tiles are added in loop order, so m_options[3] is the tile named "3". The picker and the
    // tutorial handler rely on this match.
    picker->m_options.push_back(tile);
  }
  picker->m_yes = Press(Child(go, "SubmainYes"), Call(picker, &SubmainOptionalPopupMenu::OnYes));
  picker->m_no = Press(Child(go, "SubmainNo"), Call(picker, &SubmainOptionalPopupMenu::OnNo));
  // Created after the tiles and buttons so that it lies over them and its blocker catches their
  // taps while it is shown.
  GameObject* lock = Child(go, "SubmainLock", false);
  engine::RectOf(*lock).Stretch();
  lock->AddComponent<engine::Image>();
  lock->AddComponent<engine::InputBlocker>();
  picker->lockScreenImg = lock;
  room->m_popup = picker;
}

void BuildTopBar(GameObject* overlay) {
  GameObject* go = Child(overlay, "SubmainTopBar");
  engine::RectOf(*go);
  auto* bar = go->AddComponent<SubmainPopupMenu>();
  bar->m_coin = Label(go, "SubmainDiamonds");
  bar->m_level = Label(go, "SubmainLevel");
  bar->m_exp = Child(go, "SubmainExp")->AddComponent<engine::Image>();
  // UpdateValue shows experience through the fill amount, which has an effect on a filled image.
  bar->m_exp->type = engine::Image::Type::Filled;
  bar->coinSpendTxt = Label(go, "SubmainSpent");
  bar->bottomMenu = &engine::RectOf(*Child(go, "BottomMenu"));
  bar->buyMenu = &engine::RectOf(*Child(go, "BuyMenu"));
  // The base method is bound, but OnBack is virtual, so the bar's own override runs.
  Press(Child(go, "SubmainBack"), Call<PopupMenu>(bar, &PopupMenu::OnBack));
  Press(Child(go, "SubmainLeaderBoard"), Call(bar, &SubmainPopupMenu::OnClickLeaderBoard));
}

}  // namespace

// The builder creates the scene's objects and OpenRoom runs after the load, when both the scene
// roots and the overlay can be found.
void RegisterScene(engine::Engine& engine) {
  engine.scenes().RegisterBuilder(GameMiniManager::kSubmainScene, BuildRoomScene);
  GameMiniManager::RegisterPostLoadSetUp(MiniGamesItemType::Submain, OpenRoom);
}

// Builds the canvas half of the room. Templates are registered first, and the top bar comes before
// the display groups because those look it up by name.
void BuildOverlay(GameObject& canvas) {
  engine::Engine& engine = engine::Engine::Current();
  RegisterTemplates(engine);
  MenuManager* hub = canvas.GetComponentInChildren<MenuManager>(true);
  GameObject* overlay = Child(&canvas, "Submain", false);
  engine::RectOf(*overlay).Stretch();
  // The room covers the main screen: its buttons take no touch while the room is open.
  overlay->AddComponent<engine::InputBlocker>();
  // Taking the index of "Popups" puts the overlay just before it among the siblings, so popups
  // such as the level-up one still appear over the room.
  if (engine::Transform* popups = canvas.transform().Find("Popups"))
    overlay->transform().SetSiblingIndex(popups->GetSiblingIndex());
  BuildTopBar(overlay);
  auto* room = overlay->AddComponent<Submain>();
  GameObject* tabs = Child(overlay, "Tabs");
  room->m_displayGroups.emplace_back(tabs);
  room->m_displayGroups.emplace_back(&overlay->transform().Find("SubmainTopBar")->gameObject());
  // Finishes one catalogue tab: names the object after its catalogue, adds the tap, and gives the
  // database its templates and icon layer. The outer lambda captures by reference because it runs
  // inside this function; the listener, which outlives it, copies refs.
  auto tab = [&](_SubmainDatabase* database, const char* name) {
    GameObject* go = &database->gameObject();
    go->SetName(name);
    Child(go, "Selected", false);
    engine::Ref<Submain> ref(room);
    engine::Ref<GameObject> self(go);
    Press(go, [ref, self] {
      if (ref && self) ref->OnGroupSelected(self.Get());
    });
    database->m_iconOnscreenTemplate = kIconTemplate;
    database->m_iconGroupOnscreenTemplate = kGroupIconTemplate;
    // The icon layer hangs on the overlay and not on the tab, so it can stretch over the whole
    // screen and be shown separately.
    GameObject* icons = Child(overlay, std::string(name) + "Icons", false);
    engine::RectOf(*icons).Stretch();
    database->m_iconOnscreenContent = icons;
    room->m_groups.emplace_back(go);
  };
  // The calls fix the order in m_groups: dress-up at 0, make-up at 1, home at 2. The objects are
  // all called "tab" until the lambda renames them.
  tab(Child(tabs, "tab")->AddComponent<DressupDatabase>(), DressupDatabase::kCatalogue);
  tab(Child(tabs, "tab")->AddComponent<MakeupDatabase>(), MakeupDatabase::kCatalogue);
  tab(Child(tabs, "tab")->AddComponent<HomeDatabase>(), HomeDatabase::kCatalogue);
  BuildPicker(overlay, room);
  if (hub) hub->m_minigames[Exercise::Submain] = overlay;
  // A purchase's experience icon flies to the bar in 1 s while the picker's lock screen is on.
  engine.resources().RegisterTemplate(kExpIconTemplate, [](GameObject& root) {
    engine::RectOf(root);
    root.AddComponent<engine::Image>();
  });
  if (GamePoolingManager* pooling = canvas.GetComponentInChildren<GamePoolingManager>(true))
    pooling->m_createSubmainExp = {kExpIconTemplate, 2};

  // The home screen's entry, shown from the level the room opens at.
  if (engine::Transform* screen = canvas.transform().Find("MainScreen")) {
    GameObject* holder = Child(&screen->gameObject(), "SubmainEntry");
    GameObject* entry = Child(holder, "BtnSubmain", false);
    engine::RectOf(*entry);
    Label(entry, "BtnSubmainLabel", "Home");
    Press(entry, [] {
      if (GameRoomManager* room = GameRoomManager::Instance()) room->SubmainMiniagmeClicked();
    });
    // The component sits on the active holder and not on the hidden button, so it can still run
    // and show the button when the level is reached.
    holder->AddComponent<SubmainEntryIcon>()->button = entry;
  }
}

}  // namespace submain_scene
