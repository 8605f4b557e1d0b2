/*
 * Builds everything the dress-up tests need in memory: first the tables and the player's state,
 * then the asset templates, then the room scene and last the overlay that works on them. The parts
 * find each other by object name, so names in the table, the scene and the templates have to
 * agree. A test changes the state first, calls Open() to show the room, and then acts on a
 * catalogue or taps picker tiles through Tap(). Each closing of the room adds one to `finished`.
 */
#pragma once
// A small dress-up room: a table of three dress-up nodes (one with a default look, one a bag),
// one make-up node on a texture set and one home node; character levels 1 and 3 unlock items;
// the room scene with its slots, the character's bones and the catalogue camera roots; and the
// overlay with its three catalogues, picker and top bar.
#include <gtest/gtest.h>

#include "core/asset_bundle.h"
#include "core/main_database.h"
#include "core/submain_database.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/renderer.h"
#include "engine/ui/canvas.h"
#include "progression/daily_fixture.h"
#include "progression/dressup_database.h"
#include "progression/economy_on_screen_item.h"
#include "progression/home_database.h"
#include "progression/makeup_database.h"
#include "progression/submain.h"
#include "progression/submain_optional_popup_menu.h"
#include "progression/submain_popup_menu.h"

// The constructor does all the building but does not open the room, which leaves each test free to
// change ownership, choices or diamonds before the first Open().
class SubmainFixture : public DailyFixture {
 public:
  // A choice is stored as the zero-based position within a node, not as the item's ID: for Hair, 0
  // is item 1 and 2 is item 3. Items 2 and 3 are both free, but only item 3 also gives no
  // experience, which makes it the default look. Make-up maps name an object and a texture
  // property joined by a dot.
  static constexpr const char* kTable = R"({"level":{"1":{"Exp":20,"DamageBooster":2,"HealthBooster":5},
      "2":{"Exp":30,"DamageBooster":4,"HealthBooster":10}},"item":{
    "1":{"Name":"Hair A","Item":"Hair_A","Map":"","Node":"Hair","Group":"Dress-up","Price":50,"Exp":10},
    "2":{"Name":"Hair B","Item":"Hair_B","Map":"","Node":"Hair","Group":"Dress-up","Price":0,"Exp":10},
    "3":{"Name":"Hair Plain","Item":"Hair_0","Map":"","Node":"Hair","Group":"Dress-up","Price":0,"Exp":0},
    "4":{"Name":"Top A","Item":"Top_A","Map":"","Node":"Top","Group":"Dress-up","Price":40,"Exp":25},
    "5":{"Name":"Bag A","Item":"Bag_A","Map":"Hand","Node":"Bag","Group":"Dress-up","Price":10,"Exp":5},
    "6":{"Name":"Lips A","Item":"Lips_A","Map":"Face._Lips","Node":"Lips","Group":"Make-up","Price":10,"Exp":5},
    "7":{"Name":"Lips B","Item":"Lips_B","Map":"Face._Lips","Node":"Lips","Group":"Make-up","Price":10,"Exp":5},
    "8":{"Name":"Sofa A","Item":"Sofa_A","Map":"Sofa","Node":"Sofa","Group":"Room","Price":30,"Exp":10},
    "9":{"Name":"Sofa B","Item":"Sofa_B","Map":"Sofa","Node":"Sofa","Group":"Room","Price":30,"Exp":10},
    "10":{"Name":"Hidden","Item":"Hidden","Map":"","Node":"Top","Group":"Dress-up","Price":5,"Exp":5}}})";

  SubmainFixture() {
    AssetBundle bundle;
    bundle.SetText("Submain", kTable);
    SubmainDatabase::LoadDatabase("Submain", &bundle);
    // Level 1 names items 1 to 9. Item 10 is left out on purpose, so that one item stays locked.
    MainDatabase::LoadDatabase("C1", R"({"info":{"ID":1},"level":{
      "1":{"Minigame":"","Damage":"1;2","Submain":"1:2:3:4:5:6:7:8:9"},"3":{"Minigame":"","Damage":"1;2"}}})");
    state.Progress = 3;
    // Enough for any one item in the table and for several of the cheaper ones, so a test about
    // being short of diamonds has to lower it.
    state.Users.front().Gem = 100;
    // The name is captured by copy, because the template is built when an item is shown, long
    // after this loop has moved on.
    for (const char* name : {"Hair_A", "Hair_B", "Hair_0", "Top_A"})
      engine.resources().RegisterTemplate(std::string("Prefabs/SubC1/") + name, [name](engine::GameObject& root) {
        // The part named like a bone moves onto the character.
        engine::GameObject::Create(std::string(name) + "_Mesh", engine::GameObject::Create("Head", &root));
      });
    // Only the root object of these two matters to the tests, so the templates add nothing to it.
    // Sofa A needs no template, as it already stands in the scene.
    engine.resources().RegisterTemplate("Prefabs/SubC1/Bag_A", [](engine::GameObject&) {});
    engine.resources().RegisterTemplate("Prefabs/Room/Sofa_B", [](engine::GameObject&) {});
    engine.resources().RegisterTemplate(kIcon, [](engine::GameObject& root) {
      auto* item = root.AddComponent<EconomyOnScreenItem>();
      item->m_Button = root.AddComponent<engine::Button>();
    });
    BuildRoom();
    BuildOverlay();
  }
  ~SubmainFixture() override { SubmainDatabase::LoadDatabase("Submain", nullptr); }

  static constexpr const char* kIcon = "Prefabs/Test/Icon";

  // Slots, bones and camera points are plain named objects here. Renaming one breaks the lookups
  // that connect it to the table.
  void BuildRoom() {
    using engine::GameObject;
    GameObject* room = GameObject::Create("Room");
    GameObject* avatar = GameObject::Create("Avatar", GameObject::Create("Character_Sub", room));
    auto* animator = avatar->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // The layer name has to keep this exact spelling, since it is looked up by text. It starts at
    // weight 0, so a raised weight can only come from the bag.
    controller->AddLayer("LetfHand", 0);
    animator->SetController(controller);
    character = avatar;
    // The bone sits below another one, so attaching an item's parts has to search deeper than the
    // avatar's direct children.
    head = GameObject::Create("Head", GameObject::Create("Spine", avatar));
    GameObject* hair = GameObject::Create("Hair", room);
    // The look without any item. It has to disappear as soon as the slot shows one.
    bare = GameObject::Create("Model_00", hair);
    GameObject::Create("Top", room);
    GameObject::Create("Bag", room);
    GameObject::Create("Hand", room);
    GameObject* face = GameObject::Create("Face", room);
    auto* renderer = face->AddComponent<engine::MeshRenderer>();
    renderer->sharedMaterials.push_back(engine::Material::Create("Skin"));
    // Kept so that the tests can read which lip texture the make-up has put on the face.
    faceMaterial = renderer->sharedMaterial();
    GameObject::Create("CamView", GameObject::Create("Hair", GameObject::Create("Archive", room)));
    GameObject* sofa = GameObject::Create("Sofa", GameObject::Create("Item", room));
    // Sofa A is in the scene but hidden, while Sofa B is not there at all. Together they cover
    // both ways to show an item: switching an object on and making one from a template.
    GameObject::Create("Sofa_A", sofa)->SetActive(false);
    GameObject::Create("CamView", sofa)->SetActive(false);
    roomCamera = GameObject::Create("RoomCamera");
    for (const char* catalogue : {"Dress-up", "Make-up", "Room"}) {
      GameObject* root = GameObject::Create(catalogue, roomCamera);
      GameObject::Create("CMCam", root)->AddComponent<engine::Camera>();
      GameObject* points = GameObject::Create("IconPoint", root);
      // Every catalogue gets points for all five nodes, also for those of the others. It therefore
      // has to pick its own nodes, and the icon count in the tests shows whether it does.
      for (const char* node : {"Hair", "Top", "Bag", "Lips", "Sofa"}) GameObject::Create(node, points);
    }
  }

  void BuildOverlay() {
    using engine::GameObject;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Created inactive and switched on at the very end, so nothing under it is active while its
    // fields are still being filled.
    overlay = GameObject::Create("Submain", canvas, false);
    auto* bar = GameObject::Create("TopBar", overlay)->AddComponent<SubmainPopupMenu>();
    bar->m_level = GameObject::Create("Level", &bar->gameObject())->AddComponent<engine::Text>();
    bar->coinSpendTxt = GameObject::Create("Spent", &bar->gameObject())->AddComponent<engine::Text>();
    // The picker starts closed. Clicking a catalogue icon is what opens it.
    picker = GameObject::Create("Picker", overlay, false)->AddComponent<SubmainOptionalPopupMenu>();
    BuildTiles(*picker, 4);
    room = overlay->AddComponent<Submain>();
    room->m_popup = picker;
    GameObject* tabs = GameObject::Create("Tabs", overlay);
    room->m_displayGroups.emplace_back(tabs);
    // Wires one catalogue of whichever type is passed in. The object is renamed to the catalogue's
    // name, which must equal the Group text in the table and is also the name used to select the
    // tab.
    auto tab = [&](auto* database, const char* name) {
      GameObject* go = &database->gameObject();
      go->SetName(name);
      GameObject::Create("Selected", go);
      database->m_iconOnscreenTemplate = kIcon;
      database->m_iconOnscreenContent = GameObject::Create(std::string("Icons") + name, overlay);
      room->m_groups.emplace_back(go);
      return database;
    };
    dressup = tab(GameObject::Create("tab", tabs)->AddComponent<DressupDatabase>(), "Dress-up");
    makeup = tab(GameObject::Create("tab", tabs)->AddComponent<MakeupDatabase>(), "Make-up");
    home = tab(GameObject::Create("tab", tabs)->AddComponent<HomeDatabase>(), "Room");
    // Four textures for two lip items: positions 0 and 1 belong to the items, and the last one is
    // what an emptied slot falls back to.
    for (int i = 0; i < 4; ++i) lips.tex[static_cast<std::size_t>(i)] = std::make_shared<engine::Texture>(engine::Texture{"lips" + std::to_string(i)});
    // The key is the object part of the map text, the piece before the dot.
    makeup->economyMaterial = {{"Face", lips}};
    overlay->SetActive(true);
  }

  // Static, so a test can fill a picker of its own without building the whole room.
  static void BuildTiles(SubmainOptionalPopupMenu& popup, int count) {
    using engine::GameObject;
    using S = SubmainOptionalPopupMenu::Status;
    for (int i = 0; i < count; ++i) {
      SubmainOptionalPopupMenu::OptionalItem tile;
      // The object's name is the tile's index, starting at zero.
      tile.GO = GameObject::Create(std::to_string(i), &popup.gameObject());
      tile.Selected = GameObject::Create("Selected", tile.GO.Get());
      tile.Name = GameObject::Create("Name", tile.GO.Get())->AddComponent<engine::Text>();
      // Each status has its own look object and price text. Only the Buy look has a colour image,
      // which is tinted when the diamonds do not reach.
      for (S s : {S::Equip, S::Price, S::Buy, S::Use}) {
        GameObject* look = GameObject::Create("State" + std::to_string(static_cast<int>(s)), tile.GO.Get());
        if (s == S::Buy) GameObject::Create("Color", look)->AddComponent<engine::Image>();
        tile.Items[s] = {look, GameObject::Create("Price", look)->AddComponent<engine::Text>()};
      }
      popup.m_options.push_back(tile);
    }
  }

  void Open() {
    // The handler ignores both flags it receives and only counts. Opening twice must therefore
    // raise the count once for each closing.
    room->Show(roomCamera, character, [this](bool, bool) { ++finished; });
  }
  // Taps a tile of the open picker.
  void Tap(int tile) { picker->OnSelected(picker->m_options[static_cast<std::size_t>(tile)].GO.Get()); }

  MaterialSet lips;
  engine::GameObject* roomCamera = nullptr;
  engine::GameObject* character = nullptr;
  engine::GameObject* head = nullptr;
  engine::GameObject* bare = nullptr;
  engine::GameObject* overlay = nullptr;
  engine::MaterialPtr faceMaterial;
  Submain* room = nullptr;
  SubmainOptionalPopupMenu* picker = nullptr;
  DressupDatabase* dressup = nullptr;
  MakeupDatabase* makeup = nullptr;
  HomeDatabase* home = nullptr;
  // Number of close handler calls since the fixture was built.
  int finished = 0;
};
