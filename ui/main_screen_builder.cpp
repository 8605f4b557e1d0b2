/*
 * Builds the main screen's object tree in code and hands its parts to the components that run it.
 * Popup templates are registered first, then the screen is found or created and given its offers,
 * content area, tab bar, banner strip and buttons. If the canvas holds a menu hub, the hub next
 * gets its layers, the lists of what each mode hides, the rewarded popups, the effect anchors, the
 * lock screen and the fight panels. EconomyPanel and TopBar are looked up by name, so they must
 * exist beforehand to be wired. Click handlers look up their target or test a reference when
 * pressed, because they outlive the building code.
 */
#include "ui/main_screen_builder.h"

#include "fights/fight_scene_builder.h"

#include <array>
#include <string>
#include <tuple>

#include "engine/engine.h"
#include "ads/teaser_helper.h"
#include "engine/ui/ui.h"
#include "fights/check_free_ads_ui.h"
#include "fights/minigames_builder.h"
#include "fights/leader_board_popup_menu.h"
#include "fights/vs_popup.h"
#include "fights/win_vs_popup_menu.h"
#include "room/character_manager.h"
#include "ui/notification_button.h"
#include "shop/shop_popup_templates.h"
#include "ui/game_pooling_manager.h"
#include "ui/main_menu.h"
#include "ui/main_screen_daily_builder.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "ui/new_league_popup_menu.h"
#include "shop/offer_popup_templates.h"
#include "ui/char_profile_popup.h"
#include "ui/combo_icon_behavior.h"
#include "ui/edit_name_popup_menu.h"
#include "ui/feedback_popup_menu.h"
#include "ui/rating_popup_menu.h"
#include "ui/select_flag_popup_menu.h"
#include "ui/setting_menu.h"
#include "ui/survey_popup_menu.h"
#include "ui/shell_popup_templates.h"
#include "ui/sound_handler.h"
#include "ui/top_and_footer_view.h"
#include "ui/under_top_and_footer_view.h"

