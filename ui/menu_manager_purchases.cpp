// The popup hub's purchase operations and what each purchase grants. The store layer records the
// purchase with its transaction and saves after the grant, before it confirms it to the store, so
// everything here grants at once and leaves the notices to present it.
#include <algorithm>

#include "ads/game_ads_manager.h"
#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/once.h"
#include "core/outfit_database.h"
#include "core/timer.h"
#include "progression/vip_ticket_manager.h"
#include "engine/log.h"
#include "room/game_room_manager.h"
#include "room/pet_patrol_handler.h"
#include "services/game_analytics_manager.h"
#include "shop/iap_manager.h"
#include "shop/purchase_confirm_popup.h"
#include "shop/progression_pack_combo.h"
#include "shop/purchase_grants.h"
#include "ui/confirm_popup_menu.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/popup_menu.h"

namespace {

constexpr const char* kFailedText = "Your Transaction Cannot Be Completed";
constexpr const char* kCompleteText = "TRANSACTION COMPLETE";
constexpr const char* kRestoredText = "Restore purchase completed";

// Null when there is no game manager or it holds no state. The grant and reward methods below test
// this first and give nothing without it.
GameState* State() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GameState : nullptr;
}

const GameAdsManager& Values() { return PurchaseOfferValues(); }

bool Contains(const std::vector<IAPItem>& items, IAPItem item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }

// The purchase event: from the shop with its source, from an offer popup with where and when
// that popup was shown.
void PurchaseEvent(IAPItem item, const std::string& orderId, bool isOnShop, bool isFreeTrial = false) {
  // These defaults describe a shop purchase. For an offer popup, OfferImpressionOf overwrites
  // both; if the hub does not know where that item was shown, no event is sent.
  IAPImpressionSource source = IAPImpressionSource::shop;
  IAPImpressionPosition position = IAPImpressionPosition::none;
  const MenuManager* hub = MenuManager::Instance();
  if (!isOnShop && !(hub && hub->OfferImpressionOf(item, source, position))) return;
  if (auto* a = Analytics()) a->EventPurchaseCompletedNew(item, orderId, source, position, isFreeTrial);
}

void HideBanner() {
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->HideBanner();
}

}  // namespace

// Without a notice popup there is nothing to wait for, so ok runs at once and the caller's flow
// goes on.
void MenuManager::SetNotice(ConfirmPopupMenu* notice, const std::string& text, std::function<void()> ok) {
  if (!notice) {
    if (ok) ok();
    return;
  }
  // The same wrapped callback is given to both of the notice's actions. Once lets it run a single
  // time, so using one action after the other does not repeat what follows.
  auto once = Once(std::move(ok));
  notice->Set(once, once, text);
}

// ---- The common flow --------------------------------------------------------------------------

namespace {

// Buys the item; success grants through the hub's grant table, failure says so.
void RunPurchase(MenuManager& hub, IAPItem item, engine::Vec3 pos, bool isOnShop, int useCase,
                 std::function<void()> callBack, std::function<void(const std::vector<IAPItem>&)> restore) {
  // The common path of the purchase handlers. The handler's restore callback goes to the store
  // beside the success and failure callbacks, because the store may answer with items already
  // owned; those must not go through the grant table and be paid again.
  IAPManager* store = IAPManager::Instance();
  // The store can answer long after this call returns, when the hub may be gone, so the callbacks
  // hold a reference and test it before use.
  engine::Ref<MenuManager> self(&hub);
  auto fail = [self] {
    if (!self) return;
    self->ShowLoadingPopup(false);
    self->DisplayAlertMessagePopup(kFailedText);
  };
  // A missing store is handled as a failed purchase: the loading popup closes and the player is
  // told, so the screen is not left waiting.
  if (!store) {
    fail();
    return;
  }
  store->Purchase(
      item,
      [self, item, pos, isOnShop, useCase, callBack](const std::string& orderId) {
        if (!self) return;
        self->ShowLoadingPopup(false);
        // The order id travels with the grant because the purchase event needs it. The loading
        // popup is closed first, so it does not cover the notice.
        self->GrantPurchase(item, pos, isOnShop, useCase, callBack, orderId);
      },
      fail, std::move(restore));
}

}  // namespace

