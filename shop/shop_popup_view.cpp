/*
 * Keeps the records it is handed and turns them into cards, groups and a selected tab when the
 * view is activated. Activation fills the cards, applies the model's offer rules, then starts a
 * routine that picks the tab and scroll position at the end of the frame. The setters store
 * records without redrawing, so they have to run before activation to be seen. Tab choice and
 * offer rules meet in one step that shows the groups and records whether the tab is empty, and the
 * opening snap relies on that record to move past empty tabs. Presses travel the other way, from
 * card to view to the view's own event.
 */
#include "shop/shop_popup_view.h"

#include <cmath>
#include <stdexcept>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "services/game_analytics_manager.h"
#include "shop/purchase_grants.h"
#include "shop/shop_popup_coin_alert.h"
#include "shop/shop_popup_item_view.h"
#include "shop/shop_popup_model.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetCardActive(ShopPopupItemView* card, bool on) {
  if (card) card->gameObject().SetActive(on);
}

// Regular and sale variants both count, so a notice is raised whichever of the two is on show.
bool IsProgressionCard(ShopPopupOfferType type) {
  return type == ShopPopupOfferType::IAP_EPIC_PACK || type == ShopPopupOfferType::IAP_LEGENDARY_PACK ||
         type == ShopPopupOfferType::IAP_EPIC_PACK_SALE || type == ShopPopupOfferType::IAP_LEGENDARY_PACK_SALE;
}


}  // namespace

// Missing references are skipped here, so callers can use each pointer without a check.
std::vector<ShopPopupItemView*> ShopPopupView::AllButtons() const {
  std::vector<ShopPopupItemView*> all;
  if (freeIAPItem) all.push_back(freeIAPItem.Get());
  for (const auto* list : {&iapItems, &gymBagItems, &timeRushItems, &offerPackItems, &adFreeTicketItems})
    for (const auto& item : *list)
      if (item) all.push_back(item.Get());
  return all;
}

// Binds the cards present at this moment; one added to the lists later gets no listener. The
// lambda holds a reference rather than a bare this, so a press that arrives after the view is gone
// does nothing. Each listener id is kept beside its card for removal in OnDestroy.
void ShopPopupView::Awake() {
  engine::Ref<ShopPopupView> self(this);
  for (ShopPopupItemView* item : AllButtons())
    pressListeners_.emplace_back(item, item->OnShopButtonClick.Add([self](const std::string& id, engine::Vec3 position) {
      if (self) self->OnShopButtonClicked(id, position);
    }));
}

void ShopPopupView::OnDestroy() {
  // A card may be destroyed before the view, hence the check before its event is touched.
  for (auto& [item, id] : pressListeners_)
    if (item) item->OnShopButtonClick.Remove(id);
  pressListeners_.clear();
}

void ShopPopupView::ToggleView(bool isEnable, MainMenu::PopupOpenFrom openFrom) {
  // The origin is stored first, so the activation's snap uses it.
  popupOpenFrom = openFrom;
  gameObject().SetActive(isEnable);
}

ShopPopupItemView* ShopPopupView::OfferCard(ShopPopupOfferType type) const {
  for (const auto& card : offerPackItems)
    if (card && card->OfferType() == type) return card.Get();
  return nullptr;
}

// A list's buttons beyond its records have nothing to sell and stay hidden.
static void ShowRecordedOnly(const std::vector<engine::Ref<ShopPopupItemView>>& items, std::size_t records) {
  // With three buttons and two records, indices 0 and 1 are shown and index 2 is hidden.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]) items[i]->gameObject().SetActive(i < records);
}

