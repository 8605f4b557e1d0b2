// The notification dots: which types poll, the click rules in their order, and what a click
// leaves in the saved flags.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "support/error_line_guard.h"
#include "ui/notification_button.h"

namespace {

using engine::GameObject;

struct NotificationButtonTest : ::testing::Test {
  engine::Engine engine_;
  GameState state;

  void SetUp() override {
    state.Init("1.0.0");
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->SetEnabled(false);  // no start-up here
    game->GameState = &state;
  }
  // A button of `type` whose dot is an active child, made active so that it reads its state.
  NotificationButton* Button(NotificationType type) {
    GameObject* go = GameObject::Create("Button");
    go->SetActive(false);
    auto* button = go->AddComponent<NotificationButton>();
    button->notiType = type;
    button->notiDot = GameObject::Create("NotiDot", go);
    go->SetActive(true);
    engine_.RunFrames(1);
    return button;
  }
  static bool Dot(const NotificationButton* b) { return b->notiDot->activeSelf(); }
  bool Flag(NotificationType type) const { return state.notificationDictionaryData.GetOr(type, false); }
};

TEST_F(NotificationButtonTest, ANewStateShowsEverySavedDotUntilItsFirstClick) {
  for (NotificationType type : {NotificationType::IAP_RemoveAds, NotificationType::IAP_StarterPack,
                                NotificationType::Shop_AdsSkipTab}) {
    NotificationButton* button = Button(type);
    EXPECT_TRUE(Dot(button));
    button->BtnOnClick();
    EXPECT_FALSE(Dot(button));
    EXPECT_FALSE(Flag(type));
    // Another button of the type, shown later, stays clear.
    EXPECT_FALSE(Dot(Button(type)));
  }
}

TEST_F(NotificationButtonTest, TheClickRulesGoInTheirOrder) {
  // A hidden dot ignores the click, whatever the flag says.
  NotificationButton* hidden = Button(NotificationType::IAP_GoldMembership);
  hidden->notiDot->SetActive(false);
  hidden->BtnOnClick();
  EXPECT_TRUE(Flag(NotificationType::IAP_GoldMembership));

  // The money tab keeps its dot and its flag.
  NotificationButton* money = Button(NotificationType::Shop_MoneyTab);
  ASSERT_TRUE(Dot(money));
  money->BtnOnClick();
  EXPECT_TRUE(Dot(money));
  EXPECT_TRUE(Flag(NotificationType::Shop_MoneyTab));

  // A type the saved dictionary lacks shows nothing and starts no poll; a click only hides.
  state.notificationDictionaryData = {};
  NotificationButton* missing = Button(NotificationType::Shop_MoneyTab);
  EXPECT_FALSE(Dot(missing));
  missing->notiDot->SetActive(true);
  missing->BtnOnClick();
  EXPECT_FALSE(Dot(missing));
  EXPECT_FALSE(state.notificationDictionaryData.ContainsKey(NotificationType::Shop_MoneyTab));
  engine_.RunFrames(60);
  EXPECT_FALSE(Dot(missing));
}

TEST_F(NotificationButtonTest, TheItemsTabClickMarksEveryOfferedPackSeenAndThePollKeepsItClear) {
  state.notiItemPack[ShopPopupOfferType::IAP_EPIC_PACK] = {true, false};
  NotificationButton* items = Button(NotificationType::Shop_ItemsTab);
  EXPECT_TRUE(Dot(items));
  items->BtnOnClick();
  EXPECT_FALSE(Dot(items));
  EXPECT_EQ(state.notiItemPack[ShopPopupOfferType::IAP_EPIC_PACK], (ItemPackNotice{true, true}));
  EXPECT_EQ(state.notiItemPack[ShopPopupOfferType::IAP_LEGENDARY_PACK], (ItemPackNotice{false, false}));
  engine_.RunFor(2);
  EXPECT_FALSE(Dot(items));
  // A newly offered pack brings it back at the next poll.
  state.notiItemPack[ShopPopupOfferType::IAP_LEGENDARY_PACK] = {true, false};
  engine_.RunFor(0.6);
  EXPECT_TRUE(Dot(items));
  EXPECT_TRUE(Flag(NotificationType::Shop_ItemsTab));
}

TEST_F(NotificationButtonTest, TheSpecialTabClickMarksWhatWasOfferedAsSeen) {
  state.ActiveStarterPack = true;
  state.IsVipTicketActived = true;
  NotificationButton* special = Button(NotificationType::Shop_SpecialTab);
  EXPECT_TRUE(Dot(special));
  ExpectErrorLines logged{"IsVipTicketActived: True", "IsVipTicketShowed: False"};
  special->BtnOnClick();
  EXPECT_FALSE(Dot(special));
  EXPECT_TRUE(state.isShopStarterPackShowed);
  EXPECT_TRUE(state.IsVipTicketShowed);
  EXPECT_FALSE(state.IsCatOfferShowed);  // never offered
  engine_.RunFor(1);
  EXPECT_FALSE(Dot(special));
  EXPECT_FALSE(Flag(NotificationType::Shop_SpecialTab));
}

}  // namespace
