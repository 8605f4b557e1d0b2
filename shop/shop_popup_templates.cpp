/*
 * Builds the object trees of the shop in code: nodes, labels and buttons are created by small
 * helpers, and larger builders hang them together and fill the reference fields that the shop's
 * components read later. The shop and two information popups are registered as templates, while
 * the smaller diamond packs view is built on request around a model the caller already has. Views
 * start inactive, so a finished tree shows nothing of its view until something switches it on.
 * Button handlers hold a Ref to the component they call and test it on each press. Some helpers
 * read flags on the component passed to them, so those flags must be set first.
 */
#include "shop/shop_popup_templates.h"

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "room/custom_access_shop.h"
#include "room/head_menu_shop.h"
#include "shop/free_trial_tag_handler.h"
#include "shop/offer_zone_gold_member_ship_view.h"
#include "shop/offer_zone_remove_ad_pack_view.h"
#include "shop/offer_zone_starter_pack_view.h"
#include "shop/offer_zone_subscription_pack_view.h"
#include "shop/shop_popup_button_touch_zone.h"
#include "shop/shop_popup_button_view.h"
#include "shop/shop_popup_coin_alert.h"
#include "shop/shop_popup_item_view.h"
#include "shop/shop_popup_model.h"
#include "shop/shop_popup_view.h"
#include "shop/shop_subscription_info_popup.h"
#include "shop/shop_tab_btn.h"
#include "fights/check_free_ads_ui.h"
#include "ui/notification_button.h"