namespace {

using engine::GameObject;

// Parts that show a state, such as a lock or a countdown, are created with active false and stay
// hidden until their owner turns them on.
GameObject* Child(GameObject* parent, const char* name, bool active = true) {
  return GameObject::Create(name, parent, active);
}

// Gives null when the name is not found. Several callers rely on that to skip an optional part of
// the screen.
GameObject* FindChild(GameObject* parent, const char* name) {
  engine::Transform* t = parent->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// Creates a tab in its unselected, unlocked look: the normal icon is active, while the selected,
// grey, lock, dot and hint parts start hidden. The handler gets all of these as references and
// switches between them later.
MenuTabBtnUiHandler* BuildTabButton(GameObject* footer, const char* name, const char* label, MenuTabRoute route) {
  GameObject* go = GameObject::Create(name, footer);
  engine::RectOf(*go);
  auto* button = go->AddComponent<engine::Button>();
  auto* tab = go->AddComponent<MenuTabBtnUiHandler>();
  // MainMenu::GetTabMenuBtn finds a tab by this value, so two tabs with the same route would leave
  // the second one unreachable through that lookup.
  tab->targetRoute = route;
  go->AddComponent<engine::Text>()->SetText(label);
  tab->selectedBg = Child(go, "SelectedBg", false);
  tab->iconNormal = Child(go, "IconNormal");
  tab->iconGrayScale = Child(go, "IconGray", false);
  tab->iconSelected = Child(go, "IconSelected", false);
  tab->nameOnSelected = Child(go, "NameSelected", false);
  tab->nameOnSelected->AddComponent<engine::Text>()->SetText(label);
  tab->lockIcon = Child(go, "Lock", false);
  tab->notiDot = Child(go, "NotiDot", false);
  tab->notiDot_Selected = Child(go, "NotiDotSelected", false);
  tab->unlockHint = Child(go, "UnlockHint", false);
  tab->unlockHintText = Child(tab->unlockHint.Get(), "Text")->AddComponent<engine::Text>();
  // The click handler may be called when the tab component is already gone, so it holds a
  // reference it can test instead of the raw pointer.
  engine::Ref<MenuTabBtnUiHandler> ref(tab);
  button->onClick.Add([ref] {
    if (ref) ref->OnBtnSelected();
  });
  AddClickSound(*go);
  return tab;
}

// These keys are used twice, to register the templates and to set up the pools. Sharing the
// constants keeps the two from drifting apart, which would leave a pool asking for an unregistered
// template.
constexpr const char* kMoneyIcon = "Prefabs/Effects/MoneyIcon";
constexpr const char* kMoneyHit = "Prefabs/Effects/MoneyHit";
constexpr const char* kMoneyNumber = "Prefabs/Effects/MoneyNumber";
constexpr const char* kMuscleIcon = "Prefabs/Effects/MuscleIcon";
constexpr const char* kCoinIcon = "Prefabs/Effects/CoinIcon";
constexpr const char* kExpIcon = "Prefabs/Effects/ExpIcon";

void RegisterEffectTemplates(engine::Engine& engine) {
  auto& resources = engine.resources();
  // The five icons have the same structure, a rect and an image, so one builder serves them all.
  // The number template differs, as it needs a text.
  for (const char* icon : {kMoneyIcon, kMoneyHit, kMuscleIcon, kCoinIcon, kExpIcon})
    resources.RegisterTemplate(icon, [](GameObject& root) {
      engine::RectOf(root);
      root.AddComponent<engine::Image>();
    });
  // The floating amount of one cycle ("+5"); the pool writes the amount into its text.
  resources.RegisterTemplate(kMoneyNumber, [](GameObject& root) {
    engine::RectOf(root);
    root.AddComponent<engine::Text>();
  });
}

// The gold membership's preview screens: their title, the paging and the way back to the offer.
// The room shows the panel while it is in its preview exercise.
void BuildModelReviewPanel(MenuManager& hub, GameObject& canvas) {
  GameObject* panel = GameObject::Create("ModelReview", &canvas);
  engine::RectOf(*panel).Stretch();
  // Takes the index Popups has now, which pushes Popups one further and leaves the panel directly
  // beneath it. If the canvas has no Popups child, the panel stays where it was created.
  if (GameObject* popups = FindChild(&canvas, "Popups")) panel->transform().SetSiblingIndex(popups->transform().GetSiblingIndex());
  hub.reviewModelSkinTitleTxt = Child(panel, "PreviewTitle")->AddComponent<engine::Text>();
  // A table of name, label and member function lets one loop build the three buttons. Another
  // preview action without arguments needs just one more row.
  const struct {
    const char* name;
    const char* label;
    void (CharacterManager::*press)();
  } buttons[] = {{"BtnPreviewPrevious", "<", &CharacterManager::DecreaseModelSkinReview},
                 {"BtnPreviewNext", ">", &CharacterManager::IncreaseModelSkinReview},
                 {"BtnPreviewBack", "BACK", &CharacterManager::HideModelSkinReviewScreen}};
  for (const auto& b : buttons) {
    GameObject* go = Child(panel, b.name);
    engine::RectOf(*go);
    Child(go, "Text")->AddComponent<engine::Text>()->SetText(b.label);
    // The member pointer is copied into the handler because the table is local to this function.
    // The character manager is looked up at the press, so it may be created after the panel, and a
    // press without one does nothing.
    go->AddComponent<engine::Button>()->onClick.Add([press = b.press] {
      if (CharacterManager* character = CharacterManager::Instance()) (character->*press)();
    });
    AddClickSound(*go);
  }
  panel->SetActive(false);
  // Stored in the hub's minigame map under the preview exercise, which is how the panel is found
  // again when that exercise is shown.
  hub.m_minigames[Exercise::Model_Review] = panel;
}

// The rewarded offer buttons beside the room: each container holds the clickable offer, its
// unavailable look, its no-ad marker, its running countdown and its ad icon.
void BuildOfferButtons(GameObject* screenObject, MainMenu* screen) {
  GameObject* offers = GameObject::Create("Offers", screenObject);
  engine::RectOf(*offers);
  engine::Ref<MainMenu> ref(screen);
  // Makes a hidden child button that calls the given MainMenu method. The handler copies the
  // screen reference and the method pointer, since this helper's own captures by reference end
  // with the function.
  auto clickable = [&](GameObject* parent, const char* name, void (MainMenu::*click)()) {
    GameObject* go = Child(parent, name, false);
    go->AddComponent<engine::Button>()->onClick.Add([ref, click] {
      if (MainMenu* m = ref.Get()) (m->*click)();
    });
    AddClickSound(*go);
    return go;
  };
  auto text = [](GameObject* parent, const char* name) { return Child(parent, name)->AddComponent<engine::Text>(); };

  // Two layouts of the auto tap offer are built, this one and the V2 below. Both call
  // AutoTapOfferClicked, so a change to that handler affects either layout.
  GameObject* classic = Child(offers, "AutoTapOfferButton", false);
  screen->_autoTapOfferContainer = classic;
  screen->_autoTapOfferContent = clickable(classic, "AutoTapClassicOffer", &MainMenu::AutoTapOfferClicked);
  screen->_autoTapCountdown = Child(classic, "AutoTapClassicCountdown", false);
  // The remaining time sits inside the countdown object, so hiding the countdown hides its text
  // too. The other offers nest theirs the same way.
  screen->_autoTapRemaining = text(screen->_autoTapCountdown.Get(), "AutoTapClassicRemaining");

  GameObject* autoTap = Child(offers, "AutoTapOfferV2", false);
  screen->_autoTapOfferContainerV2 = autoTap;
  screen->_autoTapOfferContentV2 = clickable(autoTap, "AutoTapOffer", &MainMenu::AutoTapOfferClicked);
  screen->_autoTapOfferContentOfflineV2 = Child(autoTap, "AutoTapOffline", false);
  screen->_autoTapOfferNoAdsV2 = Child(autoTap, "AutoTapNoAds", false);
  screen->_autoTapAdsIconV2 = Child(autoTap, "AutoTapAdsIcon", false);
  screen->_autoTapCountdownV2 = Child(autoTap, "AutoTapCountdown", false);
  screen->_autoTapRemainingV2 = text(screen->_autoTapCountdownV2.Get(), "AutoTapRemaining");

  // The container, the clickable offer, the offline look and the no-ad look are separate objects
  // that all start hidden. Showing the offer therefore takes both its container and the right
  // child.
  GameObject* x2 = Child(offers, "X2OfferButton", false);
  screen->_x2OfferContainer = x2;
  screen->_x2OfferContent = clickable(x2, "X2Offer", &MainMenu::X2OfferClicked);
  screen->_x2OfferOffline = Child(x2, "X2Offline", false);
  screen->_x2OfferNoAds = Child(x2, "X2NoAds", false);
  screen->_x2AdsIcon = Child(x2, "X2AdsIcon", false);
  screen->_x2Progress = Child(x2, "X2Progress", false);
  screen->_x2OfferRemaining = text(screen->_x2Progress.Get(), "X2Remaining");

  GameObject* random = Child(offers, "RandomOfferButton", false);
  screen->_randomOfferContainer = random;
  screen->_randomOfferContent = clickable(random, "RandomOffer", &MainMenu::RandomOfferClicked);
  screen->_randomOfferTxt = text(screen->_randomOfferContent.Get(), "RandomOfferAmount");
  screen->_randomOfferContentOffline = Child(random, "RandomOffline", false);
  screen->_randomOfferNoAds = Child(random, "RandomNoAds", false);
  screen->_randomOfferAdsIcon = Child(random, "RandomAdsIcon", false);
  screen->_randomOfferAdsUnableValue = Child(random, "RandomValue", false);
  screen->_randomOfferProgress = Child(random, "RandomProgress", false)->AddComponent<engine::Slider>();
  // A sibling of the random offer's container, not a child, so the free version can be shown while
  // the container is hidden.
  screen->randomOfferFreeBtn = clickable(offers, "RandomOfferFree", &MainMenu::RandomOfferFreeClicked);
  screen->randomOfferFreeTxt = text(screen->randomOfferFreeBtn.Get(), "RandomOfferFreeAmount");

  // Where the sponsored teaser sits on the training screen.
  GameObject* teaser = Child(offers, "SponsorTeaser", false);
  teaser->AddComponent<TeaserHelper>();
  screen->sponsorTeaserPlace = teaser;

  // The pet offer: shown once the pet is in the room; its dot tells of the pet pack.
  GameObject* pet = Child(offers, "CatOfferButton", false);
  screen->catOfferRWContainer = pet;
  // The button is on the container itself, unlike the other offers, so the pet offer has no
  // separate clickable child.
  auto* petButton = pet->AddComponent<engine::Button>();
  screen->catOfferRWBtn = petButton;
  screen->catOfferIcon = Child(pet, "CatOfferIcon")->AddComponent<engine::Image>();
  screen->catOfferRWIcon = Child(pet, "CatOfferAdsIcon", false);
  screen->offerCountdownTimeGO = Child(pet, "CatOfferCountdown", false);
  screen->offerEffectedTimeTxt = text(screen->offerCountdownTimeGO.Get(), "CatOfferTime");
  screen->catOfferRWCountdownSlider = Child(screen->offerCountdownTimeGO.Get(), "CatOfferSlider")->AddComponent<engine::Slider>();
  screen->catOfferCheckFreeAdsUI = pet->AddComponent<CheckFreeAdsUI>();
  auto* dot = pet->AddComponent<NotificationButton>();
  dot->notiType = NotificationType::IAP_PawfectPack;
  dot->notiDot = Child(pet, "NotiDot", false);
  engine::Ref<NotificationButton> dotRef(dot);
  // The dot is told of the click before the offer opens. The two references are tested separately,
  // so either action still runs when the other's target is gone.
  petButton->onClick.Add([ref, dotRef] {
    if (dotRef) dotRef->BtnOnClick();
    if (MainMenu* m = ref.Get()) m->CatRWAdsClicked();
  });
  AddClickSound(*pet);
  // The store's offer icons: two carousels, each a strip of icons with a dot per icon.
  auto carousel = [&](const char* name) {
    GameObject* root = Child(offers, name);
    engine::RectOf(*root);
    auto* view = root->AddComponent<engine::ScrollRect>();
    view->vertical = false;
    GameObject* content = Child(root, "Content");
    view->content = &engine::RectOf(*content);
    auto* combo = root->AddComponent<ComboIconBehavior>();
    combo->scrollRect = view;
    combo->isCanDraggable = true;
    GameObject* dots = Child(root, "Dots");
    return std::tuple{combo, content, dots};
  };
  // Adds one icon and its dot to the strip as a single item, which keeps the two paired. The dot
  // is named after the icon, so BtnNoAds gets BtnNoAdsDot. Both start hidden.
  auto icon = [&](ComboIconBehavior* combo, GameObject* content, GameObject* dots, const char* name,
                  void (MainMenu::*click)()) {
    GameObject* go = clickable(content, name, click);
    engine::RectOf(*go);
    GameObject* dot = Child(dots, (std::string(name) + "Dot").c_str(), false);
    combo->items.push_back({go, &engine::RectOf(*dot), 0});
    return go;
  };
  // Items are stored in the order of these calls, so moving a line moves its icon and dot within
  // the strip.
  auto [subscriptions, subContent, subDots] = carousel("SubscriptionCarousel");
  screen->_subComboIconBehavior = subscriptions;
  screen->noAds = icon(subscriptions, subContent, subDots, "BtnNoAds", &MainMenu::NoAdsClicked);
  screen->noAdsSub = icon(subscriptions, subContent, subDots, "BtnNoAdsSubscription", &MainMenu::NoAdsSubscriptionClicked);
  screen->goldMembershipSub = icon(subscriptions, subContent, subDots, "BtnGoldMembership", &MainMenu::GoldMembershipSubClicked);
  auto [exclusive, exContent, exDots] = carousel("ExclusiveCarousel");
  screen->_exclusiveComboIconBehavior = exclusive;
  screen->_starterPackContainer = icon(exclusive, exContent, exDots, "BtnStarterPack", &MainMenu::OnStarterPackClicked);
  // The remaining time is a child of the icon itself, so it is hidden along with the pack's
  // button.
  screen->_starterPackRemaining = text(screen->_starterPackContainer.Get(), "StarterPackRemaining");
  screen->_progressionComboPackContainer =
      icon(exclusive, exContent, exDots, "BtnProgressionComboPack", &MainMenu::OnProgressionComboPackClicked);
  screen->_progressionComboPackRemaining = text(screen->_progressionComboPackContainer.Get(), "ProgressionComboPackRemaining");
}

}  // namespace

// Meant to run once per canvas: an existing MainMenu is reused, but the frame, the tabs and the
// layers are added anew by each call.
void BuildMainScreenFrame(GameObject* canvas) {
  engine::Engine& engine = engine::Engine::Current();
  // Registration only makes the templates known to the engine. It comes first so that they are
  // available before anything built later asks for them.
  SettingMenu::RegisterTemplate(engine);
  CharProfilePopup::RegisterTemplate(engine);
  EditNamePopupMenu::RegisterTemplate(engine);
  SelectFlagPopupMenu::RegisterTemplate(engine);
  SurveyPopupMenu::RegisterTemplate(engine);
  RatingPopupMenu::RegisterTemplate(engine);
  FeedbackPopupMenu::RegisterTemplate(engine);
  shop_popups::RegisterTemplates(engine);
  minigames_scene::RegisterTemplates(engine);
  LeaderBoardPopupMenu::RegisterTemplates(engine);
  NewLeaguePopupMenu::RegisterTemplate(engine);
  VSPopup::RegisterTemplate(engine);
  WinVSPopupMenu::RegisterTemplate(engine);

  // The search includes inactive objects, so a MainMenu that is present but switched off is reused
  // instead of getting a rival.
  MainMenu* screen = canvas->GetComponentInChildren<MainMenu>(true);
  if (!screen) {
    GameObject* screenObject = GameObject::Create("MainScreen", canvas);
    engine::RectOf(*screenObject).Stretch();
    screen = screenObject->AddComponent<MainMenu>();
  }
  GameObject* screenObject = &screen->gameObject();
  // The offers must be built before the hub's groups are filled, since the minigames group finds
  // them by the name Offers.
  BuildOfferButtons(screenObject, screen);
  auto* frame = screenObject->AddComponent<TopAndFooterView>();
  screen->topAndFooterView = frame;

  // The content area and the tab popups' layer, below the popup layer.
  GameObject* content = GameObject::Create("ContentArea", screenObject);
  engine::RectOf(*content).Stretch();
  auto* area = content->AddComponent<UnderTopAndFooterView>();
  area->viewRect = &engine::RectOf(*content);
  GameObject* tabPopups = GameObject::Create("TabPopups", canvas);
  engine::RectOf(*tabPopups).Stretch();
  // Each layer placed this way ends up right under Popups and above those placed before it. With
  // Popups at index 1, this layer takes 1 and Popups moves to 2; the next takes 2 and Popups moves
  // to 3. From the bottom up that gives TabPopups, Effects, LockScreen, Fights, ModelReview,
  // Popups.
  if (GameObject* popups = FindChild(canvas, "Popups")) tabPopups->transform().SetSiblingIndex(popups->transform().GetSiblingIndex());

  // The bottom container: footer with the tab bar, then the banner strip with the offer.
  GameObject* bottom = GameObject::Create("Bottom", screenObject);
  frame->bottomContainerRectTransform = &engine::RectOf(*bottom);
  frame->bottomContainerVerticalLayout = bottom->AddComponent<engine::VerticalLayoutGroup>();
  GameObject* footer = GameObject::Create("Footer", bottom);
  frame->footer = footer;
  // The order here is the order of creation in the footer, with Home as the third of five. Code
  // elsewhere finds a tab by its route, so reordering the rows does not break the routing.
  const std::array<std::tuple<const char*, const char*, MenuTabRoute>, 5> tabs{{
      {"BtnShop", "Shop", MenuTabRoute::Shop},
      {"BtnEquipment", "Equipment", MenuTabRoute::Equipment},
      {"BtnHome", "Home", MenuTabRoute::Home},
      {"BtnTournament", "Tournament", MenuTabRoute::Tournament},
      {"BtnMiniGames", "MiniGames", MenuTabRoute::MiniGames},
  }};
  // LoadingStartGame goes through this list to set up and subscribe the tabs, so it has to be
  // filled before that runs. A tab added later would get no listener.
  for (const auto& [name, label, route] : tabs) screen->tabMenuButtons.push_back(BuildTabButton(footer, name, label, route));
  BuildMainScreenDailyCells(screenObject, screen);
  minigames_scene::BuildShortcutStrip(*screenObject);

  GameObject* banner = GameObject::Create("BannerStrip", bottom);
  frame->adsBanner = &engine::RectOf(*banner);
  // The strip and the offer below start hidden, and the frame holds references to both so it can
  // show them when needed.
  banner->SetActive(false);
  GameObject* offer = GameObject::Create("RemoveAdOffer", bottom);
  frame->removeAdOfferGO = offer;
  frame->removeAdOfferRect = &engine::RectOf(*offer);
  frame->removeAdOfferBGRect = &engine::RectOf(*Child(offer, "Background"));
  engine::Ref<TopAndFooterView> frameRef(frame);
  // The handler sits on the offer while its target is the frame, two objects with separate
  // lifetimes, hence the tested reference.
  offer->AddComponent<engine::Button>()->onClick.Add([frameRef] {
    if (frameRef) frameRef->OfferRemoveAdProductClicked();
  });
  offer->SetActive(false);

  // The settings button of the main screen, hidden while a tab popup covers the room.
  auto* settings = GameObject::Create("BtnSettings", screenObject)->AddComponent<engine::Button>();
  settings->onClick.Add([] {
    if (MenuManager* hub = MenuManager::Instance()) hub->DisplaySettingPopup();
  });
  // The frame switches off the objects in this list while a popup covers the room. A new control
  // of the room that should disappear with them belongs here as well.
  frame->toDeActiveOnPopupShow.push_back(&settings->gameObject());
  AddClickSound(settings->gameObject());

  // The trophy that opens the leaderboards, one tab per board.
  auto* boards = GameObject::Create("BtnLeaderBoards", screenObject)->AddComponent<engine::Button>();
  // The hub is looked up at the press, so the button can be built before a hub exists; without one
  // the press does nothing.
  boards->onClick.Add([] {
    if (MenuManager* hub = MenuManager::Instance()) hub->DisplayLeaderBoardMain();
  });
  frame->toDeActiveOnPopupShow.push_back(&boards->gameObject());
  AddClickSound(boards->gameObject());

  // The room's own controls fade while a full-screen tab covers them.
  if (GameObject* panel = FindChild(screenObject, "EconomyPanel")) {
    // MainMenu fades and blocks the panel through this group. Without an EconomyPanel no group is
    // added here, and with an empty list MainMenu's hide and show methods return early and leave
    // the room's camera alone too.
    screen->canvasGroups.push_back(panel->AddComponent<engine::CanvasGroup>());
  }
  // May be null when the screen has no top bar. The frame receives it as it is, and the uses below
  // check it first.
  GameObject* topBar = FindChild(screenObject, "TopBar");
  frame->topBar = topBar;

  // Everything from here on depends on the hub. Without one the screen still has its tabs, offers
  // and buttons, but no effects layer, lock screen, fight panels or rewarded popups.
  if (MenuManager* hub = canvas->GetComponentInChildren<MenuManager>(true)) {
    hub->topAndFooterView = frame;
    hub->underTopAndFooterView = area;
    hub->popupUnderTopFooterTransform = tabPopups;
    // A canvas already assigned to the hub is kept.
    if (!hub->m_canvas) hub->m_canvas = canvas->GetComponent<engine::Canvas>();
    // What each mode hides of the main screen: a cutscene takes the whole screen, a level-up
    // hides its own button and bar, the shop brings its own top bar. A fight or a minigame
    // scene takes every control of the room's screen (the banner strip with its offer stays,
    // the fights show it), so nothing under the fight's own interface takes a tap.
    GameObject* panel = FindChild(screenObject, "EconomyPanel");
    GameObject* progress = topBar ? FindChild(topBar, "UserProgress") : nullptr;
    // Missing objects are left out, so the lists hold no null entries. Entries are appended, and
    // anything already registered for the mode stays.
    auto group = [&](VISIBLE_GROUP_TYPE type, std::initializer_list<GameObject*> objects) {
      for (GameObject* go : objects)
        if (go) hub->m_displayGroup[type].push_back(go);
    };
    // The cutscene lists the whole bottom container, banner strip included, while the minigames
    // group names just the footer inside it so the strip can stay.
    group(VISIBLE_GROUP_TYPE::cut_scene, {topBar, panel, bottom, &settings->gameObject()});
    group(VISIBLE_GROUP_TYPE::level_up, {progress, panel});
    group(VISIBLE_GROUP_TYPE::shop, {topBar, panel});
    group(VISIBLE_GROUP_TYPE::minigames, {topBar, progress, panel, footer, FindChild(screenObject, "Offers"),
                                          FindChild(screenObject, "Daily"), &settings->gameObject(),
                                          &boards->gameObject()});

    // One rewarded popup per main-screen offer, shown briefly when its reward is granted.
    shell_popups::RegisterTemplates(engine);
    offer_popups::RegisterTemplates(engine);
    for (OFFER_TYPE offer : {OFFER_TYPE::random, OFFER_TYPE::x2, OFFER_TYPE::auto_tap, OFFER_TYPE::offline_earning}) {
      GameObject* popup = engine.resources().Instantiate(shell_popups::kRewarded, &hub->PopupTransform()->gameObject());
      // An offer whose popup could not be created gets no entry in the map, so a lookup has to
      // allow for a missing one.
      if (!popup) continue;
      popup->SetName("RewardedPopup_" + std::string(ToString(offer)));
      // Hidden right after creation, because the popup should appear when a reward is granted and
      // not while the screen is built.
      popup->SetActive(false);
      hub->m_rewardedPopup[offer] = popup->GetComponent<PopupMenu>();
    }

    // The flying icons and floating amounts: their layer over the main screen, their anchors on
    // the top bar and the effect pools.
    GameObject* effects = GameObject::Create("Effects", canvas);
    engine::RectOf(*effects).Stretch();
    if (GameObject* popups = FindChild(canvas, "Popups")) effects->transform().SetSiblingIndex(popups->transform().GetSiblingIndex());
    hub->m_pooling = effects;
    if (topBar) {
      // Pairs each anchor slot of the hub with the top bar child it should point to. When the
      // child is not found, the slot keeps its earlier value.
      for (auto [slot, name] : {std::pair{&hub->moneyIconAnchor, "Money"}, std::pair{&hub->coinIconAnchor, "Coin"}})
        if (GameObject* anchor = FindChild(topBar, name)) {
          engine::RectOf(*anchor);
          *slot = anchor;
        }
    }
    RegisterEffectTemplates(engine);
    // The pools are set up by template key, after those keys were registered just above. With no
    // pooling manager under the canvas the templates remain registered but unused by a pool.
    if (GamePoolingManager* pooling = canvas->GetComponentInChildren<GamePoolingManager>(true)) {
      pooling->m_createMoney = {kMoneyIcon, 8};
      pooling->m_getMoney = {kMoneyHit, 2};
      pooling->m_createMoneyNumber = {kMoneyNumber, 4};
      pooling->m_createMuscle = {kMuscleIcon, 4};
      pooling->m_createCoin = {kCoinIcon, 4};
      pooling->m_createExp = {kExpIcon, 4};
    }

    // The lock screen covers the main screen and the tab popups, below the popup layer.
    GameObject* lock = GameObject::Create("LockScreen", canvas);
    engine::RectOf(*lock).Stretch();
    lock->AddComponent<engine::Image>();
    // Takes the input that would otherwise reach the screen and the tab popups below. It works
    // only while the object is active, so switching the lock screen on and off is enough to lock
    // and unlock.
    lock->AddComponent<engine::InputBlocker>();
    if (GameObject* popups = FindChild(canvas, "Popups")) lock->transform().SetSiblingIndex(popups->transform().GetSiblingIndex());
    lock->SetActive(false);
    hub->m_lockScreen = lock;

    // The fight panels lie over the lock screen, under the popups.
    GameObject* fights = GameObject::Create("Fights", canvas);
    engine::RectOf(*fights).Stretch();
    if (GameObject* popups = FindChild(canvas, "Popups")) fights->transform().SetSiblingIndex(popups->transform().GetSiblingIndex());
    fight_scene::BuildFightPanels(*hub, *fights);
    // Placed last, so the preview's title and buttons lie over the fight panels and still under
    // the popups.
    BuildModelReviewPanel(*hub, *canvas);
  }
}
