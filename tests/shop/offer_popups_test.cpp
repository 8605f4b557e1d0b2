// The offer popups on their own templates, with a player state and the ad policy's offer
// settings: prices and texts, the before-discount price, the buy and close buttons, the renewal
// claim, the gold membership's day count and gifts, and the pack popups' cells and countdowns.
#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "core/culture_info.h"
#include "core/hb_asset_loader.h"
#include "engine/find.h"
#include "shop/ads_remove_subscription_popup.h"
#include "shop/cat_offer_popup.h"
#include "shop/game_iap_manager.h"
#include "shop/gold_membership_popup.h"
#include "shop/gold_sub_daily_reward.h"
#include "shop/offer_popup_templates.h"
#include "shop/progression_pack_combo.h"
#include "shop/subscription_renewals_reward.h"
#include "shop/vip_ticket_popup.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

// The templates are registered before any popup is instantiated, and the loader and the menu
// manager get one frame to start. The base fixture is built first, so engine_ already exists here.
struct OfferPopupsTest : AdsFixture {
  OfferPopupsTest() {
    offer_popups::RegisterTemplates(engine_);
    engine::GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    hub = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    engine_.RunFrames(1);
  }
  template <typename T>
  T* Popup(const char* name) {
    // Gives null both for a missing template and for one without the wanted component, so tests
    // assert on the result before using it.
    engine::GameObject* go = engine_.resources().Instantiate(std::string("Prefabs/Popup/") + name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  MenuManager* hub = nullptr;
};

TEST_F(OfferPopupsTest, TheBuyAndCloseButtonsAndTheBeforeDiscountPrice) {
  // The before-discount price is formatted by the current culture; the invariant one fixes the
  // decimal point, where another could write "17,98".
  CultureInfo::SetCurrentCulture(CultureInfo::InvariantCulture());
  auto* cat = Popup<CatOfferPopup>("CatOfferPopup");
  ASSERT_NE(cat, nullptr);
  std::vector<std::string> accepted;
  cat->Set("$4.99", "cat.id", [&](const std::string& id) { accepted.push_back(id); }, nullptr);
  cat->MoveOnscreen(false);
  EXPECT_EQ(cat->m_cost->text, "$4.99");
  // The shown price is twice the one given, 8.99 * 2 = 17.98, and carries no currency sign.
  cat->SetFakeDiscountPrice(8.99);
  EXPECT_EQ(cat->m_beforeDiscount->text, "17.98");
  // Two presses before the store answers: two purchases asked for, the popup stays.
  cat->AcceptClicked();
  cat->AcceptClicked();
  EXPECT_EQ(accepted, (std::vector<std::string>{"cat.id", "cat.id"}));
  EXPECT_TRUE(cat->gameObject().activeSelf());
  // No back action given: the close still hides it.
  cat->OnBack();
  // Closing may take some frames after OnBack, so the popup is checked only once they have run.
  engine_.RunFrames(2);
  EXPECT_FALSE(cat->gameObject().activeSelf());

  // A template without a before-discount label ignores the price.
  auto* vip = Popup<VipTicketPopup>("VipTicketEventPopup");
  ASSERT_NE(vip, nullptr);
  vip->SetFakeDiscountPrice(8.99);
  vip->SetBeforeDiscountPrice(3);
  int backs = 0;
  // With a back action given, OnBack calls it once, even though this popup was never moved on
  // screen.
  vip->Set("$2.99", "vip.id", nullptr, [&] { ++backs; });
  vip->OnBack();
  EXPECT_EQ(backs, 1);
}

TEST_F(OfferPopupsTest, TheSubscriptionPriceLineFollowsTheTrialAndItsDescription) {
  struct Case {
    bool trial;
    std::string description;
    std::string expected;
  };
  // The trial line needs both an available trial and a description. Then [0] becomes the number of
  // days, here 3, and the line goes in smaller type above the price; in the other two cases the
  // weekly price stands alone.
  for (const Case& c : {Case{true, "[0]-day free trial, then", "<size=60%>3-day free trial, then</size>\n$4.99/week"},
                        Case{true, "", "$4.99/week"}, Case{false, "[0]-day free trial, then", "$4.99/week"}}) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(AdsRemoveSubscriptionPopup::OfferText("$4.99", c.trial, c.description, 3), c.expected);
  }
  auto* popup = Popup<AdsRemoveSubscriptionPopup>("AdsRemoveSubscription");
  ASSERT_NE(popup, nullptr);
  ads_->mainButtonDescription = "";
  popup->Set("$4.99", "sub.id", nullptr, nullptr);
  // An empty description: the plain price, but the trial badge still shows.
  EXPECT_EQ(popup->m_cost->text, "$4.99/week");
  EXPECT_TRUE(popup->dayFreeTrialGO->activeSelf());
  EXPECT_EQ(popup->coinsTxt->text, "500");
  // With the trial used up, the description no longer matters: the price is plain and the badge
  // goes. The badge follows the trial alone, while the text needs the description as well.
  state_.IsGotFreeTrial = true;
  ads_->mainButtonDescription = "[0]-day free trial, then";
  popup->Set("$4.99", "sub.id", nullptr, nullptr);
  EXPECT_EQ(popup->m_cost->text, "$4.99/week");
  EXPECT_FALSE(popup->dayFreeTrialGO->activeSelf());
}

TEST_F(OfferPopupsTest, ARenewalClaimWithoutTicketsStillMarksTheRewardTakenAndCloses) {
  auto* popup = Popup<SubscriptionRenewalsReward>("SubscriptionRenewalRewardPopup");
  ASSERT_NE(popup, nullptr);
  // One popup serves both passes. A claim flips both reward flags and may add tickets, so each
  // pass sets the flags again and reads its own starting ticket count.
  for (bool ticketsOn : {false, true}) {
    SCOPED_TRACE(ticketsOn);
    ads_->activeAdFreeTicket = ticketsOn;
    state_.IsCanReceiveSubscriptionRenewalsReward = true;
    state_.IsHasReceiveSubscriptionRenewalsReward = false;
    const int tickets = state_.GetAdFreeTicket();
    int callbacks = 0;
    popup->Set(MenuManager::SubscriptionReceiveSkipTicketPosition::restore, [&] { ++callbacks; });
    popup->MoveOnscreen(false);
    EXPECT_EQ(popup->adFreeTicketRewardAmountGO->activeSelf(), ticketsOn);
    popup->ClaimReward();  // no store record of the subscription: its date stays
    engine_.RunFrames(2);
    // Only the ticket amount depends on the setting, 20 or none; the flags, the callback and the
    // closing are the same in both passes.
    EXPECT_EQ(state_.GetAdFreeTicket(), tickets + (ticketsOn ? 20 : 0));
    EXPECT_FALSE(state_.IsCanReceiveSubscriptionRenewalsReward);
    EXPECT_TRUE(state_.IsHasReceiveSubscriptionRenewalsReward);
    // Equal to a default DateTime, which means that the claim wrote no date.
    EXPECT_EQ(state_.ReceiveSubscriptionRenewalsReward.Ticks(), DateTime().Ticks());
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
  }
}

TEST_F(OfferPopupsTest, TheGoldDailyRewardCountsThePurchaseDayButNotAClockSetBack) {
  // A fixed day passed in as an argument, so the cases do not depend on the real clock.
  const DateTime today(2026, 5, 10, 9, 0, 0);
  struct Case {
    const char* what;
    DateTime purchased, lastClaim;
    int days;
  };
  // Without a claim the purchase day itself counts: three days ago gives 3 + 1 = 4. After a claim
  // only the calendar days since then count, whatever the hour and the purchase date, so 23:00
  // yesterday gives 1 at 09:00 today. Dates in the future never give a negative count: a later
  // claim gives 0, a later purchase 1.
  for (const Case& c : {Case{"bought today", today, DateTime(), 1},
                        Case{"bought three days ago", today.AddDays(-3), DateTime(), 4},
                        Case{"claimed late yesterday", today.AddDays(-9), DateTime(2026, 5, 9, 23, 0, 0), 1},
                        Case{"claimed today", today.AddDays(-9), today, 0},
                        Case{"clock set back before the claim", today.AddDays(-9), today.AddDays(2), 0},
                        Case{"clock set back before the purchase", today.AddDays(1), DateTime(), 1}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GoldSubDailyReward::DaysToReward(today, c.purchased, c.lastClaim), c.days);
  }
}

TEST_F(OfferPopupsTest, AGoldDailyRewardWaitingForTheStoreCannotBeClaimed) {
  auto* popup = Popup<GoldSubDailyReward>("GoldSubDailyRewardPopup");
  ASSERT_NE(popup, nullptr);
  // The membership is marked as bought, so that its absence cannot be the reason for the claim
  // being off.
  state_.IsGoldMembershipSubscriptionPurchased = true;
  popup->MoveOnscreen(false);
  int failures = 0;
  popup->Set(nullptr, [&] { ++failures; }, nullptr);
  engine_.RunFrames(5);
  // No store here: the amounts are never known, so the claim is off and records nothing.
  EXPECT_FALSE(popup->claimBtn->interactable());
  const int coins = state_.GetCoin();
  // Calls the handler directly, past the disabled button, so the handler itself must refuse: no
  // date is recorded and no coins are added. Waiting is not a failure either, so the failure
  // callback stays unused.
  popup->ClaimRewardClicked();
  EXPECT_EQ(state_.LastDayReceiveGoldDailyReward.Ticks(), DateTime().Ticks());
  EXPECT_EQ(state_.GetCoin(), coins);
  EXPECT_EQ(failures, 0);
}

TEST_F(OfferPopupsTest, TheGoldOfferCountsTheReplacementDiamondsOfWhatIsOwned) {
  auto* popup = Popup<GoldMembershipPopup>("GoldMembershipPopup");
  ASSERT_NE(popup, nullptr);
  popup->Set("$19.99", "gold.id", nullptr, nullptr);
  EXPECT_EQ(popup->m_cost->text, "$19.99/month");
  popup->MoveOnscreen(false);
  // The base amount with nothing owned. Once the three products below are owned it reads 7500, so
  // together they add 6500 replacement diamonds.
  EXPECT_EQ(popup->instantDiamondRewardTxt->text, "1000");
  EXPECT_TRUE(popup->catOfferRewardGO->activeSelf());
  EXPECT_EQ(popup->instantMoneyHourRewardTxt->text, "8H");
  EXPECT_EQ(popup->dailyRewardContent->text,
            "You will receive 500 diamonds and 2 hours money everyday\nAlong with that is New Vip Outfit monthly");
  // The amounts are worked out as the popup comes on screen, so it is closed, given frames to
  // finish, and shown again after the purchases.
  popup->MoveOffscreen(nullptr);
  engine_.RunFrames(2);
  // Marks the products as owned in the player state directly; no store takes part.
  for (IAPItem item : {IAPItem::IAP_REMOVE_ADS, IAPItem::IAP_CAT_OFFER, IAPItem::IAP_DOUBLE_INCOME})
    state_.Purchasing(item, "");
  popup->MoveOnscreen(false);
  EXPECT_EQ(popup->instantDiamondRewardTxt->text, "7500");
  // A reward the player already owns disappears from the offer, its diamonds being counted in the
  // total instead.
  EXPECT_FALSE(popup->catOfferRewardGO->activeSelf());
  EXPECT_FALSE(popup->doubleIncomeRewardGO->activeSelf());
}

TEST_F(OfferPopupsTest, TheCatOfferShowsWholeHoursOfItsOfflineCap) {
  auto* popup = Popup<CatOfferPopup>("CatOfferPopup");
  ASSERT_NE(popup, nullptr);
  // Whole hours again, with the remainder dropped and never rounded up: 150 minutes gives 2 hours
  // and 59 minutes gives 0. The popup reads the setting on each showing, hence the move off screen
  // at the end of every pass.
  for (auto [minutes, text] : {std::pair{240, "Increase your offline earning to 4 hrs"},
                               std::pair{150, "Increase your offline earning to 2 hrs"},
                               std::pair{59, "Increase your offline earning to 0 hrs"}}) {
    ads_->catOfferRewardMaxOfflineEarningMinute = minutes;
    popup->MoveOnscreen(false);
    EXPECT_EQ(popup->sleepWellOfferTime->text, text);
    EXPECT_EQ(popup->diamondReward->text, "+200 diamonds");
    popup->MoveOffscreen(nullptr);
    engine_.RunFrames(2);
  }
}

TEST_F(OfferPopupsTest, TheSaleComboShowsTheAvailablePacksAndCountsDownInWholeHours) {
  gm_->GameIAPManager = std::make_shared<GameIAPManager>();
  auto* combo = Popup<ProgressionPackCombo>("ComboOfferPopup");
  ASSERT_NE(combo, nullptr);
  state_.Progress = 25;
  // The policy's item id is one higher than the id that the player state uses, hence the - 1.
  state_.AddNewEquipmentItem(ads_->epicPackItemID - 1, 1, 0, 0);  // the epic pack's item is owned
  auto& packs = state_.ProgressionPacks;
  packs.StartDiscountProgressionPackTime = DateTime::Now().AddHours(-1);
  // The end lies 1 day, 2 hours, 3 minutes and 4 seconds ahead. Days are folded into hours, 24 + 2
  // = 26, which gives "26:03:04". The extra 500 ms leaves up to half a second for the test to
  // reach the label before the seconds drop to 03.
  packs.EndDiscountProgressionPackTime = DateTime::Now().Add(TimeSpan(1, 2, 3, 4)).AddMilliseconds(500);
  // The sale must be on before the combo is shown; if the window were wrong, the test would stop
  // here and not at a puzzling cell check.
  ASSERT_TRUE(MainMenu::IsProgressionPackSale());
  int backs = 0;
  combo->Set(IAPImpressionSource::icon_click, IAPImpressionPosition::none, [&] { ++backs; });
  combo->MoveOnscreen(false);
  engine_.RunFrames(1);
  // A pack that is not available has its cell hidden, not removed, so the other cells keep their
  // indexes.
  EXPECT_FALSE(combo->ProgressionPackPopups()[0].GO->activeSelf());
  EXPECT_TRUE(combo->ProgressionPackPopups()[1].GO->activeSelf());
  // The source given to the combo's Set is handed on to the pack popup inside the cell.
  EXPECT_EQ(combo->ProgressionPackPopups()[1].progressionPackPopup->P_IAPImpressionSource, IAPImpressionSource::icon_click);
  EXPECT_EQ(combo->countdownTimeTxt->text, "26:03:04");
  combo->OnBack();
  EXPECT_EQ(backs, 1);
}

}  // namespace
