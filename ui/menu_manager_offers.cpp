// The popup hub's offer popups and no-ads buttons. Every offer opener checks its gates first
// ("IAP Unavailable!" when the store is off, "No Connection!" offline), loads its popup once,
// fills it with the product's price and id and hands its buy button to the purchase handler.
#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "core/timer.h"
#include "engine/log.h"
#include "fights/check_free_ads_ui.h"
#include "progression/equipment_offer_currency_popup.h"
#include "progression/game_tutorial_manager.h"
#include "room/character_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "shop/ads_remove_popup.h"
#include "shop/ads_remove_subscription_popup.h"
#include "shop/cat_offer_popup.h"
#include "shop/game_iap_manager.h"
#include "shop/gold_membership_popup.h"
#include "shop/gold_sub_daily_reward.h"
#include "shop/iap_manager.h"
#include "shop/progression_pack_combo.h"
#include "shop/starter_pack_popup.h"
#include "shop/subscription_renewals_reward.h"
#include "shop/vip_ticket_popup.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "ui/offline_earning_popup.h"
#include "ui/popup_menu.h"

namespace {

// Offers run from gate to popup to purchase: an opener refuses early if its conditions fail, casts
// the loaded popup to the type it needs, stores the impression source and position, and passes
// callbacks that start the purchase handler. Those callbacks hold references to the hub and popup
// that are checked again when they run, since either may be gone by then. Other parts decide which
// no-ads and membership buttons the main screen shows, alternate the offers at session start, and
// find the impression pair for a product from the popup that is open.
bool StoreOff() {
  const IAPManager* store = IAPManager::Instance();
  return store && !store->enableGameIAP;
}

// The store and connection gates: false (after its alert) when the offer cannot open.
// Offline: says so and refuses.
bool ConnectedOrAlert(MenuManager& hub) {
  if (NetworkUtils::HasConnection()) return true;
  hub.DisplayAlertNoInternetConnection();
  return false;
}

bool OfferGate(MenuManager& hub) {
  // The store is checked first, so a player who is offline while the store is off sees one alert,
  // not two.
  if (StoreOff()) {
    hub.DisplayAlertIAPUnavailable();
    return false;
  }
  return ConnectedOrAlert(hub);
}

bool NoRemoveAdsOwned() {
  const GameState* state = GameManager::CurrentState();
  // Without a game state nothing counts as owned, so the remove-ads offers stay available.
  return !state || state->NoAnyRemoveAdsPurchased();
}

// The subscription offer is on and its level or session condition holds.
bool SubscriptionOffered() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  return ads && ads->enableSubscription && ads->IsSubscriptionLevelConditionValid();
}

bool GoldOffered() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  // Without an ads manager the membership is not offered at all: both the switch and the level
  // condition come from it.
  return ads && ads->enableGoldMembershipIAP && ads->IsGoldMembershipLevelConditionValid();
}

std::string PriceOf(IAPItem item) {
  const GameManager* gm = GameManager::Instance();
  // The game's own IAP manager has priority. The store is asked only when that manager is not set,
  // and with neither the price is an empty string.
  if (gm && gm->GameIAPManager) return gm->GameIAPManager->GetLocalizedPriceString(item);
  const IAPManager* store = IAPManager::Instance();
  return store ? store->GetLocalizedPriceString(item) : std::string();
}

std::string ProductIdOf(IAPItem item) {
  const IAPManager* store = IAPManager::Instance();
  return store ? store->GetProductId(item) : std::string();
}

void RefreshPrices() {
  // The openers that call this do so before filling or showing their popup, so that it opens with
  // refreshed prices.
  if (GameManager* gm = GameManager::Instance(); gm && gm->GameIAPManager) gm->GameIAPManager->UpdateDataOnLoad();
}

GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }

// Hides the offer popup, then runs the opener's callback: what a purchase handler calls back.
std::function<void()> CloseThen(PopupMenu* popup, std::function<void()> callback) {
  // Held as a reference instead of a raw pointer, because the purchase may end after the popup has
  // been destroyed. The callback then still runs, and only the hiding is skipped.
  engine::Ref<PopupMenu> ref(popup);
  return [ref, callback] {
    if (PopupMenu* p = ref.Get(); p && p->gameObject().activeSelf()) p->MoveOffscreen(nullptr);
    if (callback) callback();
  };
}