void MenuManager::HandleRemoveAdsPurchase(engine::Vec3 buttonPos, bool isOnShop, int useCase,
                                          std::function<void()> callBack) {
  // Records the press, whatever the store answers. The completed purchase is a separate event,
  // sent by GrantPurchase.
  if (auto* a = Analytics()) a->AdsRemoveBuy();
  engine::Ref<MenuManager> self(this);
  // callBack is passed by copy because the restore callback keeps its own. The handlers without a
  // restore path move it instead.
  RunPurchase(*this, IAPItem::IAP_REMOVE_ADS, buttonPos, isOnShop, useCase, callBack,
              [self, callBack](const std::vector<IAPItem>& items) {
                // A restore pays no diamonds, money or tickets: it only hides the banner, says so,
                // and updates the no-ads buttons when the notice is answered.
                if (!self || !Contains(items, IAPItem::IAP_REMOVE_ADS)) return;
                self->ShowLoadingPopup(false);
                HideBanner();
                self->DisplayAlertMessagePopup(kRestoredText, [self, callBack] {
                  if (self) self->CheckingNoAdButtonsStatus(false);
                  if (callBack) callBack();
                });
              });
}

void MenuManager::HandleRemoveAdsSubscriptionPurchase(engine::Vec3 buttonPos, bool isOnShop, int useCase,
                                                      std::function<void()> callBack) {
  engine::Ref<MenuManager> self(this);
  RunPurchase(*this, IAPItem::IAP_SUBSCRIPTION, buttonPos, isOnShop, useCase, callBack,
              [self, callBack](const std::vector<IAPItem>& items) {
                if (!self || !Contains(items, IAPItem::IAP_SUBSCRIPTION)) return;
                self->CheckingNoAdButtonsStatus(false);
                // A restored subscription goes through the renewal reward, marked as coming from a
                // restore, and not through the first purchase reward in GrantPurchase.
                self->DisplaySubscriptionRenewalReward(SubscriptionReceiveSkipTicketPosition::restore, nullptr);
                self->DisplayAlertMessagePopup(kRestoredText, callBack);
                self->ShowLoadingPopup(false);
                HideBanner();
              });
}

void MenuManager::HandleGoldMembershipPurchase(engine::Vec3 buttonPos, bool isOnShop, std::function<void()> callBack) {
  engine::Ref<MenuManager> self(this);
  RunPurchase(*this, IAPItem::IAP_GOLD_MEMBERSHIP, buttonPos, isOnShop, 0, callBack,
              [self, callBack](const std::vector<IAPItem>& items) {
                if (!self || !Contains(items, IAPItem::IAP_GOLD_MEMBERSHIP)) return;
                // The membership's diamonds, income and gifts are not given again on a restore;
                // only the no-ads state of the buttons is refreshed.
                self->CheckingNoAdButtonsStatus(false);
                self->DisplayAlertMessagePopup(kRestoredText, callBack);
                HideBanner();
                self->ShowLoadingPopup(false);
              });
}

void MenuManager::HandleVipTicketPurchase(bool isOnShop, std::function<void()> callBack) {
  if (auto* a = Analytics()) a->VipTicketBuy();
  engine::Ref<MenuManager> self(this);
  RunPurchase(*this, IAPItem::IAP_VIP_TICKET, {}, isOnShop, 0, callBack, [self, callBack](const std::vector<IAPItem>& items) {
    if (!self) return;
    // Closed before the list is searched, so the loading popup goes away even when the ticket is
    // not among the restored items.
    self->ShowLoadingPopup(false);
    if (Contains(items, IAPItem::IAP_VIP_TICKET)) self->DisplayAlertMessagePopup(kRestoredText, callBack);
  });
}

void MenuManager::HandleDoubleIncomePurchase(std::function<void()> callBack) {
  engine::Ref<MenuManager> self(this);
  // Double income has no place on an offer popup here: the purchase is passed as made in the shop
  // and without a button position.
  RunPurchase(*this, IAPItem::IAP_DOUBLE_INCOME, {}, true, 0, callBack, [self, callBack](const std::vector<IAPItem>& items) {
    if (!self) return;
    self->ShowLoadingPopup(false);
    if (Contains(items, IAPItem::IAP_DOUBLE_INCOME)) self->DisplayAlertMessagePopup(kRestoredText, callBack);
  });
}

