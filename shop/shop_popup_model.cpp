/*
 * Feeds the shop popup's view from the catalogue and carries out what its buttons ask for.
 * ShowView rebuilds the store packs, offers and Time Rush records, then toggles the view; a press
 * comes back through OnShopButtonClicked, which separates store purchases from those paid with
 * diamonds or an ad. Diamond and ticket packs are paid here through PurchaseGrants once the store
 * answers, while offers are handed to the menu manager. Answers arrive later, so the callbacks
 * hold copies and a checked reference to the popup. FinishWith reports to the opener's callback
 * and closes.
 */
#include "shop/shop_popup_model.h"

#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "core/community_links.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "progression/daily_mission_manager.h"
#include "progression/game_tutorial_manager.h"
#include "services/game_analytics_manager.h"
#include "shop/game_iap_manager.h"
#include "shop/iap_manager.h"
#include "shop/purchase_grants.h"
#include "shop/shop_popup_view.h"
#include "ui/menu_manager.h"

namespace {

GameState* State() { return GameManager::CurrentState(); }

const GameAdsManager& Values() { return PurchaseOfferValues(); }

GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }

// A price in its shortest decimal form, without a currency sign (4.99 x 2 reads 9.98).
std::string PlainNumber(float value) { return fmt::format("{}", value); }

// The cast cuts off the fraction: 1200.7 reads 1200.
std::string PlainDigits(double value) { return fmt::format("{}", static_cast<long long>(value)); }

}  // namespace

// Null while there is no game manager; the callers that fill lists then leave the view as it is.
GameIAPManager* ShopPopupModel::Catalogue() const {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GameIAPManager.get() : nullptr;
}

void ShopPopupModel::Awake() {
  PopupMenu::Awake();
  // Without a view there is nothing to listen to, and OnDestroy makes the same check before it
  // removes the listeners.
  if (!view) return;
  engine::Ref<ShopPopupModel> self(this);
  closeListener_ = view->OnBtnCloseClick.Add([self] {
    if (self) self->OnBack();
  });
  pressListener_ = view->OnShopButtonClick.Add([self](const std::string& packId, engine::Vec3 position) {
    if (self) self->OnShopButtonClicked(packId, position);
  });
}

void ShopPopupModel::OnDestroy() {
  if (view) {
    view->OnBtnCloseClick.Remove(closeListener_);
    view->OnShopButtonClick.Remove(pressListener_);
  }
  PopupMenu::OnDestroy();
}

void ShopPopupModel::OnEnable() {
  PopupMenu::OnEnable();
  // Each activation puts these defaults back, so SetImpressionParamsManual has to be called after
  // the popup is enabled to have an effect.
  P_IAPImpressionSource = IAPImpressionSource::pop_up_direct;
  P_IAPImpressionPosition = IAPImpressionPosition::custom;
}

void ShopPopupModel::Init() {
  PopupMenu::Init();
  if (view) view->InitView(this);
  // The first-purchase records are brought up to date before the packs that may carry the bonus
  // are handed to the view.
  if (GameState* state = State()) state->UpdateIAPFirstTimePurchaseRecordIfNeeded();
  SetViewDataForShopIAPPacks();
}

// Copies the fields that all kinds share. Prices and the reward text stay empty, because each
// caller formats them differently.
ShopItemViewData ShopPopupModel::Record(const IAPItemSet& item) {
  ShopItemViewData record;
  record.PackId = item.PackId;
  record.AdsCooldownDuration = item.AdsCooldownDuration;
  record.ProductDisplayName = item.Name;
  record.ShopPopupItemType = item.ShopPopupItemType;
  record.IsShowDiscount = item.ShowDiscountPrice;
  record.ProductLifetimeDuration = item.LifeTimeDuration;
  return record;
}

std::string ShopPopupModel::FakePrice(const std::string& packId, int factor) const {
  // A struck-through price is only shown beside a price the store gave: without it there is
  // nothing true to discount from.
  const IAPManager* store = IAPManager::Instance();
  const GameIAPManager* catalogue = Catalogue();
  // The empty result also switches the discount off, since the callers combine it with the
  // catalogue's flag.
  if (!store || !catalogue || !store->HasStorePrice(IAPManager::GetIapType(packId))) return {};
  return PlainNumber(catalogue->GetLocalizedPrice(packId) * static_cast<float>(factor));
}