// A popup that no longer exists gives the zero vector, so a purchase handler always receives a
// usable position.
engine::Vec3 WorldPosition(const PopupMenu* popup) { return popup ? popup->transform().position() : engine::Vec3{}; }

void Hide(PopupMenu* popup) {
  // Null and already inactive popups are ignored, so the public Hide methods can be called at any
  // time.
  if (popup && popup->gameObject().activeSelf()) popup->MoveOffscreen(nullptr);
}

}  // namespace

template <typename T>
T* MenuManager::LoadOfferPopup(engine::Ref<PopupMenu>& slot, const char* name) {
  PopupMenu* popup = LoadPopupOnce(slot, name, PopupTransform());
  // A popup that failed to load and one of the wrong type both come back as null, but only the
  // wrong type is logged here. Callers need just one null check.
  T* offer = dynamic_cast<T*>(popup);
  if (popup && !offer) engine::Log::Warning("[MenuManager] Popup '{}' is not the offer its opener needs", name);
  return offer;
}

// ---- The no-ads buttons --------------------------------------------------------------------------

void MenuManager::CheckingNoAdButtonsStatus(bool isForceActive) {
  const GameState* state = GameManager::CurrentState();
  // Forcing skips the tutorial condition only. Buttons for things already owned stay hidden even
  // then.
  const bool shown = isForceActive || (state && state->IsFinishBeginningTutorial());
  const bool noRemoveAds = NoRemoveAdsOwned();
  const bool subscription = SubscriptionOffered();
  MainMenu* screen = MainMenu::Instance();
  // This button and the subscription button exclude each other: both need shown and noRemoveAds,
  // and the subscription value decides between them. With it true this one is off and the other
  // on.
  UpdateNoAdsStatus(shown && noRemoveAds && !subscription);
  if (OfflineEarningPopup* offline = offlineEarningPopup_.Get()) {
    // The offer in the offline earnings popup depends on ownership alone, not on the tutorial or
    // on the subscription being offered.
    offline->DisplayNoAdsOfflineOffer(noRemoveAds);
    for (CheckFreeAdsUI* badge : offline->gameObject().GetComponentsInChildren<CheckFreeAdsUI>(true)) badge->CheckFreeUI();
  }
  if (screen) {
    screen->DisplayNoAdsSubscriptionBtn(shown && noRemoveAds && subscription);
    // A null state counts as not purchased, but then shown can be true only through isForceActive.
    screen->DisplayGoldMembershipSubBtn(shown && !(state && state->IsGoldMembershipSubscriptionPurchased) && GoldOffered());
    screen->CheckFreeOfOffers();
  }
  // One pending carousel refresh, a second after the last check.
  if (comboIconCheck_.Valid()) StopRoutine(comboIconCheck_);
  comboIconCheck_ = StartRoutine(C_DelayToCheckComboIconSub());
  TurnOffMonetizrIfPurchaseAnyRemoveAdsProduct();
}

void MenuManager::UpdateNoAdsStatus(bool isShow) {
  if (MainMenu* screen = MainMenu::Instance()) screen->DisplayNoAdsBtn(isShow);
}

engine::Routine MenuManager::C_DelayToCheckComboIconSub() {
  co_await engine::WaitSeconds{1.0};
  // The main menu is fetched again after the wait, as the one seen when the routine started may
  // have gone.
  if (MainMenu* screen = MainMenu::Instance()) screen->UpdateSubscriptionPackSlider();
}

void MenuManager::CheckShowSecondOfferPopup(std::function<void()> onBack) {
  const IAPManager* store = IAPManager::Instance();
  // Leaves quietly, with neither an alert nor onBack, since the player did not ask for this popup.
  if (store && !store->enableGameIAP) return;
  GameState* state = GameManager::CurrentState();
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (!state || !ads) return;
  // The starter pack and the no-ads offer take turns. With a priority of 2 and a counter of 2, the
  // starter pack opens and the counter becomes 3. The next call no longer matches, goes to the
  // no-ads branch and sets the counter back to 2, so the call after that can show the starter pack
  // again.
  if (MainMenu::IsStarterPackAvailable() && ads->enablePopupAfterOfflineEarning &&
      ads->starterPackPriority == state->IntroPopupShowAfterOfflinePopupID) {
    // Advanced before the popup opens, so the turn is used up even if DisplayStarterPack is
    // stopped by its own gate.
    state->IntroPopupShowAfterOfflinePopupID += 1;
    DisplayStarterPack(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::start_session, std::move(onBack));
    return;
  }
  if (NoRemoveAdsOwned()) {
    if (SubscriptionOffered())
      DisplayNoAdsSubscriptionPopup(static_cast<int>(ShowSubscriptionBannerState::MainPopup), IAPImpressionSource::pop_up_direct,
                                    IAPImpressionPosition::start_session, std::move(onBack));
    else
      DisplayNoAdsPopup(0, IAPImpressionSource::pop_up_direct, IAPImpressionPosition::start_session, nullptr);
  } else if (onBack) {
    // With ads already removed there is nothing to offer, so the caller's next step runs at once.
    onBack();
  }
  state->IntroPopupShowAfterOfflinePopupID = ads->starterPackPriority;
}

