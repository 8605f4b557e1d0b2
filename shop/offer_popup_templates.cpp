/*
 * Builds the offer popups in code: a builder gets a root object, adds the popup component to it,
 * hangs labels, parts and buttons underneath and stores references to them in the popup's fields.
 * Titles and captions are fixed here, while labels for prices, rewards and times start without
 * text. Small helpers make single children, Frame and BuyAndClose make the pieces that several
 * offers share, and RegisterTemplates ties the builders to resource paths. Clicks travel back from
 * the buttons to methods of the popup component.
 */
#include "shop/offer_popup_templates.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "shop/ads_remove_popup.h"
#include "shop/ads_remove_subscription_popup.h"
#include "shop/cat_offer_popup.h"
#include "shop/gold_membership_popup.h"
#include "shop/gold_sub_daily_reward.h"
#include "shop/progression_pack_combo.h"
#include "shop/starter_pack_popup.h"
#include "shop/subscription_renewals_reward.h"
#include "shop/vip_ticket_popup.h"

namespace offer_popups {

namespace {

using engine::GameObject;

// With the default empty text, SetText is not called and the new component keeps its initial
// content; labels made this way are meant to be written later through the popup field that refers
// to them.
engine::Text* Label(GameObject& parent, const std::string& name, const std::string& text = {}) {
  GameObject* go = GameObject::Create(name, &parent);
  engine::RectOf(*go);
  auto* label = go->AddComponent<engine::Text>();
  if (!text.empty()) label->SetText(text);
  return label;
}

// A bare child with no visible component of its own, used as a row, a cell, a badge or the base of
// a button.
GameObject* Part(GameObject& parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, &parent);
  engine::RectOf(*go);
  return go;
}

// A button that runs `press` on the popup while the popup exists.
template <typename P, typename F>
engine::Button* Button(GameObject& parent, P* popup, const std::string& name, const char* caption, F press) {
  GameObject* go = Part(parent, name);
  auto* button = go->AddComponent<engine::Button>();
  // The handler captures a Ref instead of the raw pointer, which could dangle if the button
  // outlived the popup. Each click asks the Ref again, and a null answer makes the press do
  // nothing.
  engine::Ref<P> ref(popup);
  button->onClick.Add([ref, press] {
    if (P* p = ref.Get()) press(*p);
  });
  // The caption is a child named "Text", so a second label such as "Price" can hang under the same
  // button without replacing it.
  Label(*go, "Text", caption);
  return button;
}

// Stretches the root, adds P to it and, for an item other than none, adds an impression tag the
// popup can reach. P must have an iapImpressionEvents field even if none is passed, because the
// branch is compiled for every P.
template <typename P>
P* Frame(GameObject& root, IAPImpressionItem item) {
  engine::RectOf(root).Stretch();
  auto* popup = root.AddComponent<P>();
  if (item != IAPImpressionItem::none) {
    auto* tag = root.AddComponent<IAPImpressionEvents>();
    tag->impressionItem = item;
    popup->iapImpressionEvents = tag;
  }
  return popup;
}

// The buy and close buttons of a one-product offer.
void BuyAndClose(GameObject& root, PurchasingPopupMenu* popup, const std::string& suffix) {
  // The popup is handled through its base type, so one helper serves every offer derived from
  // PurchasingPopupMenu. The suffix goes into the object names: "CatOffer" gives "BuyCatOffer" and
  // "CloseCatOffer".
  engine::Button* buy = Button(root, popup, "Buy" + suffix, "Buy", [](PurchasingPopupMenu& p) { p.AcceptClicked(); });
  // The price hangs under the buy button, beside its caption, so it moves and hides together with
  // the button.
  popup->m_cost = Label(buy->gameObject(), "Price");
  Button(root, popup, "Close" + suffix, "X", [](PurchasingPopupMenu& p) { p.OnBack(); });
}

// Serves both the main popup and its notice; they differ only in the suffix, which keeps their
// buttons apart as "BuyRemoveAds" and "BuyRemoveAdsNotice".
void RemoveAds(GameObject& root, const std::string& suffix) {
  auto* popup = Frame<AdsRemovePopup>(root, IAPImpressionItem::remove_ad);
  Label(root, "Title", "Remove Ads");
  popup->coinRewardTxt = Label(root, "Diamonds");
  popup->instantMoneyRewardTxt = Label(root, "Money");
  popup->adSkipTicketRewardTxt = Label(root, "Tickets");
  BuyAndClose(root, popup, suffix);
}

// Also shared by a main popup and a notice. Besides buy and close it has two buttons for the legal
// pages, and these carry the suffix too.
void Subscription(GameObject& root, const std::string& suffix) {
  auto* popup = Frame<AdsRemoveSubscriptionPopup>(root, IAPImpressionItem::noads_sub);
  Label(root, "Title", "No Ads Weekly");
  popup->dayFreeTrialGO = Part(root, "FreeTrial");
  popup->addOnOfflineHour = Label(root, "OfflineHours");
  popup->coinsTxt = Label(root, "Diamonds");
  popup->instantMoneyTxt = Label(root, "Money");
  popup->adSkipTicketRewardTxt = Label(root, "Tickets");
  popup->policyTxt = Label(root, "Policy");
  BuyAndClose(root, popup, suffix);
  Button(root, popup, "TermsOfService" + suffix, "Terms", [](AdsRemoveSubscriptionPopup& p) { p.OpenTermOfServicesPage(); });
  Button(root, popup, "PrivacyPolicy" + suffix, "Privacy", [](AdsRemoveSubscriptionPopup& p) { p.OpenPrivacyPolicyPage(); });
}

void GoldMembership(GameObject& root) {
  auto* popup = Frame<GoldMembershipPopup>(root, IAPImpressionItem::gold_subscription);
  Label(root, "Title", "Gold Membership");
  popup->instantDiamondRewardTxt = Label(root, "Diamonds");
  popup->instantMoneyHourRewardTxt = Label(root, "MoneyHours");
  popup->dailyRewardContent = Label(root, "Daily");
  popup->policyTxt = Label(root, "Policy");
  popup->catOfferRewardGO = Part(root, "CatGift");
  popup->doubleIncomeRewardGO = Part(root, "DoubleIncomeGift");
  BuyAndClose(root, popup, "GoldMembership");
  // The click is reported before the preview starts, so the event is sent whatever PreviewClicked
  // does to the popup.
  Button(root, popup, "PreviewGoldMembership", "Preview", [](GoldMembershipPopup& p) {
    p.FireAnalyticsEventPopupClick("preview");
    p.PreviewClicked();
  });
}

// Nothing is sold here, so the root is set up directly, without Frame and its impression tag. The
// close button names PopupMenu::OnBack explicitly, which runs the base version even if the popup
// overrides OnBack.
void GoldDailyReward(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto* popup = root.AddComponent<GoldSubDailyReward>();
  Label(root, "Title", "Gold Membership Daily Reward");
  // The text is a child of its row, so switching the row off hides the amount with it. The row
  // must therefore exist before its label is made.
  popup->diamondRewardGO = Part(root, "DiamondRow");
  popup->diamondRewardTxt = Label(*popup->diamondRewardGO, "Diamonds");
  popup->instantMoneyGO = Part(root, "MoneyRow");
  popup->instantMoneyTxt = Label(*popup->instantMoneyGO, "Money");
  popup->claimBtn = Button(root, popup, "ClaimGoldDailyReward", "Claim", [](GoldSubDailyReward& p) { p.ClaimRewardClicked(); });
  // While the amounts wait for the store, the player can still leave; nothing is recorded then.
  Button(root, popup, "CloseGoldDailyReward", "X", [](GoldSubDailyReward& p) { p.PopupMenu::OnBack(); });
}

// Has a claim button but no close button, so within this layout claiming is the way out.
void RenewalReward(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto* popup = root.AddComponent<SubscriptionRenewalsReward>();
  Label(root, "Title", "Subscription Renewed!");
  popup->adFreeTicketRewardAmountGO = Part(root, "TicketRow");
  popup->adFreeTicketRewardAmountTxt = Label(*popup->adFreeTicketRewardAmountGO, "Tickets");
  popup->claimBtn = Button(root, popup, "ClaimRenewalReward", "Claim", [](SubscriptionRenewalsReward& p) { p.ClaimReward(); });
}

void StarterPack(GameObject& root) {
  auto* popup = Frame<StarterPackPopup>(root, IAPImpressionItem::starter_pack);
  Label(root, "Title", "Starter Pack");
  popup->timeCountdown = Label(root, "Countdown");
  popup->itemNameTxt = Label(root, "Item");
  popup->coinReward = Label(root, "Diamonds");
  popup->moneyReward = Label(root, "Money");
  // The clips are named from the popup's own startAnim and idleAnim fields, so the component has
  // to be added before the header is built. Renaming a clip in the popup then needs no change
  // here.
  auto* header = Part(root, "Header")->AddComponent<engine::Animation>();
  header->AddClip(engine::AnimationClip::Create(popup->startAnim, 1.0f));
  header->AddClip(engine::AnimationClip::Create(popup->idleAnim, 1.0f, true));
  popup->animHeader = header;
  // This popup sells through PurchaseClicked and shows its price in priceTxt, so it wires its own
  // buttons instead of using BuyAndClose.
  popup->buyBtn = Button(root, popup, "BuyStarterPack", "Buy", [](StarterPackPopup& p) { p.PurchaseClicked(); });
  popup->priceTxt = Label(popup->buyBtn->gameObject(), "Price");
  Button(root, popup, "CloseStarterPack", "X", [](StarterPackPopup& p) { p.OnBack(); });
}

// A pack's content and buy button; with a close button when it is a popup of its own.
ProgressionPackPopup* Pack(GameObject& root, IAPImpressionItem item, const std::string& suffix, bool inCombo) {
  auto* popup = Frame<ProgressionPackPopup>(root, item);
  // ProgressionPackPopup::PurchaseClicked passes this flag on to the hub with the purchase, so it
  // has to match where the pack really sits.
  popup->isOnProgressionComboPopup = inCombo;
  popup->itemNameTxt = Label(root, "Item");
  popup->coinReward = Label(root, "Diamonds");
  popup->moneyReward = Label(root, "Money");
  popup->buyBtn = Button(root, popup, "Buy" + suffix, "Buy", [](ProgressionPackPopup& p) { p.PurchaseClicked(); });
  popup->priceTxt = Label(popup->buyBtn->gameObject(), "Price");
  // Inside the combo the pack gets no close button, because the combo has one for the whole popup.
  if (!inCombo) Button(root, popup, "Close" + suffix, "X", [](ProgressionPackPopup& p) { p.OnBack(); });
  return popup;
}

void Combo(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto* combo = root.AddComponent<ProgressionPackCombo>();
  Label(root, "Title", "Pack Sale");
  combo->countdownTimeTxt = Label(root, "Countdown");
  // One row for each sale cell. ProgressionPackCombo::Set looks cells up by item, so reordering
  // rows changes the order of creation but not which pack fills which cell; a new item would also
  // need a fill call there.
  const struct {
    IAPItem item;
    IAPImpressionItem impression;
    const char* cell;
    const char* suffix;
  } cells[] = {{IAPItem::IAP_EPIC_PACK_SALE, IAPImpressionItem::epic_sale, "EpicSaleCell", "EpicPackSale"},
               {IAPItem::IAP_LEGENDARY_PACK_SALE, IAPImpressionItem::legend_sale, "LegendarySaleCell", "LegendaryPackSale"}};
  for (const auto& c : cells) {
    GameObject* cell = Part(root, c.cell);
    ProgressionPackPopup* pack = Pack(*cell, c.impression, c.suffix, true);
    // The cell is part of the combo, not a popup the hub counts.
    pack->isIgnoreCalculation = true;
    // The cell object is stored next to the pack so that the combo can hide the whole cell, buy
    // button included, when the pack is not available.
    combo->progressionPackPopups.push_back({c.item, pack, cell});
  }
  Button(root, combo, "CloseComboOffer", "X", [](ProgressionPackCombo& p) { p.OnBack(); });
}

void CatOffer(GameObject& root) {
  auto* popup = Frame<CatOfferPopup>(root, IAPImpressionItem::cat_offer);
  Label(root, "Title", "Cat Offer");
  popup->sleepWellOfferTime = Label(root, "OfflineHours");
  popup->diamondReward = Label(root, "Diamonds");
  // Separate from the price itself, which BuyAndClose puts under the buy button as m_cost.
  popup->m_beforeDiscount = Label(root, "BeforeDiscount");
  BuyAndClose(root, popup, "CatOffer");
}

void VipTicket(GameObject& root) {
  auto* popup = Frame<VipTicketPopup>(root, IAPImpressionItem::vip_ticket);
  Label(root, "Title", "VIP Ticket");
  BuyAndClose(root, popup, "VipTicket");
}

}  // namespace