void ShopPopupModel::SetViewDataForShopIAPPacks() {
  GameIAPManager* catalogue = Catalogue();
  if (!catalogue || !view) return;
  // Shared by the diamond and ticket packs, which differ only in the list they come from.
  const auto packs = [&](const std::vector<IAPItemSet>& items) {
    std::vector<ShopItemViewData> records;
    for (const IAPItemSet& item : items) {
      ShopItemViewData record = Record(item);
      record.ActualProductCost = catalogue->GetLocalizedPriceString(item.PackId);
      record.FakeProductCost = FakePrice(item.PackId, FAKE_PRICE_VALUE_MULTIPLIER);
      // Overrides the flag Record copied: a discount needs both the catalogue's setting and a
      // price to strike through.
      record.IsShowDiscount = item.ShowDiscountPrice && !record.FakeProductCost.empty();
      record.RewardQuantity = PlainDigits(item.RewardQuantity);
      records.push_back(std::move(record));
    }
    return records;
  };
  // Stays a default record with an empty pack id when the catalogue has no free pack; the view is
  // still given it.
  ShopItemViewData freePack;
  if (const IAPItemSet* free = catalogue->GetIAPItemSet(FREE_COIN_PACK)) {
    // The state keeps its own copy of the cooldown, renewed from the catalogue at each refill.
    if (GameState* state = State()) state->AdsCooldownDurationCoinPack = free->AdsCooldownDuration;
    freePack = Record(*free);
    freePack.RewardQuantity = PlainDigits(free->RewardQuantity);
  }
  view->SetCoinsPackData(std::move(freePack), packs(catalogue->GetIAPAdCoinPacksItems()));
  view->SetAdFreeTicketPackData(packs(catalogue->GetIAPAdFreeTicketItems()));
}

void ShopPopupModel::SetViewDataForOfferPacks() {
  GameIAPManager* catalogue = Catalogue();
  if (!catalogue || !view) return;
  std::vector<ShopItemViewData> records;
  for (const IAPItemSet& item : catalogue->GetOfferPackItems()) {
    ShopPopupOfferType type = ShopPopupOfferType::None;
    // Items whose pack id does not parse to an offer type are left out, as the view could not
    // match them to an offer.
    if (!IsOfferType(item.PackId, type)) continue;
    ShopItemViewData record = Record(item);
    const std::string& price = item.LocalizedPriceString;
    // Subscriptions carry their period: a price of 4.99 reads "4.99/month" for the gold membership
    // and "4.99/week" for the other one.
    record.ActualProductCost = type == ShopPopupOfferType::IAP_GOLD_MEMBERSHIP ? fmt::format("{}/month", price)
                               : type == ShopPopupOfferType::IAP_SUBSCRIPTION  ? fmt::format("{}/week", price)
                                                                               : price;
    // The starter pack has a factor of its own; the other offers use the same one as the store
    // packs.
    record.FakeProductCost = FakePrice(item.PackId, type == ShopPopupOfferType::IAP_STARTER_PACK ? FAKE_PRICE_VALUE_10_TIMES
                                                                                                : FAKE_PRICE_VALUE_MULTIPLIER);
    record.IsShowDiscount = item.ShowDiscountPrice && !record.FakeProductCost.empty();
    record.RewardQuantity = Currency::KiloFormat(item.RewardQuantity);
    records.push_back(std::move(record));
  }
  view->SetOfferPacksViewData(std::move(records));
}

void ShopPopupModel::SetViewDataForTimeRush() {
  GameIAPManager* catalogue = Catalogue();
  if (!catalogue || !view) return;
  // Must run before the items are read, or the records would show the reward amounts of an earlier
  // refresh.
  catalogue->UpdateTimeRushPackRewardQuantity();
  std::vector<ShopItemViewData> records;
  for (const IAPItemSet& item : catalogue->GetTimeRushItems()) {
    ShopItemViewData record = Record(item);
    record.ActualProductCost = item.LocalizedPriceString;
    record.RewardQuantity = Currency::KiloFormat(item.RewardQuantity);
    // Items without a cooldown are skipped, so their 0 does not overwrite the value of the one
    // that has it. If several had one, the last would count.
    if (item.AdsCooldownDuration > 0)
      if (GameState* state = State()) state->AdsCooldownDurationTimeRush = item.AdsCooldownDuration;
    records.push_back(std::move(record));
  }
  view->SetTimeRushViewData(std::move(records));
}