void MenuManager::HandleStarterPackPurchase(engine::Vec3 buttonPosition, bool isOnShop, std::function<void()> callBack) {
  // The null restore means this pack has no restore answer of its own; the same is true of the
  // progression packs.
  RunPurchase(*this, IAPItem::IAP_STARTER_PACK, buttonPosition, isOnShop, 0, std::move(callBack), nullptr);
}

void MenuManager::HandleProgressionPackPurchase(IAPItem iapItem, engine::Vec3 buttonPosition, bool isOnShop, bool,
                                                std::function<void()> callBack) {
  // A pack gives its item once. A second press while the store answers the first charges
  // nothing (the first's answer closes the loading popup), and a pack no longer on offer (its
  // item owned, bought a moment ago from a popup still on screen) is not sold.
  if (const IAPManager* store = IAPManager::Instance(); store && store->IsPurchaseWaiting()) {
    engine::Log::Info("[MenuManager] A purchase waits for the store; {} is not bought again", ToString(iapItem));
    return;
  }
  if (!MainMenu::IsProgressionPackAvailable(iapItem)) {
    engine::Log::Info("[MenuManager] {} is not on offer; nothing is bought", ToString(iapItem));
    // The store is not asked on this path, so no answer will come to close the loading popup; it
    // has to be closed here.
    ShowLoadingPopup(false);
    return;
  }
  RunPurchase(*this, iapItem, buttonPosition, isOnShop, 0, std::move(callBack), nullptr);
}

void MenuManager::HandleCatOfferPurchase(engine::Vec3 buttonPos, bool isOnShop, std::function<void()> callBack) {
  engine::Ref<MenuManager> self(this);
  RunPurchase(*this, IAPItem::IAP_CAT_OFFER, buttonPos, isOnShop, 0, callBack,
              [self, callBack](const std::vector<IAPItem>& items) {
                if (!self) return;
                self->ShowLoadingPopup(false);
                if (!Contains(items, IAPItem::IAP_CAT_OFFER)) return;
                // The pet comes back with its record; its diamonds were paid with the purchase.
                self->GiveCatOfferPet();
                self->DisplayAlertMessagePopup(kRestoredText, callBack);
              });
}

// True means that a purchase was started, not that it succeeded; the outcome arrives later through
// the handlers' callbacks. False means the item cannot be bought this way, and nothing was shown.
bool MenuManager::BuyProduct(IAPItem item, std::function<void()> callBack) {
  const int i = static_cast<int>(item);
  // The range test runs on the number, before the switch, so a value outside the enum's products
  // is refused. It also comes before the loading popup, which no store answer would close for a
  // refused item.
  if (i < 1 || i > static_cast<int>(IAPItem::IAP_GOLD_MEMBERSHIP) || item == IAPItem::IAP_AUTO_TAP) return false;
  ShowLoadingPopup(true);
  // There is no button behind this call, so the reward flights get a zero position.
  const engine::Vec3 from{};
  // The named products need their own handler, for a restore answer, extra checks or events of
  // their own. The rest take the default and reach RunPurchase directly.
  switch (item) {
    case IAPItem::IAP_REMOVE_ADS: HandleRemoveAdsPurchase(from, true, 0, callBack); return true;
    case IAPItem::IAP_SUBSCRIPTION: HandleRemoveAdsSubscriptionPurchase(from, true, 0, callBack); return true;
    case IAPItem::IAP_GOLD_MEMBERSHIP: HandleGoldMembershipPurchase(from, true, callBack); return true;
    case IAPItem::IAP_VIP_TICKET: HandleVipTicketPurchase(true, callBack); return true;
    case IAPItem::IAP_DOUBLE_INCOME: HandleDoubleIncomePurchase(callBack); return true;
    case IAPItem::IAP_STARTER_PACK: HandleStarterPackPurchase(from, true, callBack); return true;
    case IAPItem::IAP_CAT_OFFER: HandleCatOfferPurchase(from, true, callBack); return true;
    case IAPItem::IAP_EPIC_PACK:
    case IAPItem::IAP_LEGENDARY_PACK:
    case IAPItem::IAP_EPIC_PACK_SALE:
    case IAPItem::IAP_LEGENDARY_PACK_SALE: HandleProgressionPackPurchase(item, from, true, false, callBack); return true;
    default: break;
  }
  RunPurchase(*this, item, from, true, 0, std::move(callBack), nullptr);
  return true;
}