// Registers each builder under "Prefabs/Popup/" plus its name, so "CatOfferPopup" becomes
// "Prefabs/Popup/CatOfferPopup". These strings are lookup keys: changing one breaks whatever opens
// the popup by that name.
void RegisterTemplates(engine::Engine& engine) {
  auto& resources = engine.resources();
  const auto add = [&](const char* name, engine::Resources::TemplateBuilder builder) {
    resources.RegisterTemplate(std::string("Prefabs/Popup/") + name, std::move(builder));
  };
  // A builder receives just the root, so the lambda supplies the suffix that RemoveAds also needs.
  add("AdsRemove_new", [](GameObject& root) { RemoveAds(root, "RemoveAds"); });
  add("AdsRemoveNotice", [](GameObject& root) { RemoveAds(root, "RemoveAdsNotice"); });
  add("AdsRemoveSubscription", [](GameObject& root) { Subscription(root, "NoAdsSubscription"); });
  add("AdsRemoveSubscriptionNotice", [](GameObject& root) { Subscription(root, "NoAdsSubscriptionNotice"); });
  add("GoldMembershipPopup", GoldMembership);
  add("GoldSubDailyRewardPopup", GoldDailyReward);
  add("SubscriptionRenewalRewardPopup", RenewalReward);
  add("StarterPackPopup", StarterPack);
  // The epic pack goes by the template name DestroyerPopup, and the legendary one below by
  // SkyFallPopup. The title is added here because Pack is shared with the combo cells, which have
  // none.
  add("DestroyerPopup", [](GameObject& root) {
    Label(root, "Title", "Destroyer Pack");
    Pack(root, IAPImpressionItem::epic_pack, "EpicPack", false);
  });
  add("SkyFallPopup", [](GameObject& root) {
    Label(root, "Title", "SkyFall Pack");
    Pack(root, IAPImpressionItem::legendary_pack, "LegendaryPack", false);
  });
  add("ComboOfferPopup", Combo);
  add("CatOfferPopup", CatOffer);
  add("VipTicketEventPopup", VipTicket);
}

}  // namespace offer_popups