void ShopPopupModel::ShowView(MainMenu::PopupOpenFrom openFrom, std::function<void(bool)> callback,
                              bool purchasedCoinEffect) {
  // The store's prices may have arrived since the last showing.
  SetViewDataForShopIAPPacks();
  SetViewDataForOfferPacks();
  SetViewDataForTimeRush();
  // Replaces the callback of an earlier showing. It runs from FinishWith when a purchase ends;
  // closing the popup by hand does not call it.
  finishCallback = std::move(callback);
  hasPurchasedCoinEffect = purchasedCoinEffect;
  if (view) {
    // A new activation refills the lists and snaps for the origin.
    view->ToggleView(false, openFrom);
    // The records were handed over above, so the view already has current data when it is
    // activated.
    view->ToggleView(true, openFrom);
  }
}

void ShopPopupModel::SnapToContent(MainMenu::PopupOpenFrom openFrom) {
  if (view) view->SnapToContentIfNeeded(openFrom);
}

void ShopPopupModel::SetImpressionParamsManual(IAPImpressionSource iapSource, IAPImpressionPosition iapPosition) {
  P_IAPImpressionSource = iapSource;
  P_IAPImpressionPosition = iapPosition;
}

// ---- Offer rules -------------------------------------------------------------------------------

bool ShopPopupModel::IsShowRemoveAdsOffer() const {
  const GameState* state = State();
  // This and the rules below answer false while there is no game state, so an offer is not shown
  // before ownership can be checked.
  return state && state->NoAnyRemoveAdsPurchased();
}

bool ShopPopupModel::IsShowNoAdsSubscriptionOffer() const {
  const GameState* state = State();
  const GameAdsManager& v = Values();
  // The offer has to be enabled and its level reached, and a player who already removed the ads by
  // any purchase does not see it.
  return state && v.enableSubscription && v.IsSubscriptionLevelConditionValid() && state->NoAnyRemoveAdsPurchased();
}

bool ShopPopupModel::IsShowGoldMembershipOffer() const {
  const GameState* state = State();
  const GameAdsManager& v = Values();
  // The level is inclusive: with a threshold of 10 the offer appears at a progress of 10.
  return state && state->Progress >= v.enableLevelGoldMembershipIAP && v.enableGoldMembershipIAP &&
         !state->IsGoldMembershipSubscriptionPurchased;
}

bool ShopPopupModel::IsShowVipTicketOffer() const {
  const GameState* state = State();
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  // The tutorial's default level when the scene has no tutorial manager.
  const int level = tutorial ? tutorial->TournamentTutorialLevel : 6;
  return state && !state->VipTicketPurchased() && state->Progress >= level;
}

bool ShopPopupModel::IsShowDoubleIncomeOffer() const {
  const GameState* state = State();
  return state && !state->DoubleIncomePurchased();
}

// The three pack offers follow the main menu's own rules, so the shop and the menu agree on when
// they are available.
bool ShopPopupModel::IsShowStarterPackOffer() const { return MainMenu::IsStarterPackAvailable(); }
bool ShopPopupModel::IsShowEpicPackOffer() const { return MainMenu::IsEpicPackAvailable(); }
bool ShopPopupModel::IsShowLegendaryPackOffer() const { return MainMenu::IsLegendaryPackAvailable(); }

bool ShopPopupModel::IsShowCatOffer() const {
  const GameState* state = State();
  const GameAdsManager& v = Values();
  // Unlike the double income offer, this one also depends on a setting and a level.
  return state && !state->CatOfferPurchased() && v.enableCatOffer && state->Progress >= v.levelEnableCat;
}

bool ShopPopupModel::IsIAPFirstTimePurchasePromotionValid(const std::string& packId) const {
  const GameState* state = State();
  // Asks the same question as PayShopPack does before doubling, so the badge and the payment
  // follow one rule.
  return state && state->IsIAPFirstTimePurchaseBonusValid(packId);
}

// Writes type only on success. A caller that starts with None therefore still has None after a
// failure, which HandleIAPOfferPurchase relies on.
bool ShopPopupModel::IsOfferType(const std::string& packId, ShopPopupOfferType& type) {
  const auto parsed = ParseShopPopupOfferType(packId);
  if (!parsed || *parsed == ShopPopupOfferType::None) return false;
  type = *parsed;
  return true;
}