// ---- The grant table --------------------------------------------------------------------------

bool MenuManager::GrantPurchase(IAPItem item, engine::Vec3 pos, bool isOnShop, int useCase, std::function<void()> callBack,
                                const std::string& orderId) {
  GameState* state = State();
  // Without a state nothing can be granted, and false tells the caller so. This comes before any
  // reward, so a failed grant leaves nothing half paid.
  if (!state) return false;
  const GameAdsManager& v = Values();
  engine::Ref<MenuManager> self(this);
  // Clears the hold on the top UI that pay sets. It is called from the flights later, so it
  // captures a reference to the hub; the lambdas below that capture by reference are called only
  // while this method runs.
  const auto releaseTopUI = [self] {
    if (self) self->IsPreventUpdateTopUI = false;
  };
  // Diamonds, minutes of income and tickets, with their flights; one save by the caller.
  const auto pay = [&](int diamonds, double minutes, int tickets, CoinReceivePosition coinAt, MoneyReceivePosition moneyAt) {
    // Set before the balances change, so the top counters do not jump ahead of the flying icons;
    // the flights release it.
    IsPreventUpdateTopUI = true;
    // Worked out once, so the money added and the money reported in the event are the same amount.
    const double money = PurchaseGrants::MinutesOfIncome(minutes);
    if (diamonds > 0) state->AddCoin(diamonds);
    if (minutes > 0) state->AddMoney(money, false, true);
    if (auto* a = Analytics()) {
      a->EventMoneyReceive(moneyAt, money);
      a->EventCoinReceive(coinAt, diamonds);
    }
    if (tickets > 0) state->AddAdFreeTicket(tickets);
    // The diamond flight is started even when money and tickets are zero, so the hold on the top
    // UI is always handed to at least one flight for release.
    DisplayCoinRewardEffect(pos, releaseTopUI);
    if (minutes > 0) DisplayMoneyRewardEffect(pos, releaseTopUI);
    if (tickets > 0) DisplayAdFreeTicketRewardEffect(pos, AdFreeTicketDestinationType::BOTTOM_MENU, releaseTopUI);
  };
  // The notice is filled before it is displayed. If it could not be loaded, SetNotice runs ok
  // straight away.
  const auto notice = [&](PurchasedPopupType type, const std::string& text, std::function<void()> ok) {
    SetNotice(InitPurchaseNoticePopup(type), text, std::move(ok));
    DisplayPurchasePopup(true);
  };
  // A pack's item: its card opens once the pack's icons have flown, compared with the bonuses
  // the player had before the item, and the Equipment tab's dot follows.
  const auto addEquipment = [&](int number, const char* source, bool closesCombo) {
    // Must be read before the item is added: afterwards the totals would already contain its bonus
    // and the unlock card would show no gain.
    const auto before = state->GetTotalEquipmentAddOn();
    // Numbers count from 1; a missing row grants nothing and shows no unlock popup.
    const EquipmentDatabase::Row item = EquipmentDatabase::AddEquipmentWithIndex(number - 1, true, source);
    if (!item) engine::Log::Info("[MenuManager] Equipment number {} is not granted (missing or owned)", number);
    // Without a new item there is no card to show, but a progression pack still needs the timer,
    // because the combo popup has to be closed.
    if (!item && !closesCombo) return;
    // Waits as long as the currency flight lasts. By then GrantPurchase has returned, so
    // everything is captured by value, and the hub by a reference that is tested.
    Timer::DelayedCall(CURRENCY_FLY_ANIMATION_DURATION, [self, item, before, closesCombo] {
      if (!self) return;
      // Closed as its X closes it, so a chain that opened it goes on.
      if (auto* combo = dynamic_cast<ProgressionPackCombo*>(self->comboOfferPopup.Get());
          closesCombo && combo && combo->gameObject().activeSelf())
        combo->OnBack();
      // Placed after the combo is closed, so an item that was not granted still closes the combo
      // but opens no card.
      if (!item) return;
      self->DisplayEquipmentUnlockPopup(*item, before.first, before.second);
      if (MainMenu* screen = MainMenu::Instance()) screen->CheckEquipmentNotification();
    }, this);
  };
  switch (item) {
    case IAPItem::IAP_REMOVE_ADS:
      HideBanner();
      CheckingNoAdButtonsStatus(false);
      pay(v.removeAdCoinsReward, v.removeAdInstantMoneyMinute, v.removeAdAdSkipTicket, CoinReceivePosition::removead_purchase,
          MoneyReceivePosition::remove_ad_product);
      PurchaseEvent(item, orderId, isOnShop);
      // The ticket source depends on the shop first and useCase second: a shop purchase is
      // "remove_ads_in_shop" whatever useCase is, while outside the shop useCase 1 gives
      // "deluxe_package_notice" and 0 gives "deluxe_package_mainscreen".
      if (auto* a = Analytics())
        a->EventAdFreeTicketReceive(
            isOnShop ? "remove_ads_in_shop" : useCase != 0 ? "deluxe_package_notice" : "deluxe_package_mainscreen",
            v.removeAdAdSkipTicket);
      notice(PurchasedPopupType::Default, kCompleteText, callBack);
      return true;
    case IAPItem::IAP_SUBSCRIPTION: {
      // Read before IsGotFreeTrial is set below; the reward depends on the old value.
      const bool trial = v.enableFreeTrialSubscription && !state->IsGotFreeTrial;
      // The reward is paid for the first subscription, or once for the trial. With 2 earlier
      // subscriptions and an unused trial it is paid; the next time the trial is marked as used
      // and the count is 3, so only the count and the notice follow.
      if (trial || state->NumberOfSubscriptionPurchased == 0) {
        NoAdsSubscriptionGeneralReward(pos, isOnShop, useCase);
        if (v.enableFreeTrialSubscription) state->IsGotFreeTrial = true;
      }
      CheckingNoAdButtonsStatus(false);
      // Raised after the test above, which needs zero to mean that no subscription was bought
      // before.
      state->NumberOfSubscriptionPurchased += 1;
      // SubscriptionInfo can be null and is tested before its trial flag is read; a missing one
      // counts as no trial. Without a store the event is not sent.
      if (const IAPManager* store = IAPManager::Instance())
        PurchaseEvent(item, orderId, isOnShop, store->SubscriptionInfo() && store->SubscriptionInfo()->isFreeTrial);
      notice(PurchasedPopupType::NoAds, "", callBack);
      HideBanner();
      return true;
    }
    case IAPItem::IAP_GOLD_MEMBERSHIP:
      state->NumberOfGoldMembershipPurchased += 1;
      // Must run before the add-on gift. It pays replacement diamonds for the cat and double
      // income already owned, and the gift records both as purchased; in the other order each
      // member would be paid for products that were only just given.
      GoldMembershipGeneralReward(pos);
      GoldMembershipAddOnGift();
      // The gift has recorded the cat and double income: their icons show too.
      if (auto* gold = dynamic_cast<PurchaseConfirmPopupGoldMembership*>(InitPurchaseNoticePopup(PurchasedPopupType::GoldMembership)))
        gold->SetActiveIcon();
      CheckingNoAdButtonsStatus(false);
      PurchaseEvent(item, orderId, isOnShop);
      notice(PurchasedPopupType::GoldMembership, "", callBack);
      HideBanner();
      return true;
    case IAPItem::IAP_VIP_TICKET:
      // The ticket's reward is given by its own manager, so pay is not used here.
      if (VipTicketManager* vip = VipTicketManager::Instance()) vip->VipTicketAddOn();
      DisplayMoneyRewardEffect(nullptr);
      PurchaseEvent(item, orderId, isOnShop);
      notice(PurchasedPopupType::VipTicket, "", callBack);
      return true;
    case IAPItem::IAP_DOUBLE_INCOME:
      // Owning it doubles the income; nothing else to pay.
      PurchaseEvent(item, orderId, true);
      notice(PurchasedPopupType::Default, kCompleteText, callBack);
      return true;
    case IAPItem::IAP_STARTER_PACK:
      // The offer popup leaves before the rewards fly, so it does not cover them.
      if (PopupMenu* popup = starterPackPopup.Get()) popup->MoveOffscreen(nullptr);
      PurchaseEvent(item, orderId, isOnShop);
      pay(v.starterPackCoinReward, v.starterPackInstantMoneyMinute, 0, CoinReceivePosition::starter_pack_purchase,
          MoneyReceivePosition::starterpack_product);
      // The false says that no combo popup is to be closed: if the item is missing or owned,
      // addEquipment then stops without starting a timer.
      addEquipment(v.starterPackItemRewardID, "starter_pack", false);
      notice(PurchasedPopupType::Default, kCompleteText, callBack);
      return true;
    case IAPItem::IAP_EPIC_PACK:
    case IAPItem::IAP_EPIC_PACK_SALE:
    case IAPItem::IAP_LEGENDARY_PACK:
    case IAPItem::IAP_LEGENDARY_PACK_SALE: {
      // The sale items differ from the normal ones only in the product bought: both are paid with
      // the same diamonds, minutes and equipment number.
      const bool legendary = item == IAPItem::IAP_LEGENDARY_PACK || item == IAPItem::IAP_LEGENDARY_PACK_SALE;
      // Both offer popups are moved away, whichever pack was bought and wherever it was bought
      // from; an empty slot is skipped.
      for (PopupMenu* popup : {destroyerPopup.Get(), skyFallPopup.Get()})
        if (popup) popup->MoveOffscreen(nullptr);
      PurchaseEvent(item, orderId, isOnShop);
      pay(legendary ? v.legendaryPackCoinReward : v.epicPackCoinReward,
          legendary ? v.legendaryPackInstantMoneyMinute : v.epicPackInstantMoneyMinute, 0,
          legendary ? CoinReceivePosition::pack_legendary : CoinReceivePosition::pack_epic,
          legendary ? MoneyReceivePosition::pack_legendary : MoneyReceivePosition::pack_epic);
      addEquipment(legendary ? v.legendaryPackItemID : v.epicPackItemID, legendary ? "pack_legendary" : "pack_epic", true);
      notice(PurchasedPopupType::Default, kCompleteText, callBack);
      // Runs after the item was added, so the pack just bought counts as unavailable. The combo
      // itself closes later, when the timer in addEquipment runs out.
      if (auto* combo = dynamic_cast<ProgressionPackCombo*>(comboOfferPopup.Get())) combo->HideUnavailablePacks();
      return true;
    }
    case IAPItem::IAP_CAT_OFFER:
      AddCatOfferIAPReward(pos);
      PurchaseEvent(item, orderId, isOnShop);
      notice(PurchasedPopupType::Default, kCompleteText, callBack);
      return true;
    // Here callBack runs directly, without a notice in this method, and only if the pack was
    // granted. The comma expression turns the call into true, so the result is that of
    // GrantShopPack.
    default: return PurchaseGrants::GrantShopPack(item, orderId) && (callBack ? (callBack(), true) : true);
  }
}

