/*
 * Assembles the training room in code from game objects and components. BuildTrainingRoom
 * registers scene builders and prefab templates first, then makes sure a canvas, event system and
 * main camera exist, and finally creates the managers, the main screen and the popup container.
 * The helpers build one part at a time and store its labels, buttons and images in the fields of
 * the component that drives it, so behaviour lives in those components and not here. Parts that
 * depend on game state mostly start hidden and wait for their component to show them.
 */
#include "room/training_room_builder.h"

#include "engine/animation.h"
#include "engine/camera.h"

#include <string>
#include <tuple>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "room/cat_hud.h"
#include "room/character_scene_builder.h"
#include "room/economy_item.h"
#include "room/game_offline_earning_manager.h"
#include "room/custom_access_shop.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "room/map_item.h"
#include "room/power_database.h"
#include "room/weight_database.h"
#include "ui/input_handler.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/offline_earning_popup.h"
#include "ui/popup_menu.h"

namespace {

using engine::GameObject;

// Room scenes as far as the training room reads them; the maps' own content comes with them.
constexpr int kRoomScenes = 10;

// Returns the new component and not its object; callers that need the object go through
// gameObject(). The component type has to be named in the call, since it cannot be deduced from
// the arguments.
template <typename T>
T* Add(const char* name, GameObject* parent) {
  return GameObject::Create(name, parent)->AddComponent<T>();
}

// Called without a text, it sets an empty one, which suits labels whose value is filled in later.
// The string is taken by value so that it can be moved into the component.
engine::Text* Label(const char* name, GameObject* parent, std::string text = {}) {
  auto* label = Add<engine::Text>(name, parent);
  label->SetText(std::move(text));
  return label;
}

// One builder serves the scenes C1 to C10, so they start from the same objects. The two empty
// objects at the end carry nothing but their names here.
void BuildRoomScene(engine::Scene&) {
  // This local lives until the function returns, so the objects below are created while the scope
  // is open.
  engine::BuildScope build;
  GameObject* training = GameObject::Create("Training");
  // The character, its forms, cutscenes and cameras, and the pet (room/character_scene_builder).
  character_scene::BuildTrainingCharacter(*training);
  character_scene::BuildPetHandler(nullptr);
  GameObject::Create("Punch");
  GameObject::Create("Boss");
}

// Fills the root that the template system passes in: the popup component goes on the root itself,
// message and button become its children.
void BuildAlertMaxGameLevel(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto* popup = root.AddComponent<PopupMenu>();
  Label("Message", &root, "You reached the highest level!");
  auto* close = Add<engine::Button>("Close", &root);
  // The click handler outlives this function, so it takes the Ref by value and tests it before the
  // call. Closing goes through the popup's own OnBack instead of hiding the object directly.
  engine::Ref<PopupMenu> ref(popup);
  close->onClick.Add([ref] {
    if (ref) ref->OnBack();
  });
}

// A node of the top bar's map strip; the kind tells a plain level from a gate or a transformation.
void BuildMapItem(GameObject& root) {
  auto* item = root.AddComponent<MapItem>();
  // Both marks start hidden, so a fresh item shows neither until other code turns one on.
  item->activeObj = GameObject::Create("Active", &root);
  item->activeObj->SetActive(false);
  item->readyObj = GameObject::Create("Ready", &root);
  item->readyObj->SetActive(false);
  item->txtLevel = Label("Level", &root);
  item->imgAvatar = Add<engine::Image>("Avatar", &root);
}

// The keys must equal the paths that BuildTopBar gives HeadMenu, for example "Prefabs/MapItem/"
// plus "Boss". The four kinds share one builder, so they differ by key and not by content.
void RegisterRoomTemplates(engine::Engine& engine) {
  for (const char* kind : {"Plain", "Punch", "Boss", "Transformation"})
    engine.resources().RegisterTemplate(std::string("Prefabs/MapItem/") + kind, BuildMapItem);
  // The speed-up effects have no state of their own: only their objects are shown and hidden.
  engine.resources().RegisterTemplate("Prefabs/Effects/SpeedUp", [](GameObject&) {});
  engine.resources().RegisterTemplate("Prefabs/Effects/TrailSpeedUp", [](GameObject&) {});
}

// Creates the bar with its progress, money, coin, profile, multiplier, balance and map strip
// groups, and points the fields of HeadMenu at them. A new widget needs both steps: the object in
// the tree and the assignment to its field.
HeadMenu* BuildTopBar(GameObject* screen) {
  GameObject* bar = GameObject::Create("TopBar", screen);
  auto* head = bar->AddComponent<HeadMenu>();
  GameObject* progress = GameObject::Create("UserProgress", bar);
  head->m_userProgress = progress;
  head->m_userProgressSlider = Add<engine::Slider>("ProgressBar", progress);
  head->_userProgressPercent = Label("ProgressPercent", progress, "0%");
  auto* levelUp = Add<engine::Button>("BtnLevelUp", progress);
  Label("Label", &levelUp->gameObject(), "LEVEL UP");
  // Hidden at the start; the click handler is attached anyway, so showing the button is enough to
  // make it work.
  levelUp->gameObject().SetActive(false);
  engine::Ref<HeadMenu> headRef(head);
  levelUp->onClick.Add([headRef] {
    if (headRef) headRef->LevelUp();
  });
  head->_btnLevelUp = levelUp;
  GameObject* money = GameObject::Create("Money", bar);
  head->_moneyValue = Label("MoneyValue", money);
  // The money text pulses when money lands on it.
  auto* pulse = head->_moneyValue->gameObject().AddComponent<engine::Animation>();
  // Without this the pulse could run as soon as the label appears, before any money has arrived.
  pulse->playAutomatically = false;
  pulse->SetClip(engine::AnimationClip::Create("MoneyPulse", 0.3f));
  head->_moneySecondValue = Label("MoneySecondValue", money);
  GameObject* coin = GameObject::Create("Coin", bar);
  head->_coinValue = Label("CoinValue", coin);
  // The plus buttons beside the money and the diamonds open the shop.
  auto* access = bar->AddComponent<CustomAccessShop>();
  // One shop component on the bar serves both plus buttons; the handler chosen decides whether the
  // money or the coin side is asked for.
  engine::Ref<CustomAccessShop> accessRef(access);
  Add<engine::Button>("BtnMoneyShop", money)->onClick.Add([accessRef] {
    if (accessRef) accessRef->ShopClickedMoney();
  });
  Add<engine::Button>("BtnCoinShop", coin)->onClick.Add([accessRef] {
    if (accessRef) accessRef->ShopClickedCoin();
  });
  GameObject* profile = GameObject::Create("CharMain", bar);
  head->_charMainLevel = Label("Level", profile);
  // The button sits on the profile object itself, not on a child. The hub is looked up at each
  // click, so it need not exist while the bar is built, and a click without a hub does nothing.
  profile->AddComponent<engine::Button>()->onClick.Add([] {
    if (MenuManager* hub = MenuManager::Instance()) hub->DisplayCharProfilePopup();
  });
  GameObject* multiplier = GameObject::Create("Multiplier", bar);
  head->_multiplierIconContainer = multiplier;
  head->_multiplierIconTxt = Label("Value", multiplier);
  multiplier->SetActive(false);
  GameObject* balance = GameObject::Create("BalanceBar", bar);
  head->m_balanceBar = balance;
  head->m_pivot = GameObject::Create("Pivot", balance);
  head->m_powerAlert = GameObject::Create("PowerAlert", balance);
  head->m_weightAlert = GameObject::Create("WeightAlert", balance);
  // The alerts are hidden separately from the bar around them, so showing the balance bar alone
  // does not bring up a warning.
  head->m_powerAlert->SetActive(false);
  head->m_weightAlert->SetActive(false);
  balance->SetActive(false);
  GameObject* strip = GameObject::Create("MapStrip", bar);
  head->_content = GameObject::Create("Content", strip);
  head->imgBar = Add<engine::Image>("Bar", strip);
  // Plain is the default path and has no entry in the map below; the three special kinds are
  // listed there by name.
  head->_mapItemDefault = "Prefabs/MapItem/Plain";
  head->_mapItem = {{"Punch", "Prefabs/MapItem/Punch"},
                    {"Boss", "Prefabs/MapItem/Boss"},
                    {"Transformation", "Prefabs/MapItem/Transformation"}};
  // The two lists have five entries each and match by index: a fill value is the position divided
  // by 400, so position 200 goes with 200 / 400 = 0.5. Change them together.
  head->lsPositionMapItems = {0, 100, 200, 300, 400};
  head->lsFillRangeMapItems = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  head->debugTargetTxt = Label("DebugTarget", bar);
  head->debugTargetTxt->gameObject().SetActive(false);
  return head;
}

// Builds one upgrade row with its view (EconomyItem) and its data source (TGenerator) on the same
// object. TGenerator must be a component that can be assigned to the row's _economyDatabase. The
// generator is returned, not the row, because the caller lists it with the room manager.
template <typename TGenerator>
TGenerator* BuildUpgradeRow(const char* id, GameObject* panel) {
  GameObject* rowObject = GameObject::Create(id, panel);
  auto* row = rowObject->AddComponent<EconomyItem>();
  auto* generator = rowObject->AddComponent<TGenerator>();
  row->_economyDatabase = generator;
  row->m_Level = Label("Level", rowObject);
  row->m_Exp = Add<engine::Slider>("Exp", rowObject);
  row->m_ExpFillImg = Add<engine::Image>("Fill", &row->m_Exp->gameObject());
  row->m_TaskCost = Label("Cost", rowObject);
  row->taskCostMax = GameObject::Create("CostMax", rowObject);
  Label("Text", row->taskCostMax.Get(), "MAX");
  // The row starts with its cost label visible and the MAX mark hidden.
  row->taskCostMax->SetActive(false);
  // The status buttons are named after the row's status values.
  auto* upgrade = Add<engine::Button>("None", rowObject);
  // The image shares the button's object, so the row can change the button's look by swapping this
  // sprite.
  row->m_upgrade = upgrade->gameObject().AddComponent<engine::Image>();
  row->m_upgrade->sprite = engine::Sprite{row->m_UpgradeInteractable};  // the row's first look
  row->itemBtn = upgrade;
  // A press held on the upgrade button is the row's hold (the hold-to-upgrade and its tutorial).
  engine::Ref<EconomyItem> held(row);
  upgrade->onPointerDown.Add([held] {
    if (held) held->OnPointerDown();
  });
  upgrade->onPointerUp.Add([held] {
    if (held) held->OnPointerUp();
  });
  // The order of this list counts: index 0 is the "None" button, index 1 the "Complete" button,
  // which starts hidden.
  row->m_TaskStatus.push_back(upgrade);
  auto* complete = Add<engine::Button>("Complete", rowObject);
  complete->gameObject().SetActive(false);
  row->m_TaskStatus.push_back(complete);
  // Arrow, normal and offer looks are children of the upgrade button and belong to it, while the
  // coin objects further down hang on the row. The normal look starts visible and the offer
  // hidden.
  row->upgradeableIconArrow = GameObject::Create("Arrow", &upgrade->gameObject());
  row->normalAdsObj = GameObject::Create("Normal", &upgrade->gameObject());
  row->offerAdsObj = GameObject::Create("OfferAds", &upgrade->gameObject());
  row->offerAdsRWTxt = Label("Text", row->offerAdsObj.Get());
  row->offerAdsObj->SetActive(false);
  row->coinIcon = GameObject::Create("CoinIcon", rowObject);
  row->coinIcon->SetActive(false);
  row->coinJumpEffect = GameObject::Create("CoinJump", rowObject);
  row->coinJumpEffect->SetActive(false);
  return generator;
}

}  // namespace