// ---- Presses -----------------------------------------------------------------------------------

void ShopPopupModel::OnShopButtonClicked(const std::string& packId, engine::Vec3 buttonPosition) {
  GameIAPManager* catalogue = Catalogue();
  const IAPItemSet* found = catalogue ? catalogue->GetIAPItemSet(packId) : nullptr;
  // An id the catalogue does not know is ignored, and so is a press while there is no catalogue.
  if (!found) return;
  // A copy: a purchase's answer may come after the catalogue was replaced.
  const IAPItemSet item = *found;
  // The flag separates items sold by the platform store from those paid with diamonds or an ad.
  if (item.IsIAP)
    HandleIAPPurchase(item, buttonPosition);
  else
    HandleSoftCurrencyPurchase(item, buttonPosition);
}

std::pair<IAPImpressionSource, IAPImpressionPosition> ShopPopupModel::PurchaseSource() const {
  // Inside the shop the source is fixed; elsewhere it is what OnEnable or
  // SetImpressionParamsManual stored.
  if (isOnShop) return {IAPImpressionSource::shop, IAPImpressionPosition::none};
  return {P_IAPImpressionSource, P_IAPImpressionPosition};
}

// Without a callback the popup stays open, so the player can go on shopping after a purchase.
void ShopPopupModel::FinishWith(bool success) {
  if (!finishCallback) return;
  // Called from a copy, because the callback may show this popup again and so replace
  // finishCallback while it runs.
  auto callback = finishCallback;
  callback(success);
  HideViewWithoutCallback();
}

void ShopPopupModel::HandleIAPPurchase(const IAPItemSet& item, engine::Vec3 position) {
  MenuManager* hub = MenuManager::Instance();
  // Raised before the store is asked, so that it covers the wait for the answer.
  if (hub) hub->ShowLoadingPopup(true);
  switch (item.ShopPopupItemType) {
    case ShopPopupItemType::COIN_PACK: HandleIAPCoinPurchase(item, position); return;
    case ShopPopupItemType::OFFER_PACK: HandleIAPOfferPurchase(item, position); return;
    case ShopPopupItemType::AD_FREE_PACK: HandleIAPAdFreeTicketPurchase(item, position); return;
    default:
      // No store path for this kind: nothing is bought and the loading popup does not stay up.
      engine::Log::Warning("[ShopPopupModel] {} is not sold through the store", item.PackId);
      if (hub) hub->ShowLoadingPopup(false);
      return;
  }
}

// Reports the tap, starts the purchase and leaves the rest to two callbacks: one pays and shows
// the reward, the other shows the failure.
void ShopPopupModel::HandleIAPCoinPurchase(const IAPItemSet& item, engine::Vec3 position) {
  const IAPItem iapType = IAPManager::GetIapType(item.PackId);
  // Sent before the store answers, so cancelled and failed attempts are counted as well.
  if (const IAPManager* store = IAPManager::Instance())
    if (auto* a = Analytics()) a->MoneyPackTap(store->GetProductId(iapType));
  const bool giant = item.PackId == GIANT_COIN_PACK;
  // item refers to a local of OnShopButtonClicked that may be gone when the store answers, so the
  // callbacks capture values and not the reference.
  const std::string packId = item.PackId;
  engine::Ref<ShopPopupModel> self(this);
  GameIAPManager* catalogue = Catalogue();
  catalogue->HandlePurchaseIAPItem(
      packId,
      [self, iapType, packId, giant, position](const std::string& orderId) {
        if (!self) return;
        // Read when the purchase completes and not when the button was pressed.
        const auto [source, where] = self->PurchaseSource();
        if (auto* a = Analytics()) a->EventPurchaseCompletedNew(iapType, orderId, source, where, false);
        // The store layer recorded the purchase; the diamonds and the first-purchase record are
        // granted here and reach its save together.
        PurchaseGrants::PayShopPack(iapType, orderId);
        // Read after the payment, so the effect is given the new balance with any first-purchase
        // bonus in it.
        const GameState* state = State();
        const int after = state ? state->GetCoin() : 0;
        self->ForceUpdateCoinNotificationOfShopButtons();
        MenuManager* hub = MenuManager::Instance();
        if (!hub) return;
        // The opener is told from the effect's own callback, not right away, since FinishWith
        // closes the popup. The pack's badge is checked again there, because this purchase may
        // have used up its bonus.
        hub->ShowShopIAPCoinRewardEffect(giant, after, true, position, true, self->hasPurchasedCoinEffect,
                                         [self, packId] {
                                           if (!self) return;
                                           if (self->view)
                                             self->view->UpdateCoinIAPItemView(
                                                 packId, self->IsIAPFirstTimePurchasePromotionValid(packId));
                                           self->FinishWith(true);
                                         });
      },
      [self, giant, position] {
        // Nothing was paid, so the effect gets an amount of 0 and no callback, and the opener is
        // told at once.
        if (!self) return;
        if (MenuManager* hub = MenuManager::Instance())
          hub->ShowShopIAPCoinRewardEffect(giant, 0, false, position, true, self->hasPurchasedCoinEffect, nullptr);
        self->FinishWith(false);
      });
}

