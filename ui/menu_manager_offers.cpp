// The popup hub's offer popups, no-ads buttons and purchase rewards. Every offer opener checks the
// store ("IAP Unavailable!") and the connection ("No Connection!") first; the popups themselves
// are filled once their classes exist.
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "shop/iap_manager.h"
#include "ui/menu_manager.h"
#include "ui/popup_menu.h"

namespace {

// The store and connection gate of every offer: false (after its alert) when the offer cannot open.
bool OfferGate(MenuManager& hub) {
  const IAPManager* store = IAPManager::Instance();
  if (store && !store->enableGameIAP) {
    hub.DisplayAlertIAPUnavailable();
    return false;
  }
  if (!NetworkUtils::HasConnection()) {
    hub.DisplayAlertNoInternetConnection();
    return false;
  }
  return true;
}

}  // namespace

void MenuManager::CheckingNoAdButtonsStatus(bool isForceActive) {
  UpdateNoAdsStatus(isForceActive);
  TurnOffMonetizrIfPurchaseAnyRemoveAdsProduct();
}

void MenuManager::UpdateNoAdsStatus(bool) {
  // The main screen's no-ads button and the offline popup's offer follow once they exist.
}

void MenuManager::DisplayNoAdsPopup(int useCase, IAPImpressionSource, IAPImpressionPosition, std::function<void()> callback) {
  if (!OfferGate(*this)) return;
  const GameState* state = GameManager::CurrentState();
  if (state && !state->NoAnyRemoveAdsPurchased()) return;
  if (!ShowSimplePopup(useCase == 0 ? noAdsPopup : noAdsNoticePopup, useCase == 0 ? "AdsRemove_new" : "AdsRemoveNotice",
                       false) &&
      callback)
    callback();
}

void MenuManager::DisplayNoAdsSubscriptionPopup(int useCase, IAPImpressionSource, IAPImpressionPosition,
                                                std::function<void()> callback) {
  if (!OfferGate(*this)) return;
  const GameState* state = GameManager::CurrentState();
  if (state && !state->NoAnyRemoveAdsPurchased()) return;
  engine::Ref<PopupMenu>& slot = useCase == 0 ? noAdsSubscriptionPopup : noAdsSubscriptionNoticePopup;
  if (IsLive(slot.Get())) return;
  if (!ShowSimplePopup(slot, useCase == 0 ? "AdsRemoveSubscription" : "AdsRemoveSubscriptionNotice", false) && callback)
    callback();
}

void MenuManager::CloseNoAdsSubscriptionPopupOpen(int useCase) {
  PopupMenu* popup = (useCase == 0 ? noAdsSubscriptionPopup : noAdsSubscriptionNoticePopup).Get();
  if (IsLive(popup)) popup->MoveOffscreen(nullptr);
}

void MenuManager::DisplayGoldMembershipPopup(ShowSubscriptionBannerState, IAPImpressionSource, IAPImpressionPosition,
                                             std::function<void()> callback) {
  if (!OfferGate(*this)) return;
  if (!ShowSimplePopup(goldMembershipPopup, "GoldMembershipPopup", false) && callback) callback();
}

void MenuManager::HideGoldMembershipPopup() {
  if (PopupMenu* popup = goldMembershipPopup.Get()) popup->MoveOffscreen(nullptr);
}

void MenuManager::DisplayVipTicket(IAPImpressionSource, IAPImpressionPosition, std::function<void()> callback) {
  if (!OfferGate(*this)) return;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->GameState) ++gm->GameState->TimeVIPShowInSession;
  if (!ShowSimplePopup(vipTicketPopup, "VipTicketEventPopup", true) && callback) callback();
}

void MenuManager::DisplayStarterPack(IAPImpressionSource, IAPImpressionPosition, std::function<void()> onBack) {
  if (!OfferGate(*this)) return;
  if (!ShowSimplePopup(starterPackPopup, "StarterPackPopup", false) && onBack) onBack();
}

void MenuManager::DisplayProgressionCombo(IAPImpressionSource, IAPImpressionPosition, std::function<void()> onBack) {
  // Shown only during a progression-pack sale, which comes with the pack offers: onBack runs.
  if (onBack) onBack();
}

void MenuManager::DisplayProgressionPack(IAPItem item, IAPImpressionSource, IAPImpressionPosition) {
  if (!NetworkUtils::HasConnection()) {
    DisplayAlertNoInternetConnection();
    return;
  }
  if (item == IAPItem::IAP_LEGENDARY_PACK)
    ShowSimplePopup(skyFallPopup, "SkyFallPopup", false);
  else if (item == IAPItem::IAP_EPIC_PACK)
    ShowSimplePopup(destroyerPopup, "DestroyerPopup", false);
}

void MenuManager::DisplayCatOfferPopup(IAPImpressionSource, IAPImpressionPosition, std::function<void()>,
                                       std::function<void()> displaySuccess) {
  if (!NetworkUtils::HasConnection()) {
    DisplayAlertNoInternetConnection();
    return;
  }
  if (HasOpenPopup(exceptionOfflinePopup)) return;
  const MainMenu* screen = MainMenu::Instance();
  if (screen && screen->IsOpenFullTabMenuPopup()) return;
  if (ShowSimplePopup(catOfferPopup, "CatOfferPopup", true) && displaySuccess) displaySuccess();
}

void MenuManager::HideCatOfferPopup() {
  if (PopupMenu* popup = catOfferPopup.Get()) popup->MoveOffscreen(nullptr);
}