namespace shop_popups {

namespace {

using engine::GameObject;

// The active state is applied before the caller adds components or children, so whatever is put
// under an inactive node is built while that node is already off.
GameObject* Node(const char* name, GameObject* parent, bool active = true) {
  GameObject* go = GameObject::Create(name, parent);
  engine::RectOf(*go);
  go->SetActive(active);
  return go;
}

// With no text given, SetText is not called and the label keeps its component's default until its
// owner fills it in.
engine::Text* Label(const char* name, GameObject* parent, const std::string& text = {}) {
  auto* label = Node(name, parent)->AddComponent<engine::Text>();
  if (!text.empty()) label->SetText(text);
  return label;
}

// An item with its price button: title, reward, badge, and the button's texts.
ShopPopupItemView* Item(const char* name, GameObject* parent, bool freeButton = false, bool rewardText = true) {
  GameObject* go = Node(name, parent);
  auto* item = go->AddComponent<ShopPopupItemView>();
  item->itemDisplayTitle = Label("Title", go);
  // Offer cards pass false here, so their itemDisplayValue stays unset and code that fills rewards
  // must allow for that.
  if (rewardText) item->itemDisplayValue = Label("Reward", go);
  GameObject* buttonObject = Node("Buy", go);
  auto* buttonView = buttonObject->AddComponent<ShopPopupButtonView>();
  buttonView->button = buttonObject->AddComponent<engine::Button>();
  buttonView->touchZone = buttonObject->AddComponent<ShopPopupButtonTouchZone>();
  // The button shows the texts its record calls for.
  const auto hiddenLabel = [buttonObject](const char* labelName, const std::string& text = {}) {
    engine::Text* label = Label(labelName, buttonObject, text);
    // Starting hidden keeps a button that has no record yet from showing a blank price or, on the
    // free pack, the community caption.
    label->gameObject().SetActive(false);
    return label;
  };
  buttonView->normalText = hiddenLabel("Price");
  buttonView->beforeDiscountPriceText = hiddenLabel("PriceBeforeDiscount");
  buttonView->discountedPriceText = hiddenLabel("PriceDiscounted");
  if (freeButton) {
    // One button serves both stages of the free pack, so both flags are set together. Ordinary
    // items leave these flags and the fields below at their defaults.
    buttonView->isAdsBtn = buttonView->isJoinDiscordBtn = true;
    buttonView->discordText = hiddenLabel("JoinCommunity", "JOIN COMMUNITY");
    buttonView->loadingAnimation = Node("Loading", buttonObject, false);
    buttonView->redDot = Node("RedDot", buttonObject, false)->AddComponent<engine::Image>();
    buttonView->checkFreeAdsUi = buttonObject->AddComponent<CheckFreeAdsUI>();
  }
  item->buttonView = buttonView;
  return item;
}

// The card's object is named after its offer type. The temporary string lives until Item returns,
// which is long enough for the call but means the name pointer must not be kept beyond it.
ShopPopupItemView* Card(ShopPopupOfferType type, GameObject* parent) {
  // A card's own texts say what it gives.
  ShopPopupItemView* card = Item(std::string(ToString(type)).c_str(), parent, false, false);
  card->offerType = type;
  return card;
}

// Reads isCountdown, so the caller must set the pack's flags before calling. IAP_EPIC_PACK has it
// false and gets no Countdown label, leaving timeCountdown unset, while IAP_EPIC_PACK_SALE gets
// one.
void PackTexts(OfferZoneStarterPackView* pack, GameObject& card) {
  pack->itemNameTxt = Label("ItemName", &card);
  pack->coinReward = Label("Diamonds", &card);
  pack->moneyReward = Label("Money", &card);
  if (pack->isCountdown) pack->timeCountdown = Label("Countdown", &card);
}

// Works on the base type shared by the remove-ads and subscription cards. Only the subscription
// passes offlineCap as true; the other card's addOnOfflineHour stays unset.
void NoAdsTexts(OfferZoneNoAdsPackView* view, GameObject& card, bool offlineCap) {
  if (offlineCap) view->addOnOfflineHour = Label("OfflineHours", &card);
  view->coinRewardText = Label("Diamonds", &card);
  view->moneyRewardText = Label("Money", &card);
  view->adFreeTicketRewardText = Label("Tickets", &card);
}

// The handler stays with the button after this returns, so callers capture a Ref by value rather
// than a raw pointer or a local reference. A null caption makes a button without a text child, as
// for the header's plus buttons.
template <typename F>
engine::Button* Clickable(const char* name, GameObject* parent, const char* caption, F press) {
  auto* button = Node(name, parent)->AddComponent<engine::Button>();
  button->onClick.Add(press);
  if (caption) Label("Text", &button->gameObject(), caption);
  return button;
}

// The shop's currency header: money with its income, diamonds, the multiplier, and the plus
// buttons that jump to the diamonds or the money packs.
void Header(GameObject& root) {
  GameObject* header = Node("Header", &root);
  auto* bar = header->AddComponent<HeadMenuShop>();
  GameObject* money = Node("Money", header);
  bar->_shopMoneyIconAnchor = &engine::RectOf(*Node("MoneyIcon", money));
  bar->_shopMoneyValue = Label("MoneyValue", money);
  bar->_shopMoneySecondValue = Label("MoneySecondValue", money);
  GameObject* coin = Node("Coin", header);
  bar->_shopCoinIconAnchor = &engine::RectOf(*Node("CoinIcon", coin));
  bar->_shopCoinValue = Label("CoinValue", coin);
  // The value label sits inside this hidden node, so switching the one node on or off is enough
  // for both.
  GameObject* multiplier = Node("Multiplier", header, false);
  bar->_shopMultiplier = multiplier;
  bar->_shopMultiplierTxt = Label("Value", multiplier);
  engine::Ref<CustomAccessShop> access(header->AddComponent<CustomAccessShop>());
  Clickable("BtnShopMoneyPlus", money, nullptr, [access] {
    if (access) access->ShopClickedMoney();
  });
  Clickable("BtnShopCoinPlus", coin, nullptr, [access] {
    if (access) access->ShopClickedCoin();
  });
}

// The store's diamond packs, each with its first-purchase badge.
void CoinPacks(ShopPopupView& view, GameObject& group) {
  // Used by the full shop and by the diamond packs view, so a change here reaches both. The items
  // join iapItems in the order CoinPack1 to CoinPack5.
  for (const char* name : {"CoinPack1", "CoinPack2", "CoinPack3", "CoinPack4", "CoinPack5"}) {
    ShopPopupItemView* item = Item(name, &group);
    GameObject* badge = Node("FirstPurchaseBonus", &item->gameObject(), false);
    item->promotionReward = badge;
    item->promotionRewardText = Label("Text", badge);
    view.iapItems.emplace_back(item);
  }
}

void BuildShop(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto* model = root.AddComponent<ShopPopupModel>();
  Header(root);
  // The model and the header sit on or under the root, outside this node, so hiding the view
  // leaves them as they are.
  GameObject* viewObject = Node("View", &root, false);
  engine::RectOf(*viewObject).Stretch();
  auto* view = viewObject->AddComponent<ShopPopupView>();
  model->view = view;
  engine::Ref<ShopPopupView> viewRef(view);

  GameObject* tabs = Node("Tabs", viewObject);
  // Each row names, through a pointer to member, the ShopMenuTab field of the view that it fills.
  // On the ITEMS row, (view->*t.tab) is itemTabMenu, so its button and selection mark land there.
  // A new tab needs a row here and a field in the view.
  const struct {
    const char* name;
    const char* caption;
    ShopTabType type;
    ShopMenuTab ShopPopupView::*tab;
    NotificationType dot;
  } tabList[] = {
      {"TabSpecial", "SPECIAL", ShopTabType::SPECIAL, &ShopPopupView::specialTabMenu, NotificationType::Shop_SpecialTab},
      {"TabItems", "ITEMS", ShopTabType::ITEM, &ShopPopupView::itemTabMenu, NotificationType::Shop_ItemsTab},
      {"TabSkipIt", "SKIP IT", ShopTabType::SKIP_IT, &ShopPopupView::skipItTabMenu, NotificationType::Shop_AdsSkipTab},
      {"TabCurrency", "CURRENCY", ShopTabType::CURRENCY, &ShopPopupView::currencyTabMenu, NotificationType::Shop_MoneyTab}};
  for (const auto& t : tabList) {
    GameObject* tabObject = Node(t.name, tabs);
    auto* tabBtn = tabObject->AddComponent<ShopTabBtn>();
    tabBtn->shopTabType = t.type;
    tabBtn->shopPopupView = view;
    engine::Ref<ShopTabBtn> tabRef(tabBtn);
    // The tab's dot: a press clears what it announced.
    auto* dot = tabObject->AddComponent<NotificationButton>();
    dot->notiType = t.dot;
    dot->notiDot = Node("Dot", tabObject, false);
    engine::Ref<NotificationButton> dotRef(dot);
    // The view gets a direct handle on this tab's dot alone; the other dots are reached through
    // their own tab objects.
    if (t.type == ShopTabType::SPECIAL) view->specialTabNotification = dot;
    auto* button = tabObject->AddComponent<engine::Button>();
    // One press switches the tab first and then handles the dot. The two references are tested
    // separately, so either step still runs if the other component is gone.
    button->onClick.Add([tabRef, dotRef] {
      if (tabRef) tabRef->SetShopPopupType();
      if (dotRef) dotRef->BtnOnClick();
    });
    Label("Text", tabObject, t.caption);
    (view->*t.tab).shopMenuTabBtn = button;
    (view->*t.tab).selectingGO = Node("Selected", tabObject, false);
  }
  Clickable("BtnClose", viewObject, "X", [viewRef] {
    if (viewRef) viewRef->OnButtonCloseClicked();
  });

  GameObject* scroll = Node("Scroll", viewObject);
  auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
  scrollRect->horizontal = false;
  // The offer and pack groups are parented here rather than to the view, so they scroll together,
  // while the tabs, close button and alert stay put.
  GameObject* content = Node("Content", scroll);
  scrollRect->content = &engine::RectOf(*content);
  view->scrollView = scrollRect;

  // The group field is assigned first because the cards below take their parent from it.
  view->dailyOfferGroup = Node("DailyOffer", content);
  {
    ShopPopupItemView* card = Card(ShopPopupOfferType::IAP_STARTER_PACK, view->dailyOfferGroup.Get());
    auto* pack = card->gameObject().AddComponent<OfferZoneStarterPackView>();
    pack->isStarterPack = pack->isCountdown = true;
    PackTexts(pack, card->gameObject());
    // Cards from four groups share this one list. It ends with eleven entries: starter pack, the
    // three no-ads cards, the three boosters, then the four exclusive packs.
    view->offerPackItems.emplace_back(card);
  }
  view->noAdsOfferGroup = Node("NoAdsOffer", content);
  {
    ShopPopupItemView* removeAds = Card(ShopPopupOfferType::IAP_REMOVE_ADS, view->noAdsOfferGroup.Get());
    NoAdsTexts(removeAds->gameObject().AddComponent<OfferZoneRemoveAdPackView>(), removeAds->gameObject(), false);
    ShopPopupItemView* subscription = Card(ShopPopupOfferType::IAP_SUBSCRIPTION, view->noAdsOfferGroup.Get());
    auto* sub = subscription->gameObject().AddComponent<OfferZoneSubscriptionPackView>();
    NoAdsTexts(sub, subscription->gameObject(), true);
    // The tag handler and the subscription view both point at this same node, so when either one
    // shows or hides it, the other is affected too.
    GameObject* trial = Node("FreeTrial", &subscription->gameObject());
    auto* tag = subscription->gameObject().AddComponent<FreeTrialTagHandler>();
    tag->tagObject = trial;
    tag->freeTrialDurationText = Label("Text", trial);
    sub->dayFreeTrialGO = trial;
    Clickable("Info", &subscription->gameObject(), "i", [viewRef] {
      if (viewRef) viewRef->OpenSubscriptionInfoPopup();
    });
    ShopPopupItemView* gold = Card(ShopPopupOfferType::IAP_GOLD_MEMBERSHIP, view->noAdsOfferGroup.Get());
    auto* goldView = gold->gameObject().AddComponent<OfferZoneGoldMemberShipView>();
    goldView->instantCoinRewardTxt = Label("InstantDiamonds", &gold->gameObject());
    goldView->instantMoneyTimeRewardTxt = Label("InstantMoney", &gold->gameObject());
    goldView->dailyCoinRewardTxt = Label("DailyDiamonds", &gold->gameObject());
    goldView->dailyMoneyTimeRewardTxt = Label("DailyMoney", &gold->gameObject());
    Clickable("Info", &gold->gameObject(), "i", [viewRef] {
      if (viewRef) viewRef->OpenSubscriptionInfoPopupGoldMembership();
    });
    view->offerPackItems.insert(view->offerPackItems.end(), {removeAds, subscription, gold});
  }
  view->boosterPackOfferGroup = Node("BoosterPack", content);
  // These cards get no extra view component, so they have only the title and price button that
  // Item made.
  for (ShopPopupOfferType type :
       {ShopPopupOfferType::IAP_VIP_TICKET, ShopPopupOfferType::IAP_DOUBLE_INCOME, ShopPopupOfferType::IAP_CAT_OFFER})
    view->offerPackItems.emplace_back(Card(type, view->boosterPackOfferGroup.Get()));
  view->exclusivePackGroup = Node("ExclusivePack", content);
  for (ShopPopupOfferType type : {ShopPopupOfferType::IAP_EPIC_PACK, ShopPopupOfferType::IAP_LEGENDARY_PACK,
                                  ShopPopupOfferType::IAP_EPIC_PACK_SALE, ShopPopupOfferType::IAP_LEGENDARY_PACK_SALE}) {
    ShopPopupItemView* card = Card(type, view->exclusivePackGroup.Get());
    auto* pack = card->gameObject().AddComponent<OfferZoneStarterPackView>();
    // Anything in the list that is not one of the two epic types counts as legendary.
    // IAP_LEGENDARY_PACK_SALE, for example, gives epic false, so isLegendaryPack and isCountdown
    // both come out true. A new type added to the loop needs these tests checked.
    const bool epic = type == ShopPopupOfferType::IAP_EPIC_PACK || type == ShopPopupOfferType::IAP_EPIC_PACK_SALE;
    pack->isEpicPack = epic;
    pack->isLegendaryPack = !epic;
    pack->isCountdown = type == ShopPopupOfferType::IAP_EPIC_PACK_SALE || type == ShopPopupOfferType::IAP_LEGENDARY_PACK_SALE;
    PackTexts(pack, card->gameObject());
    view->offerPackItems.emplace_back(card);
  }
  view->adFreeTicketSlot = Node("AdFreeTickets", content);
  {
    GameObject* amount = Node("TicketAmount", view->adFreeTicketSlot.Get());
    // The rect and the text belong to the same object, so the amount's position and its label move
    // together.
    view->adFreeTicketAmountRect = &engine::RectOf(*amount);
    view->adFreeTicketAmountTxt = amount->AddComponent<engine::Text>();
    for (const char* name : {"TicketPack1", "TicketPack2", "TicketPack3"})
      view->adFreeTicketItems.emplace_back(Item(name, view->adFreeTicketSlot.Get()));
  }
  view->moneyPackGroup = Node("MoneyPacks", content);
  for (const char* name : {"TimeRush1", "TimeRush2", "TimeRush3", "TimeRush4"})
    view->timeRushItems.emplace_back(Item(name, view->moneyPackGroup.Get()));
  view->coinPackGroup = Node("CoinPacks", content);
  // Kept in its own field and not in iapItems, so a loop over iapItems meets only the five store
  // packs.
  view->freeIAPItem = Item("FreeCoinPack", view->coinPackGroup.Get(), true);
  CoinPacks(*view, *view->coinPackGroup);
  view->noneProductGroup = Node("NoProduct", content, false);
  view->noneProductGroupTxt = Label("Text", view->noneProductGroup.Get());

  // The alert component sits on an anchor that stays active, and only the bubble below it starts
  // hidden. Placed on the bubble itself, the component would be switched off along with it.
  GameObject* alertAnchor = Node("CoinsAlert", viewObject);
  auto* alert = alertAnchor->AddComponent<ShopPopupCoinAlert>();
  GameObject* bubble = Node("Bubble", alertAnchor, false);
  alert->view = bubble;
  alert->background = bubble->AddComponent<engine::Image>();
  alert->exclamationMark = Node("Exclamation", bubble)->AddComponent<engine::Image>();
  alert->message = Label("Message", bubble, "Not enough diamonds!");
  view->coinsAlert = alert;
}

// An information popup with its two links and a close button.
void BuildInfoPopup(GameObject& root, const char* title) {
  // Both information popups come from this builder and differ only in their title, so a change to
  // the links or the close button applies to both.
  engine::RectOf(root).Stretch();
  auto* popup = root.AddComponent<ShopSubscriptionInfoPopup>();
  engine::Ref<ShopSubscriptionInfoPopup> ref(popup);
  Label("Title", &root, title);
  Clickable("PrivacyPolicy", &root, "Privacy Policy", [ref] {
    if (ref) ref->OpenPrivacyPolicy();
  });
  Clickable("TermsOfService", &root, "Terms of Service", [ref] {
    if (ref) ref->OpenTermOfService();
  });
  Clickable("Close", &root, "X", [ref] {
    if (ref) ref->OnBack();
  });
}

}  // namespace

// The model belongs to the caller and is only pointed at the new view; none is created here. This
// view has just a close button and the five diamond packs, so its tabs, scroll view, offer groups,
// free pack and alert fields stay unset, and code shared with the full shop must cope with that.
// It starts inactive, and the caller gets it back for further setup.
ShopPopupView& BuildDiamondPacksView(GameObject& root, ShopPopupModel& model) {
  engine::RectOf(root).Stretch();
  GameObject* viewObject = Node("View", &root, false);
  engine::RectOf(*viewObject).Stretch();
  auto* view = viewObject->AddComponent<ShopPopupView>();
  model.view = view;
  engine::Ref<ShopPopupView> viewRef(view);
  Clickable("BtnClose", viewObject, "X", [viewRef] {
    if (viewRef) viewRef->OnButtonCloseClicked();
  });
  // Not the view's currency group: that one follows the shop's tabs, and this view has none.
  CoinPacks(*view, *Node("CoinPacks", viewObject));
  return *view;
}

// The shop builder already takes just a root and is registered directly. The information popups
// need a title as well, so a small lambda supplies it for each key.
void RegisterTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.resources();
  resources.RegisterTemplate(kShop, BuildShop);
  resources.RegisterTemplate(kSubscriptionInfo, [](GameObject& root) { BuildInfoPopup(root, "No Ads Subscription"); });
  resources.RegisterTemplate(kGoldMembershipInfo, [](GameObject& root) { BuildInfoPopup(root, "Gold Membership"); });
}

}  // namespace shop_popups