// The menu manager buys and grants the offers; this method picks the handler and gives it a
// refresh to run afterwards.
void ShopPopupModel::HandleIAPOfferPurchase(const IAPItemSet& item, engine::Vec3 position) {
  MenuManager* hub = MenuManager::Instance();
  ShopPopupOfferType type = ShopPopupOfferType::None;
  // The result is not needed: an unknown id leaves None, which ends in the default case below.
  IsOfferType(item.PackId, type);
  engine::Ref<ShopPopupModel> self(this);
  // Redraws the offer zone, where a bought offer may no longer qualify. The popup and its view are
  // checked because the call comes later.
  auto refresh = [self] {
    if (self && self->view) self->view->UpdateOfferZoneView();
  };
  if (!hub) return;
  switch (type) {
    case ShopPopupOfferType::IAP_STARTER_PACK: hub->HandleStarterPackPurchase(position, isOnShop, refresh); return;
    case ShopPopupOfferType::IAP_DOUBLE_INCOME: hub->HandleDoubleIncomePurchase(refresh); return;
    case ShopPopupOfferType::IAP_SUBSCRIPTION:
      hub->HandleRemoveAdsSubscriptionPurchase(position, isOnShop, static_cast<int>(ShowSubscriptionBannerState::MainPopup),
                                               refresh);
      return;
    case ShopPopupOfferType::IAP_REMOVE_ADS: hub->HandleRemoveAdsPurchase(position, isOnShop, 0, refresh); return;
    case ShopPopupOfferType::IAP_VIP_TICKET: hub->HandleVipTicketPurchase(isOnShop, refresh); return;
    case ShopPopupOfferType::IAP_CAT_OFFER: hub->HandleCatOfferPurchase(position, isOnShop, refresh); return;
    // The four progression packs share one handler, and the store type passed along tells them
    // apart.
    case ShopPopupOfferType::IAP_EPIC_PACK:
    case ShopPopupOfferType::IAP_LEGENDARY_PACK:
    case ShopPopupOfferType::IAP_EPIC_PACK_SALE:
    case ShopPopupOfferType::IAP_LEGENDARY_PACK_SALE:
      hub->HandleProgressionPackPurchase(IAPManager::GetIapType(item.PackId), position, isOnShop,
                                         isOnProgressionComboPopup, refresh);
      return;
    case ShopPopupOfferType::IAP_GOLD_MEMBERSHIP: hub->HandleGoldMembershipPurchase(position, isOnShop, refresh); return;
    default:
      engine::Log::Warning("[ShopPopupModel] The offer {} has no purchase", item.PackId);
      // HandleIAPPurchase raised the loading popup, and no purchase starts here that could take it
      // down.
      hub->ShowLoadingPopup(false);
      return;
  }
}

// Follows the same path as the diamond packs, but counts tickets and has no first-purchase badge
// to refresh.
void ShopPopupModel::HandleIAPAdFreeTicketPurchase(const IAPItemSet& item, engine::Vec3 position) {
  const IAPItem iapType = IAPManager::GetIapType(item.PackId);
  engine::Ref<ShopPopupModel> self(this);
  Catalogue()->HandlePurchaseIAPItem(
      item.PackId,
      [self, iapType, position](const std::string& orderId) {
        if (!self) return;
        const bool onShop = self->isOnShop;
        if (auto* a = Analytics())
          a->EventPurchaseCompletedNew(iapType, orderId, onShop ? IAPImpressionSource::shop : IAPImpressionSource::pop_up_direct,
                                       onShop ? IAPImpressionPosition::none : IAPImpressionPosition::custom, false);
        PurchaseGrants::PayShopPack(iapType, orderId);
        const GameState* state = State();
        // Taken after the payment, so the effect is given the new number of tickets.
        const int after = state ? state->GetAdFreeTicket() : 0;
        if (MenuManager* hub = MenuManager::Instance())
          hub->ShowAdFreeTicketRewardEffect(after, true, position, true, [self] {
            if (self) self->FinishWith(true);
          });
      },
      [self, position] {
        if (!self) return;
        if (MenuManager* hub = MenuManager::Instance()) hub->ShowAdFreeTicketRewardEffect(0, false, position, true, nullptr);
        self->FinishWith(false);
      });
}