// ---- Remove ads and the no-ads subscription ------------------------------------------------------

void MenuManager::DisplayNoAdsPopup(int useCase, IAPImpressionSource source, IAPImpressionPosition position,
                                    std::function<void()> callback) {
  // The gate comes first, so an alert can appear even for a player who already owns a remove-ads
  // product. Ownership then ends the call silently.
  if (!OfferGate(*this) || !NoRemoveAdsOwned()) return;
  // Use case 0 is the main popup and any other value the notice. They have separate slots, so both
  // can stay loaded.
  auto* popup = LoadOfferPopup<AdsRemovePopup>(useCase == 0 ? noAdsPopup : noAdsNoticePopup,
                                               useCase == 0 ? "AdsRemove_new" : "AdsRemoveNotice");
  if (!popup) return;
  // Loaded ahead, so that it is ready when the buy callback calls ShowLoadingPopup.
  InitLoadingPopup();
  // Taken before the popup is moved onscreen and kept in the hub for the buy callback. The
  // subscription and membership offers read the position at the time of purchase instead.
  noAdsPopupWorldPosition_ = WorldPosition(popup);
  popup->SetImpressionParams(source, position);
  engine::Ref<MenuManager> self(this);
  // Built once and copied into the buy callback, so it stays valid after this method returns and
  // can serve repeated purchase attempts.
  const auto done = CloseThen(popup, std::move(callback));
  popup->Set(
      PriceOf(IAPItem::IAP_REMOVE_ADS), ProductIdOf(IAPItem::IAP_REMOVE_ADS),
      [self, useCase, done](const std::string&) {
        if (!self) return;
        // Shown before the handler is called, so the loading popup is already up if the handler
        // answers immediately.
        self->ShowLoadingPopup(true);
        self->HandleRemoveAdsPurchase(self->noAdsPopupWorldPosition_, false, useCase, done);
      },
      [] {
        if (auto* a = Analytics()) a->AdsRemoveClose();
      });
  if (auto* a = Analytics()) a->EventIAPRemoveAdPopupShow();
  popup->MoveOnscreen(false);
}

bool MenuManager::IsNoAdsSubscriptionPopupOpen(int useCase) {
  const PopupMenu* popup = (useCase == 0 ? noAdsSubscriptionPopup : noAdsSubscriptionNoticePopup).Get();
  // The popup must be both active in the scene and enabled. One that is loaded but hidden counts
  // as closed and may be opened again.
  return popup && popup->gameObject().activeInHierarchy() && popup->enabled();
}