// Without a model nothing is filled and no snap is started, so InitView has to come before the
// activation. Hiding surplus buttons comes first, then the remaining ones receive their records by
// index.
void ShopPopupView::OnEnable() {
  if (!model) return;
  ShowRecordedOnly(timeRushItems, timeRushPacks.size());
  ShowRecordedOnly(iapItems, iapCoinPacks.size());
  ShowRecordedOnly(adFreeTicketItems, iapAdFreeTicketPacks.size());
  if (freeIAPItem) freeIAPItem->gameObject().SetActive(!freeCoinPack.PackId.empty());
  for (std::size_t i = 0; i < timeRushPacks.size() && i < timeRushItems.size(); ++i)
    if (timeRushItems[i]) timeRushItems[i]->InitItemView(timeRushPacks[i]);
  // Offer cards are matched by type, not by index: the pack id yields the type, and the type finds
  // the card. Records with an unknown id or no card are passed over.
  for (const ShopItemViewData& record : offerPacks) {
    ShopPopupOfferType type = ShopPopupOfferType::None;
    if (!ShopPopupModel::IsOfferType(record.PackId, type)) continue;
    if (ShopPopupItemView* card = OfferCard(type)) card->InitItemView(record);
  }
  // The free item shares this condition: with no coin packs it is not initialised, even if its own
  // record has an id.
  if (!iapCoinPacks.empty()) {
    if (freeIAPItem) freeIAPItem->InitItemView(freeCoinPack);
    for (std::size_t i = 0; i < iapCoinPacks.size() && i < iapItems.size(); ++i) {
      if (!iapItems[i]) continue;
      iapItems[i]->InitItemView(iapCoinPacks[i]);
      iapItems[i]->ToggleIAPPromotion(model->IsIAPFirstTimePurchasePromotionValid(iapCoinPacks[i].PackId));
    }
  }
  if (!iapAdFreeTicketPacks.empty() && PurchaseOfferValues().activeAdFreeTicket)
    for (std::size_t i = 0; i < iapAdFreeTicketPacks.size() && i < adFreeTicketItems.size(); ++i)
      if (adFreeTicketItems[i]) adFreeTicketItems[i]->InitItemView(iapAdFreeTicketPacks[i]);
  UpdateOfferZoneView();
  // A snap still pending from an earlier activation is stopped, so two of them cannot both choose
  // a tab.
  if (snap_.Valid()) StopRoutine(snap_);
  snap_ = StartRoutine(C_SnapAtEndOfFrame());
}

// The wait lets this frame's layout work finish before positions are measured. The origin is read
// after the wait, so the latest value given to ToggleView counts.
engine::Routine ShopPopupView::C_SnapAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  SnapToContentIfNeeded(popupOpenFrom);
}

void ShopPopupView::UpdateOfferZoneView() {
  if (!model) return;
  const bool sale = MainMenu::IsProgressionPackSale();
  const bool epic = model->IsShowEpicPackOffer(), legendary = model->IsShowLegendaryPackOffer();
  // A sale swaps the card rather than adding one. With epic true and sale true, IAP_EPIC_PACK gets
  // false and IAP_EPIC_PACK_SALE gets true; with epic false both get false.
  const std::pair<ShopPopupOfferType, bool> cards[] = {
      {ShopPopupOfferType::IAP_STARTER_PACK, model->IsShowStarterPackOffer()},
      {ShopPopupOfferType::IAP_EPIC_PACK, epic && !sale},
      {ShopPopupOfferType::IAP_LEGENDARY_PACK, legendary && !sale},
      {ShopPopupOfferType::IAP_EPIC_PACK_SALE, epic && sale},
      {ShopPopupOfferType::IAP_LEGENDARY_PACK_SALE, legendary && sale},
      {ShopPopupOfferType::IAP_DOUBLE_INCOME, model->IsShowDoubleIncomeOffer()},
      {ShopPopupOfferType::IAP_VIP_TICKET, model->IsShowVipTicketOffer()},
      {ShopPopupOfferType::IAP_REMOVE_ADS, model->IsShowRemoveAdsOffer()},
      {ShopPopupOfferType::IAP_SUBSCRIPTION, model->IsShowNoAdsSubscriptionOffer()},
      {ShopPopupOfferType::IAP_GOLD_MEMBERSHIP, model->IsShowGoldMembershipOffer()},
      {ShopPopupOfferType::IAP_CAT_OFFER, model->IsShowCatOffer()},
  };
  for (const auto& [type, shown] : cards) SetCardActive(OfferCard(type), shown);
  // Has to follow the loop above, because it reads which cards are active.
  MarkProgressionNotices();
  SetTabItem();
  if (scrollView && scrollView->content) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*scrollView->content);
    // The stopped routine may have left the size fitter disabled; the new run enables it again
    // when it finishes.
    if (settling_.Valid()) StopRoutine(settling_);
    settling_ = StartRoutine(C_EnsureContentSizeFitterWorks());
  }
}

// Tests the card's own active flag, so a progression card counts even while its group is hidden by
// another tab. A notice that is already on is left alone, which preserves the player's seen mark.
void ShopPopupView::MarkProgressionNotices() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  for (const auto& card : offerPackItems) {
    if (!card || !IsProgressionCard(card->OfferType()) || !card->gameObject().activeSelf()) continue;
    ItemPackNotice& notice = state->notiItemPack[card->OfferType()];
    // Item1: the notice was turned on; Item2: the player has seen it.
    if (!notice.Item1) notice = {true, false};
  }
}