// Shared by the purchase and both restore paths, so it gives only the pet and no diamonds; those
// are added by AddCatOfferIAPReward.
void MenuManager::GiveCatOfferPet() {
  // The pet is the player's now: its trial and its offer end.
  if (MainMenu* screen = MainMenu::Instance()) {
    screen->RemoveCatRW();
    screen->ActiveCatOfferContainer(false);
  }
  if (GameRoomManager* room = GameRoomManager::Instance()) {
    // The leading colons name the class, because the room has a method of the same name. A pet
    // already in the room is woken; otherwise one is created, so there are not two.
    if (::PetPatrolHandler* pet = room->PetPatrolHandler())
      pet->ForceWakeUp();
    else
      room->InitPet();
  }
}

void MenuManager::AddCatOfferIAPReward(engine::Vec3 buttonPosition) {
  GameState* state = State();
  if (!state) return;
  GiveCatOfferPet();
  // The same hold as in pay: set before the diamonds are added and released by the flight, which
  // tests that the hub still exists.
  IsPreventUpdateTopUI = true;
  state->AddCoin(Values().catOfferRewardCoin);
  if (auto* a = Analytics()) {
    a->EventCoinReceive(CoinReceivePosition::cat_offer, Values().catOfferRewardCoin);
    a->IAPItemReceive("cat_buff", "cat_offer", 1);
  }
  engine::Ref<MenuManager> self(this);
  DisplayCoinRewardEffect(buttonPosition, [self] {
    if (self) self->IsPreventUpdateTopUI = false;
  });
}