void MenuManager::DisplayNoAdsSubscriptionPopup(int useCase, IAPImpressionSource source, IAPImpressionPosition position,
                                                std::function<void()> callback) {
  // An offer that is switched off or below its level ends silently. Only an offer that could be
  // shown goes on to the gate and its alerts.
  if (!SubscriptionOffered() || !OfferGate(*this)) return;
  // Refusing a popup that is already open keeps its impression pair and callbacks from being
  // replaced while the player is looking at it.
  if (!NoRemoveAdsOwned() || IsNoAdsSubscriptionPopupOpen(useCase)) return;
  if (auto* a = Analytics()) a->EventIAPNoAdsSubscriptionPopupShow(static_cast<ShowSubscriptionBannerState>(useCase));
  engine::Ref<PopupMenu>& slot = useCase == 0 ? noAdsSubscriptionPopup : noAdsSubscriptionNoticePopup;
  auto* popup = LoadOfferPopup<AdsRemoveSubscriptionPopup>(slot, useCase == 0 ? "AdsRemoveSubscription"
                                                                               : "AdsRemoveSubscriptionNotice");
  if (!popup) return;
  InitLoadingPopup();
  popup->SetImpressionParams(source, position);
  engine::Ref<MenuManager> self(this);
  engine::Ref<PopupMenu> popupRef(popup);
  const auto done = CloseThen(popup, std::move(callback));
  popup->Set(
      PriceOf(IAPItem::IAP_SUBSCRIPTION), ProductIdOf(IAPItem::IAP_SUBSCRIPTION),
      [self, popupRef, useCase, done](const std::string&) {
        if (!self) return;
        self->ShowLoadingPopup(true);
        // The position is read when the player buys. If the popup has gone by then, the handler
        // gets the zero vector.
        self->HandleRemoveAdsSubscriptionPurchase(WorldPosition(popupRef.Get()), false, useCase, done);
      },
      nullptr);
  popup->MoveOnscreen(false);
}

void MenuManager::CloseNoAdsSubscriptionPopupOpen(int useCase) {
  // Goes through the same open test as the opener, so a popup that is active but disabled is left
  // as it is.
  if (IsNoAdsSubscriptionPopupOpen(useCase)) Hide((useCase == 0 ? noAdsSubscriptionPopup : noAdsSubscriptionNoticePopup).Get());
}

void MenuManager::DisplaySubscriptionRenewalReward(SubscriptionReceiveSkipTicketPosition claimPosition,
                                                   std::function<void()> finish) {
  auto* popup = LoadOfferPopup<SubscriptionRenewalsReward>(subscriptionRenewalRewardPopup, "SubscriptionRenewalRewardPopup");
  // Without its popup the reward waits for a later opening; the chain goes on.
  if (!popup) {
    if (finish) finish();
    return;
  }
  // Set before the popup is shown, so its claim position and finish are in place when it appears.
  // From here on the popup holds finish.
  popup->Set(claimPosition, std::move(finish));
  popup->transform().SetAsLastSibling();
  popup->MoveOnscreen(false);
}

// ---- Gold membership -----------------------------------------------------------------------------

void MenuManager::DisplayGoldMembershipPopup(ShowSubscriptionBannerState, IAPImpressionSource source,
                                             IAPImpressionPosition position, std::function<void()> callback) {
  if (!GoldOffered() || !OfferGate(*this)) return;
  const GameState* state = GameManager::CurrentState();
  // Checked after the gate, so an owner who is offline still gets the connection alert before the
  // offer is dropped.
  if (state && state->IsGoldMembershipSubscriptionPurchased) return;
  auto* popup = LoadOfferPopup<GoldMembershipPopup>(goldMembershipPopup, "GoldMembershipPopup");
  if (!popup) return;
  InitLoadingPopup();
  popup->SetImpressionParams(source, position);
  engine::Ref<MenuManager> self(this);
  engine::Ref<PopupMenu> popupRef(popup);
  const auto done = CloseThen(popup, std::move(callback));
  popup->Set(
      PriceOf(IAPItem::IAP_GOLD_MEMBERSHIP), ProductIdOf(IAPItem::IAP_GOLD_MEMBERSHIP),
      [self, popupRef, done](const std::string&) {
        if (!self) return;
        self->ShowLoadingPopup(true);
        self->HandleGoldMembershipPurchase(WorldPosition(popupRef.Get()), false, done);
      },
      nullptr);
  // The preview model is prepared before the popup moves onscreen, and only once every earlier
  // check has passed.
  if (CharacterManager* character = CharacterManager::Instance()) character->InitModelReviewSkinGO();
  popup->MoveOnscreen(false);
  if (auto* a = Analytics()) a->EventPopupShow("gold_subscription_preview");
}

void MenuManager::HideGoldMembershipPopup() { Hide(goldMembershipPopup.Get()); }

void MenuManager::DisplayGoldMembershipSubDailyReward(std::function<void()> finish) {
  auto* popup = LoadOfferPopup<GoldSubDailyReward>(goldSubDailyRewardPopup_, "GoldSubDailyRewardPopup");
  if (!popup) {
    // If the popup cannot be loaded, finish still runs, so a chain of rewards does not stop here.
    if (finish) finish();
    return;
  }
  popup->transform().SetAsLastSibling();
  popup->MoveOnscreen(false);
  engine::Ref<PopupMenu> ref(popup);
  // The popup gets a callback that hides it through a reference, which does nothing if the popup
  // has been destroyed meanwhile.
  popup->Set(nullptr, [ref] { Hide(ref.Get()); }, std::move(finish));
}

