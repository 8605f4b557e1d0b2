/*
 * Decides whether a button shows its dot, from a saved flag or, for the polled types, from the
 * live game state. Enabling the button starts C_Poll for a polled type that has a saved entry;
 * another type shows its flag once. The poll asks PolledValue, saves the result where the type
 * allows it and passes it to ShowDot. BtnOnClick clears the flag and, for some types, also marks
 * the news behind it as seen.
 */
#include "ui/notification_button.h"

#include "core/date_time.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/log.h"
#include "shop/shop_popup_item_type.h"
#include "ui/main_menu.h"

namespace {
GameState* State() { return GameManager::CurrentState(); }
}  // namespace

void NotificationButton::OnEnable() { SetNotificationByType(); }

bool NotificationButton::IsPolledType(NotificationType type) {
  return type == NotificationType::IAP_PawfectPack || type == NotificationType::Shop_SpecialTab ||
         type == NotificationType::Shop_ItemsTab || type == NotificationType::Shop_MoneyTab;
}

void NotificationButton::SetNotificationByType() {
  const GameState* s = State();
  if (!s) return;
  const bool* saved = s->notificationDictionaryData.Find(notiType);
  // A polled type without a saved entry starts no poll here; it falls through and its dot is
  // hidden.
  if (saved && IsPolledType(notiType)) {
    TriggerAutoCheckNotification();
    return;
  }
  ShowDot(saved && *saved);
}

void NotificationButton::TriggerAutoCheckNotification() {
  // The running poll is stopped first, so repeated calls never leave two loops driving one dot.
  if (_checkNoti.Valid()) StopRoutine(_checkNoti);
  _checkNoti = {};
  if (IsPolledType(notiType)) _checkNoti = StartRoutine(C_Poll());
}

bool NotificationButton::PolledValue(NotificationType type) {
  const GameState* s = State();
  if (!s) return false;
  switch (type) {
    case NotificationType::IAP_PawfectPack: {
      const MainMenu* screen = MainMenu::Instance();
      // The saved flag is held back while the cat offer can be had for an ad and the icon is not
      // in OfferIAP. With the flag true and ads available, OfferIAP gives true and another status
      // false. Without a main menu the flag alone decides.
      const bool adOffer = screen && MainMenu::IsCatOfferAdsAvailable() && screen->catIconStatus != CatIconStatus::OfferIAP;
      return s->notificationDictionaryData.GetOr(type, false) && !adOffer;
    }
    case NotificationType::Shop_SpecialTab:
      // One offer that is active and not yet shown is enough to light the tab.
      return (s->IsVipTicketActived && !s->IsVipTicketShowed) || (s->ActiveStarterPack && !s->isShopStarterPackShowed) ||
             (s->IsCatOfferActived && !s->IsCatOfferShowed);
    case NotificationType::Shop_ItemsTab:
      return s->IsHasAnyItemPackNotice();
    case NotificationType::Shop_MoneyTab: {
      // The tab stays lit until the Discord button has been clicked, whatever the ads say; after
      // that a ready coin pack ad is needed.
      if (!s->IsShopDiscordBtnClicked || s->IsCoinPackAdsReady) return true;
      const GameManager* gm = GameManager::Instance();
      return gm && gm->CheckShopAdsReady(ShopPopupItemType::COIN_PACK, DateTime::Now());
    }
    default:
      return false;
  }
}

engine::Routine NotificationButton::C_Poll() {
  for (;;) {
    // The state is fetched anew each round, so a missing one skips that round without ending the
    // loop.
    if (GameState* s = State()) {
      const bool v = PolledValue(notiType);
      // The pet offer's poll only shows; its flag is the saved one.
      if (notiType != NotificationType::IAP_PawfectPack) {
        bool& saved = s->notificationDictionaryData[notiType];
        if (saved != v) saved = v;
      }
      ShowDot(v);
    }
    co_await engine::WaitSeconds{kPollSeconds};
  }
}

void NotificationButton::ShowDot(bool on) {
  if (notiDot && notiDot->activeSelf() != on) notiDot->SetActive(on);
}

void NotificationButton::BtnOnClick() {
  GameState* s = State();
  // A dot hidden by a parent counts as not showing, so such a click marks nothing as seen.
  if (!s || !notiDot || !notiDot->activeInHierarchy()) return;
  bool* saved = s->notificationDictionaryData.Find(notiType);
  if (!saved) {
    ShowDot(false);
    return;
  }
  if (!*saved) return;
  switch (notiType) {
    case NotificationType::Shop_MoneyTab:
      return;  // its dot goes only when its condition goes
    case NotificationType::Shop_ItemsTab:
      // Only entries with Item1 set get their Item2 mark; the others stay as they were.
      for (auto& [type, notice] : s->notiItemPack)
        if (notice.Item1) notice.Item2 = true;
      break;
    case NotificationType::Shop_SpecialTab:
      // These marks must accompany the cleared flag: PolledValue reads them, and without them the
      // next poll, within half a second, would light the dot again.
      if (s->ActiveStarterPack && !s->isShopStarterPackShowed) s->isShopStarterPackShowed = true;
      engine::Log::Error("IsVipTicketActived: {}", s->IsVipTicketActived ? "True" : "False");
      engine::Log::Error("IsVipTicketShowed: {}", s->IsVipTicketShowed ? "True" : "False");
      if (s->IsVipTicketActived && !s->IsVipTicketShowed) s->IsVipTicketShowed = true;
      if (s->IsCatOfferActived && !s->IsCatOfferShowed) s->IsCatOfferShowed = true;
      break;
    default:
      break;
  }
  *saved = false;
  ShowDot(false);
}