// ---- Subscription and membership rewards ------------------------------------------------------

void MenuManager::NoAdsSubscriptionGeneralReward(engine::Vec3 buttonPos, bool isOnShop, int useCase) {
  GameState* state = State();
  if (!state) return;
  const GameAdsManager& v = Values();
  // Holds the top counters while the three balances change; each of the flights below can release
  // it.
  IsPreventUpdateTopUI = true;
  state->AddCoin(v.subscriptionCoinsReward);
  state->AddMoney(PurchaseGrants::MinutesOfIncome(v.subscriptionInstantMoneyMinute), false, true);
  state->AddAdFreeTicket(v.subscriptionAdSkipTicket);
  engine::Ref<MenuManager> self(this);
  const auto release = [self] {
    if (self) self->IsPreventUpdateTopUI = false;
  };
  DisplayCoinRewardEffect(buttonPos, release);
  DisplayMoneyRewardEffect(buttonPos, release);
  DisplayAdFreeTicketRewardEffect(buttonPos, AdFreeTicketDestinationType::BOTTOM_MENU, release);
  // The shop wins over useCase: in the shop it is "subscription_in_shop" even with useCase 2, and
  // outside it 2 gives "restore_subscription". A number above 2 is reported as the text "null".
  const char* ticketPosition = isOnShop        ? "subscription_in_shop"
                               : useCase == 0 ? "subscription_mainscreen"
                               : useCase == 1 ? "subscription_notice"
                               : useCase == 2 ? "restore_subscription"
                                              : "null";
  if (auto* a = Analytics()) {
    a->EventMoneyReceive(MoneyReceivePosition::subscription_product, PurchaseGrants::MinutesOfIncome(v.subscriptionInstantMoneyMinute));
    a->EventCoinReceive(CoinReceivePosition::subscription_purchase, v.subscriptionCoinsReward);
    a->EventAdFreeTicketReceive(ticketPosition, v.subscriptionAdSkipTicket);
  }
}