// ---- VIP ticket ----------------------------------------------------------------------------------

void MenuManager::DisplayVipTicket(IAPImpressionSource source, IAPImpressionPosition position, std::function<void()> callback) {
  if (!OfferGate(*this)) return;
  // Counted once the gate has passed but before loading, so the session count also includes an
  // opening whose popup failed to load.
  if (GameState* state = GameManager::CurrentState()) ++state->TimeVIPShowInSession;
  // Must be read before loading fills the slot. Only a popup from an earlier opening needs raising
  // above its siblings.
  const bool existed = static_cast<bool>(vipTicketPopup);
  auto* popup = LoadOfferPopup<VipTicketPopup>(vipTicketPopup, "VipTicketEventPopup");
  if (!popup) return;
  if (existed) popup->transform().SetAsLastSibling();
  InitLoadingPopup();
  popup->SetImpressionParams(source, position);
  engine::Ref<MenuManager> self(this);
  engine::Ref<PopupMenu> popupRef(popup);
  popup->Set(
      PriceOf(IAPItem::IAP_VIP_TICKET), ProductIdOf(IAPItem::IAP_VIP_TICKET),
      [self, popupRef, callback](const std::string&) {
        // The connection may have dropped since the popup opened, so it is tested again at the
        // moment of buying. On failure the offer stays open and no loading popup is shown.
        if (!self || !ConnectedOrAlert(*self)) return;
        self->ShowLoadingPopup(true);
        self->HandleVipTicketPurchase(false, [self, popupRef, callback] {
          // The battle pass is opened first and the ticket popup hidden after it, then the
          // opener's callback runs.
          if (self) self->DisplayBattlePass();
          CloseThen(popupRef.Get(), callback)();
        });
      },
      [self] {
        if (auto* a = Analytics()) a->VipTicketClose();
        // Closing without buying also leads to the battle pass, but the opener's callback is not
        // run on this path.
        if (self) self->DisplayBattlePass();
      });
  popup->MoveOnscreen(false);
  if (auto* a = Analytics()) {
    a->VipTicketOpen();
    a->EventIAPVipTicketPopupShow();
  }
}

// ---- Packs ---------------------------------------------------------------------------------------

void MenuManager::DisplayStarterPack(IAPImpressionSource source, IAPImpressionPosition position, std::function<void()> onBack) {
  if (!OfferGate(*this)) return;
  auto* popup = LoadOfferPopup<StarterPackPopup>(starterPackPopup, "StarterPackPopup");
  if (!popup) return;
  // Refreshed before Set and the move onscreen, because this popup is not handed a price here as
  // the single-product offers are.
  RefreshPrices();
  InitLoadingPopup();
  // Makes the default notice the current one, which is what a later DisplayPurchasePopup will show
  // unless another notice is initialised in between.
  InitPurchaseNoticePopup(PurchasedPopupType::Default);
  popup->SetImpressionParams(source, position);
  popup->Set(std::move(onBack));
  popup->MoveOnscreen(false);
}

void MenuManager::HideStarterPack() { Hide(starterPackPopup.Get()); }

void MenuManager::DisplayProgressionPack(IAPItem item, IAPImpressionSource source, IAPImpressionPosition position) {
  if (!ConnectedOrAlert(*this)) return;
  // Only the epic and legendary packs have a popup here. Any other item is ignored without an
  // alert, though an offline player has already been told about the connection.
  if (item != IAPItem::IAP_EPIC_PACK && item != IAPItem::IAP_LEGENDARY_PACK) return;
  const bool epic = item == IAPItem::IAP_EPIC_PACK;
  // The epic pack uses the first slot and the legendary pack the second, and the same choice
  // decides the template, so slot and name must be changed together.
  auto* popup = LoadOfferPopup<ProgressionPackPopup>(epic ? destroyerPopup : skyFallPopup, epic ? "DestroyerPopup" : "SkyFallPopup");
  if (!popup) return;
  RefreshPrices();
  InitLoadingPopup();
  InitPurchaseNoticePopup(PurchasedPopupType::Default);
  popup->SetImpressionParams(source, position);
  popup->Set(item);
  popup->MoveOnscreen(false);
}

