// The popup hub's results of the shop's purchases: the notice when one is wanted, then the top
// bars' counters and the flying icons. Each holds the top bars' own refresh while its counters
// move, so the icons arrive before the numbers, and hides the loading popup at its end.
#include <memory>

#include "core/game_manager.h"
#include "core/once.h"
#include "room/head_menu.h"
#include "room/head_menu_shop.h"
#include "shop/purchase_confirm_popup.h"
#include "shop/shop_popup_model.h"
#include "ui/confirm_popup_menu.h"
#include "ui/menu_manager.h"

namespace {

// Captions for the Default notice; the giant pack notices are not given either of them.
constexpr const char* kCompleteText = "TRANSACTION COMPLETE";
constexpr const char* kFailedText = "Your Transaction Cannot Be Completed";
constexpr float kCounterSeconds = 1.5f;

// The null test comes first, so the result of Instance() can be passed in as it is. A bar whose
// object is inactive in the hierarchy is skipped.
bool Live(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

// Each bar is tested on its own, so one, both or neither may count up to the value.
void CoinCounters(int value) {
  if (HeadMenu* bar = HeadMenu::Instance(); Live(bar)) bar->UpdateCoinValue(value, true, true, kCounterSeconds, true);
  if (HeadMenuShop* bar = HeadMenuShop::Instance(); Live(bar)) bar->UpdateCoinValue(value, true, true, kCounterSeconds, true);
}

void MoneyCounters(double before, double after) {
  // Money is a double, so a difference of 0.1 or less in either direction counts as no change:
  // 5.00 to 5.05 gives tween = false, 5.00 to 5.99 gives true.
  const bool tween = after - before > 0.1 || before - after > 0.1;
  if (HeadMenu* bar = HeadMenu::Instance(); Live(bar)) bar->UpdateMoneyValue(before, after, tween, kCounterSeconds);
  if (HeadMenuShop* bar = HeadMenuShop::Instance(); Live(bar)) bar->UpdateMoneyValue(before, after, tween, kCounterSeconds);
}

// A giant pack's notice wears its decoration while it is up.
void Decorate(const engine::Ref<ConfirmPopupMenu>& notice, bool on) {
  // The cast gives null for an empty reference and for a notice of another class, so a plain
  // notice passes through untouched.
  if (auto* giant = dynamic_cast<PurchaseConfirmPopup*>(notice.Get())) giant->ActiveSpecialObj(on);
}

}  // namespace

// A success that wants no notice starts the counters and icons at once; otherwise they wait for
// the notice's OK. callBack and showEffectCoin matter only on the notice path, and callBack runs
// only after a success.
void MenuManager::ShowShopIAPCoinRewardEffect(bool isSpecialPack, int coinAfterChange, bool isPurchaseSuccess,
                                              engine::Vec3 buttonPosition, bool showTransactionResultPopup,
                                              bool showEffectCoin, std::function<void()> callBack) {
  // Raised before any notice opens, so the bars stay held for as long as the notice waits for its
  // OK.
  IsPreventUpdateTopUI = true;
  // The closures below run later, so they hold a Ref and test it instead of relying on a raw this.
  engine::Ref<MenuManager> self(this);
  // The single way out of the held state: passed as the end of the icon flight, or called directly
  // where no icons fly.
  auto release = [self] {
    if (!self) return;
    self->IsPreventUpdateTopUI = false;
    self->ShowLoadingPopup(false);
  };
  if (isPurchaseSuccess && !showTransactionResultPopup) {
    CoinCounters(coinAfterChange);
    DisplayCoinRewardEffect(buttonPosition, release);
    return;
  }
  // A failed special pack is not special here: it gets the Default notice with the failure text
  // and no decoration.
  const bool special = isPurchaseSuccess && isSpecialPack;
  ConfirmPopupMenu* notice = InitPurchaseNoticePopup(special ? PurchasedPopupType::GiantCoinPack : PurchasedPopupType::Default);
  engine::Ref<ConfirmPopupMenu> shown(notice);
  // Captures by value, because the parameters are gone by the time OK is pressed.
  auto ok = [self, shown, special, isPurchaseSuccess, coinAfterChange, showEffectCoin, buttonPosition, release, callBack] {
    if (!self) return;
    if (!isPurchaseSuccess) {
      release();
      return;
    }
    CoinCounters(coinAfterChange);
    // Without icons there is no flight to call release, so it must be called here or the top bars
    // would stay held.
    if (showEffectCoin)
      self->DisplayCoinRewardEffect(buttonPosition, release);
    else
      release();
    if (special) Decorate(shown, false);
    if (callBack) callBack();
  };
  if (special) Decorate(shown, true);
  SetNotice(notice, special ? "" : isPurchaseSuccess ? kCompleteText : kFailedText, ok);
  DisplayPurchasePopup(true);
}

// Takes no success flag, so there is no failure branch: a caller reaches this with a purchase that
// went through.
void MenuManager::ShowShopMoneyRewardEffect(bool isSpecialPack, engine::Vec3 buttonPos, int coinAfterChange,
                                            double moneyBeforeChange, double moneyAfterChange) {
  IsPreventUpdateTopUI = true;
  engine::Ref<MenuManager> self(this);
  // One closure serves both routes: run at once for an ordinary pack, or from the notice's OK for
  // a special one.
  auto counters = [self, buttonPos, coinAfterChange, moneyBeforeChange, moneyAfterChange] {
    if (!self) return;
    CoinCounters(coinAfterChange);
    MoneyCounters(moneyBeforeChange, moneyAfterChange);
    self->DisplayMoneyRewardEffect(buttonPos, [self] {
      // Tested again, since the hub may have gone between the start of the flight and its end.
      if (!self) return;
      self->IsPreventUpdateTopUI = false;
      self->ShowLoadingPopup(false);
    });
  };
  if (!isSpecialPack) {
    counters();
    return;
  }
  engine::Ref<ConfirmPopupMenu> notice(InitPurchaseNoticePopup(PurchasedPopupType::GiantMoneyPack));
  Decorate(notice, true);
  // The closure keeps its own Ref to the notice so that the decoration can be taken off after the
  // counters start.
  SetNotice(notice.Get(), "", [counters, notice] {
    counters();
    Decorate(notice, false);
  });
  DisplayPurchasePopup(true);
}

void MenuManager::ShowAdFreeTicketRewardEffect(int adFreeTicketAfterChange, bool isPurchaseSuccess,
                                               engine::Vec3 buttonPosition, bool showTransactionResultPopup,
                                               std::function<void()> callBack) {
  engine::Ref<MenuManager> self(this);
  auto fly = [self, adFreeTicketAfterChange, buttonPosition] {
    if (!self) return;
    self->UpdateAdFreeTicketValue(adFreeTicketAfterChange, true, true, kCounterSeconds);
    self->DisplayAdFreeTicketRewardEffect(buttonPosition, AdFreeTicketDestinationType::SHOP, [self] {
      if (!self) return;
      // The running count is stopped before the shop popup refreshes its own amount. The cast
      // skips that refresh when shopPopup is empty or holds another kind of popup.
      self->ticketCount_.Stop();
      if (auto* shop = dynamic_cast<ShopPopupModel*>(self->shopPopup.Get())) shop->UpdateAdFreeTicketAmount();
      self->ShowLoadingPopup(false);
    });
  };
  if (isPurchaseSuccess && !showTransactionResultPopup) {
    fly();
    return;
  }
  auto ok = [self, isPurchaseSuccess, fly, callBack] {
    if (!self) return;
    if (isPurchaseSuccess) {
      fly();
      if (callBack) callBack();
    } else {
      // Nothing was started for a failed purchase, so the loading popup is all there is to close.
      self->ShowLoadingPopup(false);
    }
  };
  SetNotice(InitPurchaseNoticePopup(PurchasedPopupType::Default), isPurchaseSuccess ? kCompleteText : kFailedText, ok);
  DisplayPurchasePopup(true);
}