void MenuManager::GoldMembershipGeneralReward(engine::Vec3 buttonPos) {
  GameState* state = State();
  if (!state) return;
  const GameAdsManager& v = Values();
  // Starts from the membership's own diamonds and adds a replacement for each benefit already
  // owned. With 100 as the base, 50 for the cat and 30 for double income, a player who owns only
  // the cat gets 150.
  int diamonds = v.instantCoinReward;
  if (state->NoAdsPurchased()) diamonds += v.adRemovalReplaceCoin;
  if (state->CatOfferPurchased()) diamonds += v.catOfferReplaceCoin;
  if (state->DoubleIncomePurchased()) diamonds += v.doubleIncomeReplaceCoin;
  IsPreventUpdateTopUI = true;
  // Kept in a variable so that the balance and the event get the same amount.
  const double money = PurchaseGrants::MinutesOfIncome(v.instantMoneyRewardMinute);
  state->AddCoin(diamonds);
  state->AddMoney(money, false, true);
  if (auto* a = Analytics()) {
    a->EventMoneyReceive(MoneyReceivePosition::gold_subscription, money);
    a->EventCoinReceive(CoinReceivePosition::gold_subscription, diamonds);
  }
  engine::Ref<MenuManager> self(this);
  const auto release = [self] {
    if (self) self->IsPreventUpdateTopUI = false;
  };
  DisplayCoinRewardEffect(buttonPos, release);
  DisplayMoneyRewardEffect(buttonPos, release);
}