void MenuManager::HideProgressionPackPopup() {
  // The caller need not know which pack is open: both slots are tried, and an empty or hidden one
  // is skipped.
  Hide(destroyerPopup.Get());
  Hide(skyFallPopup.Get());
}

void MenuManager::DisplayProgressionCombo(IAPImpressionSource source, IAPImpressionPosition position, std::function<void()> onBack) {
  // Captures onBack by reference, which holds because it is called only inside this method and
  // before onBack is moved into the popup. It must not be stored for later.
  const auto back = [&onBack] {
    if (onBack) onBack();
  };
  // Unlike OfferGate, a store that is off gives no alert here: the caller's next step simply runs.
  if (StoreOff()) return back();
  if (!ConnectedOrAlert(*this)) return back();
  if (!MainMenu::IsProgressionPackSale()) return back();
  // Loaded once and reused like every other offer: its Set fills it again at each opening.
  auto* popup = LoadOfferPopup<ProgressionPackCombo>(comboOfferPopup, "ComboOfferPopup");
  if (!popup) return back();
  RefreshPrices();
  InitLoadingPopup();
  InitPurchaseNoticePopup(PurchasedPopupType::Default);
  // From here the popup owns onBack, so the early returns above are the only ones that run it
  // directly.
  popup->Set(source, position, std::move(onBack));
  popup->MoveOnscreen(false);
}

void MenuManager::HideProgressionComboPackPopup() { Hide(comboOfferPopup.Get()); }

// ---- Equipment diamond offer ---------------------------------------------------------------------

void MenuManager::DisplayEquipmentOfferCoin(IAPImpressionSource source, IAPImpressionPosition position,
                                            std::function<void(bool)> finishCallback) {
  if (!OfferGate(*this)) return;
  // The offer sells what the shop sells: not while the shop itself cannot be opened.
  const MainMenu* screen = MainMenu::Instance();
  const MenuTabBtnUiHandler* shopButton = screen ? screen->GetTabMenuBtn(MenuTabRoute::Shop) : nullptr;
  // A button that cannot be found counts as locked. As with the other refusals in this method,
  // finishCallback is not run.
  if (!shopButton || shopButton->IsButtonLocked()) return;
  const bool existed = static_cast<bool>(equipmentOfferCoinPopup);
  auto* popup = LoadOfferPopup<EquipmentOfferCurrencyPopup>(equipmentOfferCoinPopup, "EquipmentOfferBuyCoin");
  if (!popup) return;
  if (existed) popup->transform().SetAsLastSibling();
  RefreshPrices();
  InitLoadingPopup();
  // Diamond purchases use the giant money notice instead of the default one, so that one is made
  // current.
  InitPurchaseNoticePopup(PurchasedPopupType::GiantMoneyPack);
  popup->Init();
  // The popup is initialised before its view is shown, and finishCallback passes to it here.
  popup->ShowView(MainMenu::PopupOpenFrom::None, std::move(finishCallback), true);
  popup->MoveOnscreen(false);
  // After showing: the model's showing resets its impression pair.
  popup->SetImpressionParamsOfferCurrency(source, position);
}

// ---- Cat offer -----------------------------------------------------------------------------------