// Switches the fitter off for the rest of the frame and on again, which makes it size the content
// afresh. The component is looked up a second time because the content may have gone during the
// wait.
engine::Routine ShopPopupView::C_EnsureContentSizeFitterWorks() {
  engine::ContentSizeFitter* fitter =
      scrollView && scrollView->content ? scrollView->content->gameObject().GetComponent<engine::ContentSizeFitter>() : nullptr;
  if (!fitter) co_return;
  fitter->SetEnabled(false);
  co_await engine::EndOfFrame{};
  if (scrollView && scrollView->content)
    if (auto* again = scrollView->content->gameObject().GetComponent<engine::ContentSizeFitter>()) again->SetEnabled(true);
}

// The selected tab's button is made non-interactable, so it can't be pressed again while its tab
// is open. Each call reports a navigation to analytics, including the calls made by the opening
// snap as it passes over empty tabs.
void ShopPopupView::SetShopType(ShopTabType type) {
  shopTabType = type;
  const std::pair<ShopTabType, ShopMenuTab*> tabs[] = {{ShopTabType::SPECIAL, &specialTabMenu},
                                                        {ShopTabType::ITEM, &itemTabMenu},
                                                        {ShopTabType::SKIP_IT, &skipItTabMenu},
                                                        {ShopTabType::CURRENCY, &currencyTabMenu}};
  for (const auto& [tab, menu] : tabs) {
    if (menu->shopMenuTabBtn) menu->shopMenuTabBtn->SetInteractable(tab != type);
    SetActive(menu->selectingGO, tab == type);
  }
  SetTabItem();
  if (scrollView) scrollView->SetVerticalNormalizedPosition(1);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->ShopNavigation(type);
}

// Works in two passes: the groups are first shown by tab alone, then those of the selected tab are
// narrowed by the offer rules. Without a model the first pass stands and the placeholder keeps its
// previous state.
void ShopPopupView::SetTabItem() {
  const bool special = shopTabType == ShopTabType::SPECIAL, item = shopTabType == ShopTabType::ITEM,
             skip = shopTabType == ShopTabType::SKIP_IT, currency = shopTabType == ShopTabType::CURRENCY;
  SetActive(dailyOfferGroup, special);
  SetActive(noAdsOfferGroup, special);
  SetActive(boosterPackOfferGroup, special);
  SetActive(exclusivePackGroup, item);
  SetActive(adFreeTicketSlot, skip);
  SetActive(moneyPackGroup, currency);
  SetActive(coinPackGroup, currency);
  if (!model) return;
  const GameAdsManager& values = PurchaseOfferValues();
  switch (shopTabType) {
    case ShopTabType::SPECIAL: {
      const bool daily = model->IsShowStarterPackOffer();
      const bool noAds =
          model->IsShowRemoveAdsOffer() || model->IsShowNoAdsSubscriptionOffer() || model->IsShowGoldMembershipOffer();
      const bool booster = model->IsShowVipTicketOffer() || model->IsShowDoubleIncomeOffer() || model->IsShowCatOffer();
      SetActive(dailyOfferGroup, daily);
      SetActive(noAdsOfferGroup, noAds);
      SetActive(boosterPackOfferGroup, booster);
      ActiveDefaultNoneProductUI(!daily && !noAds && !booster, kOutOfOffer);
      break;
    }
    case ShopTabType::ITEM: {
      const bool exclusive = model->IsShowEpicPackOffer() || model->IsShowLegendaryPackOffer();
      SetActive(exclusivePackGroup, exclusive);
      const GameState* state = GameManager::CurrentState();
      // Tells an offer not yet reached from one that is used up. If levelActiveEpicPack were 5,
      // Progress 4 would give kComingSoon and Progress 5 kOutOfOffer. With no game state the text
      // is kOutOfOffer.
      const bool early = state && state->Progress < values.levelActiveEpicPack;
      ActiveDefaultNoneProductUI(!exclusive, early ? kComingSoon : kOutOfOffer);
      break;
    }
    case ShopTabType::SKIP_IT:
      SetActive(adFreeTicketSlot, values.activeAdFreeTicket);
      if (values.activeAdFreeTicket) UpdateAdFreeTicketAmount();
      ActiveDefaultNoneProductUI(!values.activeAdFreeTicket, kComingSoon);
      break;
    case ShopTabType::CURRENCY:
      // This tab is never marked empty, which gives the search for a filled tab a sure end.
      ActiveDefaultNoneProductUI(false, {});
      break;
    default: throw std::out_of_range("shopTabType");
  }
}