// Gives the membership's lasting gifts. Each part checks what the player already has, so running
// it again does not record a product or add an outfit twice.
void MenuManager::GoldMembershipAddOnGift() {
  GameState* state = State();
  if (!state) return;
  if (!state->CatOfferPurchased()) {
    // The cat is recorded like a purchase, without asking the store, so CatOfferPurchased is
    // expected to hold from here on. The flag below keeps apart a cat that came with the
    // membership from one that was bought.
    state->Purchasing(IAPItem::IAP_CAT_OFFER, "");
    if (MainMenu* screen = MainMenu::Instance()) screen->ActiveCatOfferContainer(false);
    state->IsCatPurchasedThroughGoldMembership = true;
    if (auto* a = Analytics()) a->IAPItemReceive("cat_buff", "gold_subscription", 1);
  }
  if (!state->DoubleIncomePurchased()) {
    // The same pattern as for the cat: record the product, then mark it as coming through the
    // membership.
    state->Purchasing(IAPItem::IAP_DOUBLE_INCOME, "");
    state->IsDoubleIncomePurchasedThroughGoldMembership = true;
  }
  state->UpdateCharacterBodySkinType(BodyAvatarType::MIDAS, false);
  // Outfit set 1 once, however often the gift runs.
  if (const auto outfit = OutfitDatabase::GetOutfitItem(1)) {
    // Ownership is decided by ID, not by position, since the player's list can be in any order.
    const bool owned = std::any_of(state->OutfitItems.begin(), state->OutfitItems.end(),
                                   [&](const OutfitItemProperty& o) { return o.ID == outfit->ID; });
    if (!owned) {
      state->AddNewOutfitItem(*outfit);
      if (auto* a = Analytics()) a->EventEquipmentUnlock("gold_subscription", outfit->ID, outfit->Name, "", false);
    }
  }
  // Outside the ownership tests, so the daily reward popup is asked for at each run, even when no
  // gift was new.
  DisplayGoldMembershipSubDailyReward();
}

// Either the reward popup receives finish or it runs here at once, so a chain of start-up popups
// goes on in both cases. The reward needs an active subscription, a renewal that can be claimed,
// and no claim made yet.
void MenuManager::CheckShowSubscriptionRenewalRewardPopup(std::function<void()> finish) {
  const GameState* state = State();
  if (state && state->IsNoAdsSubscriptionPurchased && state->IsCanReceiveSubscriptionRenewalsReward &&
      !state->IsHasReceiveSubscriptionRenewalsReward) {
    DisplaySubscriptionRenewalReward(SubscriptionReceiveSkipTicketPosition::renewals, std::move(finish));
    return;
  }
  if (finish) finish();
}

void MenuManager::ShowSubscriptionInfoPopup() {
  ShowSimplePopup(subscriptionInfoPopup, "ShopSubscriptionInfoPopup", true);
  // Sent whether or not the popup could be loaded: it records the tap on the info button, not the
  // showing. The membership's info popup below reports the same section.
  if (auto* a = Analytics()) a->ShopInfoButtonTap(ShopInfoButtonTapSection::subscription);
}

void MenuManager::ShowSubGoldMembershipInfoPopup() {
  ShowSimplePopup(subGoldMembershipInfoPopup, "ShopSubGoldMembershipPopup", true);
  if (auto* a = Analytics()) a->ShopInfoButtonTap(ShopInfoButtonTapSection::subscription);
}

// ---- The settings' restore --------------------------------------------------------------------

void MenuManager::RestoreClicked() {
  IAPManager* store = IAPManager::Instance();
  // Tested before the loading popup is shown: without an initialized store no answer would come to
  // close it.
  if (!store || !store->IsInitialized()) {
    DisplayAlertMessagePopup("Restore purchase failed!");
    return;
  }
  ShowLoadingPopup(true);
  engine::Ref<MenuManager> self(this);
  // The three callbacks are the restored, failed and nothing-to-restore answers. Each one first
  // tests the hub, then closes the loading popup, then tells the player the result.
  store->Restore(
      [self](const std::vector<IAPItem>& items) {
        if (!self) return;
        self->ShowLoadingPopup(false);
        self->CheckingNoAdButtonsStatus(false);
        // The pet lives in the room as well as in the records, so it has to be brought back here;
        // the other restored products need only the button refresh above.
        if (Contains(items, IAPItem::IAP_CAT_OFFER)) self->GiveCatOfferPet();
        self->DisplayAlertMessagePopup(kRestoredText);
      },
      [self] {
        if (!self) return;
        self->ShowLoadingPopup(false);
        self->DisplayAlertMessagePopup("Restore purchase failed!");
      },
      [self] {
        if (!self) return;
        self->ShowLoadingPopup(false);
        self->DisplayAlertMessagePopup("Nothing to restore");
      });
}