void MenuManager::DisplayCatOfferPopup(IAPImpressionSource source, IAPImpressionPosition position,
                                       std::function<void()> callback, std::function<void()> displaySuccess) {
  if (!ConnectedOrAlert(*this)) return;
  // This and the next checks keep the offer from interrupting something else, and they refuse
  // silently. A room, screen or tutorial manager that does not exist is no obstacle.
  if (HasOpenPopup(exceptionOfflinePopup)) return;
  const GameRoomManager* room = GameRoomManager::Instance();
  // Outside the training exercise the offer does not open, whatever the other conditions say.
  if (room && room->CurrentExercise() != Exercise::Training) return;
  const MainMenu* screen = MainMenu::Instance();
  if (screen && screen->IsOpenFullTabMenuPopup()) return;
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  if (tutorial && tutorial->IsShowingTutorial()) return;
  const bool existed = static_cast<bool>(catOfferPopup);
  auto* popup = LoadOfferPopup<CatOfferPopup>(catOfferPopup, "CatOfferPopup");
  if (!popup) return;
  if (existed) popup->transform().SetAsLastSibling();
  InitLoadingPopup();
  popup->SetImpressionParams(source, position);
  engine::Ref<MenuManager> self(this);
  engine::Ref<PopupMenu> popupRef(popup);
  popup->Set(
      PriceOf(IAPItem::IAP_CAT_OFFER), ProductIdOf(IAPItem::IAP_CAT_OFFER),
      [self, popupRef, callback](const std::string&) {
        // Tested again because the player may have gone offline with the offer open. The loading
        // popup must not appear for a purchase that is not started.
        if (!self || !ConnectedOrAlert(*self)) return;
        self->ShowLoadingPopup(true);
        self->HandleCatOfferPurchase(WorldPosition(popupRef.Get()), false, [self, popupRef, callback] {
          if (self)
            if (OfflineEarningPopup* offline = self->offlineEarningPopup_.Get()) offline->ForceHideCatOfflineEarningOffer();
          CloseThen(popupRef.Get(), callback)();
        });
      },
      nullptr);
  // The store's price, or the item's default price before the store answers: never a fake one.
  if (const IAPManager* store = IAPManager::Instance()) popup->SetFakeDiscountPrice(store->GetLocalizedPrice(IAPItem::IAP_CAT_OFFER));
  popup->MoveOnscreen(false);
  if (auto* a = Analytics()) a->EventPopupShow("cat_offer");
  // Runs only when the popup has really been opened, so a caller can tell a shown offer from one
  // of the silent refusals above.
  if (displaySuccess) displaySuccess();
}

void MenuManager::HideCatOfferPopup() { Hide(catOfferPopup.Get()); }

// ---- Impressions of the purchases --------------------------------------------------------------

bool MenuManager::OfferImpressionOf(IAPItem item, IAPImpressionSource& source, IAPImpressionPosition& position) const {
  const auto open = [](const engine::Ref<PopupMenu>& slot) -> const PopupMenu* {
    const PopupMenu* popup = slot.Get();
    // A loaded but hidden popup still holds the pair of its last opening, so only an active one
    // may answer.
    return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
  };
  // Writes the outputs only when it returns true. On false the caller's source and position keep
  // their values, so defaults can be set beforehand. It is generic because the popup classes
  // passed in differ.
  const auto from = [&](const auto* popup) {
    if (!popup) return false;
    source = popup->P_IAPImpressionSource;
    position = popup->P_IAPImpressionPosition;
    return true;
  };
  const auto offer = [&](std::initializer_list<const engine::Ref<PopupMenu>*> slots) {
    // The first open popup in the list wins. For IAP_REMOVE_ADS with the main popup hidden and the
    // notice open, the first slot yields null and the notice supplies the pair. With both open,
    // the main popup does.
    for (const auto* slot : slots)
      if (from(dynamic_cast<const PurchasingPopupMenu*>(open(*slot)))) return true;
    return false;
  };
  switch (item) {
    case IAPItem::IAP_REMOVE_ADS: return offer({&noAdsPopup, &noAdsNoticePopup});
    case IAPItem::IAP_SUBSCRIPTION: return offer({&noAdsSubscriptionPopup, &noAdsSubscriptionNoticePopup});
    case IAPItem::IAP_GOLD_MEMBERSHIP: return offer({&goldMembershipPopup});
    case IAPItem::IAP_VIP_TICKET: return offer({&vipTicketPopup});
    case IAPItem::IAP_CAT_OFFER: return offer({&catOfferPopup});
    case IAPItem::IAP_STARTER_PACK: return from(dynamic_cast<const StarterPackPopup*>(open(starterPackPopup)));
    case IAPItem::IAP_EPIC_PACK: return from(dynamic_cast<const ProgressionPackPopup*>(open(destroyerPopup)));
    case IAPItem::IAP_LEGENDARY_PACK: return from(dynamic_cast<const ProgressionPackPopup*>(open(skyFallPopup)));
    // Both sale packs are sold from the same combo popup, so they share its pair.
    case IAPItem::IAP_EPIC_PACK_SALE:
    case IAPItem::IAP_LEGENDARY_PACK_SALE: return from(dynamic_cast<const ProgressionPackCombo*>(open(comboOfferPopup)));
    // Products without an offer popup in this list have no impression to report.
    default: return false;
  }
}
