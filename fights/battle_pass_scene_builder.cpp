/*
 * Builds the battle-pass screen, rung cell, intro and two reward popups in code and registers them
 * as resource templates. A template function receives an empty root, adds the controlling
 * component, creates the children and stores them in that component's public fields, which is how
 * the component later reaches its parts. Button presses capture an engine::Ref and test it before
 * the call, so a press that outlives its popup does nothing. The screen and the popups are
 * switched off as the last step of their building, so showing them is a separate act; the cell is
 * not.
 */
#include "fights/battle_pass_scene_builder.h"

#include <set>
#include <string>

#include "core/hb_asset_loader.h"
#include "core/minigame_database.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "fights/battle_pass_intro_popup.h"
#include "fights/battle_pass_item.h"
#include "fights/battle_pass_list_adapter.h"
#include "fights/battle_pass_popup_menu.h"
#include "fights/check_free_ads_ui.h"
#include "fights/get_reward_event_popup.h"
#include "fights/get_reward_popup.h"
#include "fights/lucky_spin_2d.h"
#include "fights/ticket_item.h"

namespace battle_pass_scene {

namespace {

using engine::GameObject;

// RectOf is called for its effect on the new object, its result being dropped, so that whatever is
// built through here is laid out as UI.
GameObject* Child(GameObject& parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, &parent);
  engine::RectOf(*go);
  return go;
}

// With no text given, SetText is not called; such labels are the ones a component fills in later
// through the field that holds them.
engine::Text* Label(GameObject& parent, const std::string& name, const std::string& text = {}) {
  auto* label = Child(parent, name)->AddComponent<engine::Text>();
  if (!text.empty()) label->SetText(text);
  return label;
}

// The image goes on the button's own object and the caption on a child named "Text". The press is
// taken by value and moved into onClick, so it must own or safely reference what it uses.
template <typename F>
engine::Button* ButtonOn(GameObject& parent, const std::string& name, const std::string& caption, F press) {
  GameObject* go = Child(parent, name);
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  if (!caption.empty()) Label(*go, "Text", caption);
  button->onClick.Add(std::move(press));
  return button;
}

// The sprites the reward rows name, as the cells and popups look them up.
std::vector<engine::Sprite> RewardImages() {
  // The set folds repeats: two rows naming the same icon give one sprite, and the result comes out
  // in name order.
  std::set<std::string> names;
  for (const auto& row : MinigameDatabase::GetAllBattlePasses()) {
    // Null rows are skipped, and so are empty names below, which would otherwise become sprites
    // without a picture.
    if (!row) continue;
    for (const std::string& name :
         {row->FreeRewardAvatar(), row->FreeRewardIcon(), row->VipRewardAvatar(), row->VipRewardIcon()})
      if (!name.empty()) names.insert(name);
  }
  std::vector<engine::Sprite> sprites;
  for (const std::string& name : names) sprites.push_back(engine::Sprite{name});
  return sprites;
}

// Builds one reward ticket of a rung. The fields for the three states hold the labels' objects,
// not their text, so a state is shown by switching its object on and the other two off. Nothing is
// switched off here: that choice is left to TicketItem.
TicketItem* Ticket(GameObject& parent, const char* name) {
  GameObject* go = Child(parent, name);
  go->AddComponent<engine::Image>();
  auto* ticket = go->AddComponent<TicketItem>();
  ticket->button = go->AddComponent<engine::Button>();
  ticket->avatar = Child(*go, "Avatar")->AddComponent<engine::Image>();
  ticket->icon = Child(*go, "Icon")->AddComponent<engine::Image>();
  ticket->value = Label(*go, "Value");
  ticket->status_Done = &Label(*go, "Done", "CLAIMED")->gameObject();
  ticket->status_Lock = &Label(*go, "Lock", "LOCKED")->gameObject();
  ticket->status_Claim = &Label(*go, "Claim", "CLAIM")->gameObject();
  ticket->claimed_Panel = Child(*go, "ClaimedPanel");
  return ticket;
}

void Cell(GameObject& root) {
  engine::RectOf(root);
  auto* item = root.AddComponent<BattlePassItem>();
  item->txtLevel = Label(root, "Level");
  item->imgAvatar = Child(root, "BossAvatar")->AddComponent<engine::Image>();
  item->progressCircle = Child(root, "ProgressCircle")->AddComponent<engine::Image>();
  auto* bar = Child(root, "ProgressBar")->AddComponent<engine::Slider>();
  // The slider only displays progress; left interactable, the player could drag it.
  bar->SetInteractable(false);
  item->progressBar = bar;
  item->effect = Child(root, "Effect");
  item->selected = &Label(root, "Selected", "NOW")->gameObject();
  item->freeTicket = Ticket(root, "FreeTicket");
  item->vipTicket = Ticket(root, "VipTicket");
  // The list is built anew for the cell, so the reward table must be loaded by the time a cell is
  // created.
  item->rewardImages = RewardImages();
}

// Both variants share this layout; only the title and the date label differ. In the normal variant
// txtDate stays null, so code that writes the time left must test it first.
void Screen(GameObject& root, bool event) {
  engine::RectOf(root).Stretch();
  auto* screen = root.AddComponent<BattlePassPopupMenu>();
  engine::Ref<BattlePassPopupMenu> ref(screen);
  GameObject* view = Child(root, "MainView");
  screen->mainView = view;
  Label(*view, "Title", event ? "BATTLE PASS EVENT" : "BATTLE PASS");
  if (event) screen->txtDate = Label(*view, "Date");
  GameObject* list = Child(*view, "List");
  auto* adapter = list->AddComponent<BattlePassListAdapter>();
  adapter->content = Child(*list, "Content");
  // The adapter gets a resource key, not an object; it has to be the key RegisterTemplates uses
  // for Cell, hence the shared constant.
  adapter->cellTemplate = kCell;
  screen->listAdapter = adapter;
  screen->btnFight = ButtonOn(*view, "BtnFight", "FIGHT", [ref] {
    if (ref) ref->OnClickConfirm();
  });
  GameObject* complete = &Label(*view, "LadderComplete", "LADDER COMPLETE")->gameObject();
  // Starts hidden because the fight button occupies the screen until the ladder is finished.
  complete->SetActive(false);
  screen->ladderComplete = complete;
  screen->btnGetVip = ButtonOn(*view, "BtnGetVip", "GET VIP", [ref] {
    if (ref) ref->OnClickGetVip();
  });
  // The back button hangs on the root rather than on MainView, so hiding the view does not take
  // away the way out.
  ButtonOn(root, "BtnBack", "BACK", [ref] {
    if (ref) ref->OnBack();
  });
  root.SetActive(false);
}

// The ad button (the popup's OK) with its free-ad badge.
engine::Button* AdButton(GameObject& parent, AdsPopupMenu& popup, const char* caption) {
  engine::Ref<AdsPopupMenu> ref(&popup);
  engine::Button* ad = ButtonOn(parent, "WatchAd", caption, [ref] {
    if (ref) ref->OnOK();
  });
  // These two fields belong to AdsPopupMenu, so both reward popups can pass through this one
  // helper.
  popup.reward = ad;
  auto* badge = ad->gameObject().AddComponent<CheckFreeAdsUI>();
  badge->adsImg = Child(ad->gameObject(), "AdIcon");
  badge->adsTagFreeImg = Child(ad->gameObject(), "FreeTag");
  badge->adsSkipTicketAmountTxt = Label(ad->gameObject(), "Tickets");
  popup.checkFreeAdsUI = badge;
  return ad;
}

// P can be any popup with an OnBack the press may call; a claim, a refusal and a plain close all
// take this route.
template <typename P>
engine::Button* BackButton(GameObject& parent, P& popup, const char* name, const char* caption) {
  engine::Ref<P> ref(&popup);
  return ButtonOn(parent, name, caption, [ref] {
    if (ref) ref->OnBack();
  });
}

// The parts both ticket popups share: the reward's picture and amount, and the ad part with the
// extra amount and the ad button; the ad part is returned.
template <typename P>
GameObject& RewardBody(GameObject& root, P& popup, const char* adCaption) {
  // P must derive from AdsPopupMenu for AdButton and have the reward fields filled below.
  engine::RectOf(root).Stretch();
  Label(root, "Title", "REWARD");
  popup.rewardImages = RewardImages();
  popup.imgRewardAvatar = Child(root, "Avatar")->AddComponent<engine::Image>();
  popup.m_rewardValue = Label(root, "Reward");
  // All that concerns the extra reward sits under this one object, so switching goAds off removes
  // the icon, the amount and the ad button together.
  GameObject* ads = Child(root, "Ads");
  popup.goAds = ads;
  popup.imgExtraIcon = Child(*ads, "ExtraIcon")->AddComponent<engine::Image>();
  popup.m_rewardExtraValue = Label(*ads, "RewardX");
  AdButton(*ads, popup, adCaption);
  return *ads;
}

// Both buttons end in OnBack. Only the refusal is kept in a field, so the popup can show or hide
// it on its own.
void RewardPopup(GameObject& root) {
  auto* popup = root.AddComponent<GetRewardPopup>();
  RewardBody(root, *popup, "GET X2");
  popup->imgRewardIcon = Child(root, "Icon")->AddComponent<engine::Image>();
  BackButton(root, *popup, "Claim", "CLAIM");
  popup->noThank = &BackButton(root, *popup, "NoThanks", "NO THANKS")->gameObject();
  root.SetActive(false);
}

void RewardEventPopup(GameObject& root) {
  auto* popup = root.AddComponent<GetRewardEventPopup>();
  GameObject& ads = RewardBody(root, *popup, "GET MORE");
  popup->txtRewardInfo = Label(root, "Info");
  // The wheel is created inside the ad part, so it disappears together with the ad offer.
  LuckySpin2D* spin = LuckySpin2D::Create(ads, *popup, LuckySpinType::BATTLEPASS);
  // The hub reports the spin's showing for this popup.
  spin->isSendEventShowWhenInit = false;
  popup->btnClaim = BackButton(root, *popup, "Claim", "CLAIM");
  popup->noThank = &BackButton(root, *popup, "NoThanks", "NO THANKS")->gameObject();
  BackButton(root, *popup, "Close", "X");
  root.SetActive(false);
}

}  // namespace

// Must run before a popup or cell is requested by its key. The popup keys are the folder followed
// by the name, while the cell's key is already complete. The lambdas only fix the variant flag,
// since a template function takes just the root.
void RegisterTemplates(engine::Engine& engine) {
  auto& resources = engine.resources();
  const std::string folder = HBAssetLoader::kPopupFolder;
  resources.RegisterTemplate(kCell, Cell);
  resources.RegisterTemplate(folder + "BattlePassPopup", [](GameObject& root) { Screen(root, false); });
  resources.RegisterTemplate(folder + "BattlePassEventPopup", [](GameObject& root) { Screen(root, true); });
  resources.RegisterTemplate(folder + "BattlePassIntro", [](GameObject& root) {
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<BattlePassIntroPopup>();
    Label(root, "Title", "BATTLE PASS");
    Label(root, "Info", "Beat the bosses of the ladder and claim their tickets!");
    BackButton(root, *popup, "OK", "OK");
    root.SetActive(false);
  });
  resources.RegisterTemplate(folder + "GetReward", RewardPopup);
  resources.RegisterTemplate(folder + "GetRewardEvent", RewardEventPopup);
}

}  // namespace battle_pass_scene