// The flag is stored even when the placeholder object is missing, since SnapToContentIfNeeded
// depends on it. The text is ignored when hiding.
void ShopPopupView::ActiveDefaultNoneProductUI(bool isActive, const std::string& txtContent) {
  SetActive(noneProductGroup, isActive);
  isNoneProductInTab = isActive;
  if (isActive && noneProductGroupTxt) noneProductGroupTxt->SetText(txtContent);
}

void ShopPopupView::SnapToContentIfNeeded(MainMenu::PopupOpenFrom openFrom) {
  if (!scrollView) return;
  engine::RectTransform* content = scrollView->content.Get();
  if (content) content->SetAnchoredPosition({0, 0});
  switch (openFrom) {
    case MainMenu::PopupOpenFrom::CoinButton: {
      // Selecting the tab comes before the measurement below, because it activates the coin pack
      // group and resets the scroll position.
      SetShopType(ShopTabType::CURRENCY);
      if (content && coinPackGroup) {
        // The coin pack group's height in the scroll view's own space brings the diamonds to the top.
        const engine::Vec3 inView = scrollView->transform().InverseTransformPoint(coinPackGroup->transform().position());
        // A group at y = -350 in the scroll view's space moves the content to y = 350.
        content->SetAnchoredPosition({0, std::abs(inView.y)});
      }
      break;
    }
    case MainMenu::PopupOpenFrom::MoneyButton:
      SetShopType(ShopTabType::CURRENCY);
      break;
    default:
      SetShopType(ShopTabType::SPECIAL);
      // The special tab's dot is cleared by its notification button once the main screen's dots exist.
      for (ShopTabType next : tabTypes) {
        // SetShopType changes both the flag and shopTabType, so each pass tests the tab just
        // opened. If SPECIAL and ITEM are empty and SKIP_IT has something to show, the walk opens
        // ITEM, then SKIP_IT, and breaks before CURRENCY.
        if (!isNoneProductInTab) break;
        if (next != shopTabType && static_cast<int>(next) > static_cast<int>(shopTabType)) SetShopType(next);
      }
      if (content) content->SetAnchoredPosition({0, 0});
      break;
  }
}

void ShopPopupView::OnShopButtonClicked(const std::string& productID, engine::Vec3 buttonPosition) {
  OnShopButtonClick.Invoke(productID, buttonPosition);
}

void ShopPopupView::OpenSubscriptionInfoPopup() {
  if (model) model->OpenSubscriptionInfoPopup();
}

void ShopPopupView::OpenSubscriptionInfoPopupGoldMembership() {
  if (model) model->OpenSubscriptionInfoPopupGoldMembership();
}

// Stores the records only; the cards take them over at the next OnEnable.
void ShopPopupView::SetCoinsPackData(ShopItemViewData freePack, std::vector<ShopItemViewData> coinPacks) {
  freeCoinPack = std::move(freePack);
  iapCoinPacks = std::move(coinPacks);
}

void ShopPopupView::ForceUpdateFreeIAPBtnView() {
  if (freeIAPItem) freeIAPItem->ForceUpdateBtnView();
}

void ShopPopupView::ForceUpdateTimeRushBtnView() {
  for (const auto& item : timeRushItems)
    if (item) item->ForceUpdateBtnView();
}

// Stops at the first card with this product id; an id that no card carries changes nothing.
void ShopPopupView::UpdateCoinIAPItemView(const std::string& productID, bool isPromotionActive) {
  for (const auto& item : iapItems)
    if (item && item->PackId() == productID) {
      item->ToggleIAPPromotion(isPromotionActive);
      return;
    }
}

// Needs the slot, the text and a game state together; if one is missing the old text stays.
void ShopPopupView::UpdateAdFreeTicketAmount() {
  const GameState* state = GameManager::CurrentState();
  if (adFreeTicketSlot && adFreeTicketAmountTxt && state)
    adFreeTicketAmountTxt->SetText(std::to_string(state->GetAdFreeTicket()));
}

void ShopPopupView::ShowCoinsAlert(engine::Vec3 buttonPos) {
  if (!coinsAlert) return;
  // The bubble's anchor goes to the button; the bubble rises from there.
  coinsAlert->transform().SetPosition(buttonPos);
  coinsAlert->ShowAlert();
}

// The index advances only when a card is found, so skipped records leave no gap. If the first of
// three records has no card, the other two get indices 0 and 1.
void ShopPopupView::SortOfferOrderIfNeeded() {
  int index = 0;
  for (const ShopItemViewData& record : offerPacks) {
    ShopPopupOfferType type = ShopPopupOfferType::None;
    if (!ShopPopupModel::IsOfferType(record.PackId, type)) continue;
    if (ShopPopupItemView* card = OfferCard(type)) card->transform().SetSiblingIndex(index++);
  }
}