void ShopPopupModel::HandleSoftCurrencyPurchase(const IAPItemSet& item, engine::Vec3 position) {
  // Whatever is not the free diamond pack is treated as a Time Rush item priced in diamonds.
  if (item.ShopPopupItemType == ShopPopupItemType::COIN_PACK && item.IsFreeWithAds)
    HandleFreeCoinPack(item, position);
  else
    HandleTimeRush(item, position);
}

// The free pack pays in two ways. The first press opens the community link and pays at once; from
// then on each reward takes a rewarded video.
void ShopPopupModel::HandleFreeCoinPack(const IAPItemSet& item, engine::Vec3 position) {
  GameState* state = State();
  if (!state) return;
  const int amount = static_cast<int>(item.RewardQuantity);
  if (!state->IsShopDiscordBtnClicked) {
    // Returning before the flag is set keeps the community reward available for a later press with
    // a connection.
    if (!NetworkUtils::HasConnection()) return;
    const auto [android, ios] = FetchDiscordLink();
    SocialButton(android, ios);
    // Set before the reward is handled, because that ends in a redraw that reads this flag and
    // would show the community link again.
    state->IsShopDiscordBtnClicked = true;
    // Takes the same path as a watched video, so the community reward also starts the ad cooldown.
    HandleCoinAdsButtonBehaviour(true, item, position);
    if (auto* a = Analytics()) a->EventCoinReceive(CoinReceivePosition::community_click, amount);
    return;
  }
  GameAdsManager* ads = GameAdsManager::Instance();
  if (auto* a = Analytics()) {
    // Whether a video was ready is reported for each press, even when there is no ad manager to
    // show one.
    if (ads && ads->IsRewardedReady())
      a->VideoAdShowReadyEvent("shop_free_coin", "shop");
    else
      a->VideoAdShowNotReadyEvent("shop_free_coin", "shop");
    a->VideoAdOfferClickEvent("shop_free_coin", "shop");
  }
  if (!ads) return;
  engine::Ref<ShopPopupModel> self(this);
  // Exactly the values the callbacks need are captured, item included, since the video ends long
  // after this method has returned.
  ads->ShowRewardedVideo(
      [self, item, position, amount] {
        if (!self) return;
        self->HandleCoinAdsButtonBehaviour(true, item, position);
        if (auto* a = Analytics()) {
          a->VideoAdRewardDeliveredEvent("shop_free_coin", "shop");
          a->EventCoinReceive(CoinReceivePosition::reward_ads, amount);
        }
        // The larger balance may make a Time Rush item affordable.
        self->ForceUpdateCoinNotificationOfShopButtons();
        self->UpdateAdFreeTicketAmount();
      },
      [self, item, position] {
        if (self) self->HandleCoinAdsButtonBehaviour(false, item, position);
      });
}

// Finishes a free pack press, rewarded or not. The payment depends on success; the redraw at the
// end does not.
void ShopPopupModel::HandleCoinAdsButtonBehaviour(bool isSuccess, const IAPItemSet& item, engine::Vec3 position) {
  GameState* state = State();
  MenuManager* hub = MenuManager::Instance();
  if (isSuccess && state) {
    // The cooldown start and the cleared flag have to come before the redraw below, or the button
    // would find itself ready and offer the next video at once.
    GameAdsManager::SaveStartAdsTime(ShopPopupItemType::COIN_PACK);
    GameAdsManager::SetAdsReadyFlag(ShopPopupItemType::COIN_PACK, false);
    engine::Log::Info("Check Ads Ready : {}", state->IsCoinPackAdsReady);
    state->AddCoin(static_cast<int>(item.RewardQuantity));
    if (hub) hub->ShowShopIAPCoinRewardEffect(item.PackId == GIANT_COIN_PACK, state->GetCoin(), true, position, false, true, nullptr);
  }
  if (MainMenu* screen = MainMenu::Instance()) screen->ShopNotificationCheck();
  // Needed after a failure too: the press switched the button off, and the redraw switches it on
  // again.
  if (view) view->ForceUpdateFreeIAPBtnView();
}

