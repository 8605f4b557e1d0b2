// The offer cards' texts from the ad policy's offer values, refreshed as a card shows.
#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "engine/ui/text.h"
#include "shop/free_trial_tag_handler.h"
#include "shop/offer_zone_gold_member_ship_view.h"
#include "shop/offer_zone_starter_pack_view.h"
#include "shop/offer_zone_subscription_pack_view.h"

namespace {

// Stands in for a label that a template would supply: a child object with a Text component, which
// the test assigns to the card's field by hand.
engine::Text* Label(engine::GameObject* parent) {
  return engine::GameObject::Create("Text", parent)->AddComponent<engine::Text>();
}

// A card built inactive, so that it fills its texts when shown.
template <typename T>
T* Card() {
  engine::GameObject* go = engine::GameObject::Create("Card");
  // The object must be inactive before the component is added. The test can then set flags and
  // labels first, and the card reads them when SetActive(true) shows it.
  go->SetActive(false);
  return go->AddComponent<T>();
}

struct OfferCardsTest : AdsFixture {};

TEST_F(OfferCardsTest, ACardWithTwoPackFlagsShowsTheLaterPacksTextsAndAMissingItemReadsNull) {
  // Two different amounts, so the label tells which pack wrote last: 222 means the epic pack's
  // text replaced the starter pack's 111.
  ads_->starterPackCoinReward = 111;
  ads_->epicPackCoinReward = 222;
  auto* card = Card<OfferZoneStarterPackView>();
  card->isStarterPack = card->isEpicPack = true;
  card->coinReward = Label(&card->gameObject());
  card->itemNameTxt = Label(&card->gameObject());
  card->gameObject().SetActive(true);
  EXPECT_EQ(card->coinReward->text, "222");
  EXPECT_EQ(card->itemNameTxt->text, "Null");  // no equipment table is loaded here
}

TEST_F(OfferCardsTest, TheMembershipCardShowsWholeHoursOfIncome) {
  ads_->instantMoneyRewardMinute = 480;
  // Minutes become whole hours with the rest dropped: 480 / 60 gives "8H", and 150 / 60 = 2.5
  // gives "2H".
  ads_->dailyMoneyRewardMinute = 150;
  auto* card = Card<OfferZoneGoldMemberShipView>();
  card->instantMoneyTimeRewardTxt = Label(&card->gameObject());
  card->dailyMoneyTimeRewardTxt = Label(&card->gameObject());
  card->gameObject().SetActive(true);
  EXPECT_EQ(card->instantMoneyTimeRewardTxt->text, "8H");
  EXPECT_EQ(card->dailyMoneyTimeRewardTxt->text, "2H");
}

TEST_F(OfferCardsTest, TheFreeTrialShowsUntilThePlayerHasHadOne) {
  ads_->freeTrialPeriod_Android = 3;
  auto* card = Card<OfferZoneSubscriptionPackView>();
  card->dayFreeTrialGO = engine::GameObject::Create("Badge", &card->gameObject());
  // The view drives the badge and this handler drives the tag. Both sit on one object and must
  // agree on whether a trial is still on offer.
  auto* tag = card->gameObject().AddComponent<FreeTrialTagHandler>();
  tag->tagObject = engine::GameObject::Create("Tag", &card->gameObject());
  tag->freeTrialDurationText = Label(tag->tagObject.Get());
  card->gameObject().SetActive(true);
  EXPECT_TRUE(card->dayFreeTrialGO->activeSelf());
  EXPECT_TRUE(tag->tagObject->activeSelf());
  EXPECT_EQ(tag->freeTrialDurationText->text, "3 Days Trial");
  state_.IsGotFreeTrial = true;
  // The texts and badges are refreshed on showing, so the card is hidden and shown again to pick
  // up the changed state.
  card->gameObject().SetActive(false);
  card->gameObject().SetActive(true);
  EXPECT_FALSE(card->dayFreeTrialGO->activeSelf());
  EXPECT_FALSE(tag->tagObject->activeSelf());
}

}  // namespace