// Neither the canvas nor its hub is created here: canvas must not be null, and the hub has to be
// under it already to receive the popup container and the hint.
void BuildTrainingRoom(engine::Scene&, GameObject* managers, GameObject* canvas) {
  engine::Engine& engine = engine::Engine::Current();
  // Both ends are included, so maps 1 to 10 give the names "C1" to "C10". Registering comes before
  // any object is built, so a component that asks for a template while starting up can find it.
  for (int map = 1; map <= kRoomScenes; ++map) engine.scenes().RegisterBuilder("C" + std::to_string(map), BuildRoomScene);
  OfflineEarningPopup::RegisterTemplate(engine);
  character_scene::RegisterCharacterTemplates(engine);
  character_scene::BuildGameSceneObjects(managers);
  engine.resources().RegisterTemplate("Prefabs/Popup/alertMaxGameLevel", BuildAlertMaxGameLevel);
  RegisterRoomTemplates(engine);

  // A canvas that already has the component keeps it as it is.
  if (!canvas->GetComponent<engine::Canvas>()) {
    canvas->AddComponent<engine::Canvas>();
    engine::RectOf(*canvas);
  }
  // Both tests guard against a second event system: an object of that name may exist while none is
  // current yet.
  if (!engine::EventSystem::current() && !GameObject::Find("EventSystem"))
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // The room's main camera: the flying icons start where it sees the character.
  if (!engine::Camera::main()) {
    // Reached only without a main camera; one that already exists is left alone and gets no
    // CameraBrain from here.
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    // It follows the room's live virtual camera and blends on each switch.
    camera->AddComponent<engine::CameraBrain>();
  }

  auto* room = Add<GameRoomManager>("GameRoomManager", managers);
  // The room's music by state; the transformation's jingle plays once.
  for (const auto& [exercise, clip, loop] : {std::tuple{Exercise::Training, "Music/Training", true},
                                             std::tuple{Exercise::Punch, "Music/Punch", true},
                                             std::tuple{Exercise::Boss, "Music/Boss", true},
                                             std::tuple{Exercise::Battle, "Music/Battle", true},
                                             std::tuple{Exercise::Transform, "Music/Transform", false}})
    room->m_BGM[exercise] = SoundData(engine::AudioClip::Create(clip, 60), 1, true, loop);
  // The last argument is the loop flag, as in the music table above, so the victory sound plays
  // once.
  room->victorySFX = SoundData(engine::AudioClip::Create("Sound/Victory", 2), 1, false, false);
  Add<GameOfflineEarningManager>("GameOfflineEarningManager", managers);

  GameObject* screenObject = GameObject::Create("MainScreen", canvas);
  engine::RectOf(*screenObject).Stretch();
  screenObject->AddComponent<MainMenu>();
  // The tap zone covers the room below every other control of the screen.
  auto* zone = Add<InputHandler>("TapZone", screenObject);
  // The zone is created before the top bar and the panel, and this order keeps it beneath them.
  // Moved further down, it could take presses meant for the buttons.
  engine::RectOf(zone->gameObject()).Stretch();
  room->m_InputHandler = zone;

  BuildTopBar(screenObject);

  GameObject* panel = GameObject::Create("EconomyPanel", screenObject);
  // Power lands at index 0 and Weight at index 1; code that reads the list by position depends on
  // this order.
  room->economyDatabases.push_back(BuildUpgradeRow<PowerDatabase>("Power", panel));
  room->economyDatabases.push_back(BuildUpgradeRow<WeightDatabase>("Weight", panel));

  auto* hint = Label("UpgradeHint", screenObject);
  // Hidden here and handed to the hub at the end of the function, which then has the reference
  // needed to show it.
  hint->gameObject().SetActive(false);

  auto* cat = Add<CatHUD>("CatHUD", screenObject);
  auto* icon = Add<engine::Button>("OfflineEarningIcon", &cat->gameObject());
  Label("Label", &icon->gameObject(), "Offline earnings");
  // The icon is a child of the cat's object but starts hidden on its own, so it stays out of sight
  // even while the cat is shown.
  icon->gameObject().SetActive(false);
  engine::Ref<CatHUD> catRef(cat);
  icon->onClick.Add([catRef] {
    if (catRef) catRef->OnOfflineEarningIconClicked();
  });
  cat->offlineEarningIcon = icon;

  // Created after MainScreen, so it follows the screen in the canvas's order of children.
  GameObject* popups = GameObject::Create("Popups", canvas);
  engine::RectOf(*popups).Stretch();
  if (MenuManager* hub = canvas->GetComponentInChildren<MenuManager>(true)) {
    hub->popupTransform = popups;
    hub->upgradeHintText = hint;
  }
}