void ShopPopupModel::HandleTimeRush(const IAPItemSet& item, engine::Vec3 position) {
  GameState* state = State();
  if (!state) return;
  // For these items the price is a number of diamonds, cut to a whole one.
  const int price = static_cast<int>(item.LocalizedPrice);
  // An exact balance is enough: 80 diamonds buy an item for 80, while 79 bring up the alert and
  // change nothing.
  if (state->GetCoin() < price) {
    if (view) view->ShowCoinsAlert(position);
    return;
  }
  MenuManager* hub = MenuManager::Instance();
  if (hub) hub->ShowLoadingPopup(true);
  const double moneyBefore = state->GetMoney();
  // The money first: spending the diamonds saves, so both reach the save file together.
  state->AddMoney(item.RewardQuantity, false, true);
  // Read on both sides of the payment, so the effect and the analytics use what was really added:
  // from 1000 to 1600 reports 600.
  const double moneyAfter = state->GetMoney();
  state->AddCoin(-price);
  // The effect is given the balance after the price was taken: 100 diamonds less 80 leaves 20.
  const int coinsAfter = state->GetCoin();
  if (hub) hub->ShowShopMoneyRewardEffect(item.PackId == TIME_RUSH_4_HOUR_PACK, position, coinsAfter, moneyBefore, moneyAfter);
  if (auto* a = Analytics()) {
    a->EventCoinSpend(CoinSpendPosition::time_rush_buy, price);
    a->EventMoneyReceive(MoneyReceivePosition::time_rush, moneyAfter - moneyBefore);
  }
  // Reached only once the item is paid for, so a refused press does not advance the daily mission.
  if (DailyMissionManager* missions = DailyMissionManager::Instance())
    missions->CheckingUpdateMissionProgress(DailyMissionType::BUY_CASH_RUSH);
}

// ---- The rest ----------------------------------------------------------------------------------

std::pair<std::string, std::string> ShopPopupModel::FetchDiscordLink() {
  const auto link = CommunityLinks::Find(DISCORD);
  // A missing entry gives two empty addresses, which SocialButton turns into doing nothing.
  return link ? std::pair{link->androidUrl, link->iosUrl} : std::pair<std::string, std::string>{};
}

void ShopPopupModel::SocialButton(const std::string& androidURL, const std::string&) {
  // The platform opener takes only web links; an empty one opens nothing.
  if (androidURL.empty()) return;
  if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->platform().OpenURL(androidURL);
}

void ShopPopupModel::OpenSubscriptionInfoPopup() {
  if (MenuManager* hub = MenuManager::Instance()) hub->ShowSubscriptionInfoPopup();
}

void ShopPopupModel::OpenSubscriptionInfoPopupGoldMembership() {
  if (MenuManager* hub = MenuManager::Instance()) hub->ShowSubGoldMembershipInfoPopup();
}

void ShopPopupModel::UpdateAdFreeTicketAmount() {
  if (view) view->UpdateAdFreeTicketAmount();
}

// Null without a view, so callers must check the result; the same holds for the rectangle below.
engine::Text* ShopPopupModel::GetAdFreeTicketAmountTxt() const { return view ? view->GetAdFreeTicketAmountTxt() : nullptr; }

engine::RectTransform* ShopPopupModel::GetFreeTicketAmountRect() const {
  return view ? view->GetFreeTicketAmountRect() : nullptr;
}

// Redraws the Time Rush buttons, whose prices are in diamonds, after the balance has changed.
void ShopPopupModel::ForceUpdateCoinNotificationOfShopButtons() {
  if (view) view->ForceUpdateTimeRushBtnView();
}

// Switches the view off before the base class closes the popup. The opener's callback is not run
// here.
void ShopPopupModel::OnBack() {
  if (view) view->ToggleView(false, MainMenu::PopupOpenFrom::None);
  PopupMenu::OnBack();
}

// Used by FinishWith after it has called the opener, so the result is not reported twice.
void ShopPopupModel::HideViewWithoutCallback() { OnBack(); }
