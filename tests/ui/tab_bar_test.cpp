// The tab buttons' look, locks, dots and hint, and the frame's banner sizes and screen types.
#include <gtest/gtest.h>

#include "core/hb_asset_loader.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "ui/main_menu.h"
#include "ui/main_screen_builder.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "ui/top_and_footer_view.h"
#include "ui/under_top_and_footer_view.h"

namespace {

using engine::GameObject;

// Builds the main screen frame under a canvas and counts the selection events of all its tabs in
// one counter, so a test can also prove that a press raised nothing.
struct TabBarTest : ::testing::Test {
  engine::Engine engine_;
  MenuManager* hub = nullptr;
  MainMenu* screen = nullptr;
  int selections = 0;

  void SetUp() override {
    GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    hub = GameObject::Create("MenuManager", canvas)->AddComponent<MenuManager>();
    {
      engine::BuildScope build;
      BuildMainScreenFrame(canvas);
    }
    screen = MainMenu::Instance();
    engine_.RunFrames(1);
    // The listeners are added after the first frame, so anything selected while the screen starts
    // up is not counted.
    for (const auto& tab : screen->tabMenuButtons)
      tab->TabMenuButtonSelected.Add([this](MenuTabBtnUiHandler*, MenuTabRoute) { ++selections; });
  }
  MenuTabBtnUiHandler* Tab(MenuTabRoute route) const { return screen->GetTabMenuBtn(route); }
  // A missing object counts as inactive, so a false result does not prove that the object exists.
  static bool Active(const engine::Ref<GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(TabBarTest, ALockedButtonIgnoresSelectionAndForgetsItsDot) {
  MenuTabBtnUiHandler* tab = Tab(MenuTabRoute::Equipment);
  tab->LockButton();
  EXPECT_TRUE(Active(tab->lockIcon));
  EXPECT_TRUE(Active(tab->iconGrayScale));
  tab->Select();
  // The lock also stops the forced form; neither call may give the button its selected look.
  tab->ForceSelect();
  EXPECT_FALSE(tab->IsSelected());
  // A notification set while locked is thrown away rather than kept for later, which is why the
  // dot is still missing after the unlock below.
  tab->SetNotification(true, 3, true);
  EXPECT_FALSE(Active(tab->notiDot));
  tab->UnlockButton();
  EXPECT_FALSE(tab->IsNotiEnable());
  EXPECT_FALSE(Active(tab->notiDot));
  // A count of 0 still shows the dot; the first argument decides that, not the number.
  tab->SetNotification(true, 0, true);
  EXPECT_TRUE(Active(tab->notiDot));
  // A press that clears the dot on click: selected look, no dot, the event raised.
  tab->OnBtnSelected();
  EXPECT_TRUE(tab->IsSelected());
  // The selected look has a dot object of its own, so this one has to be off as well.
  EXPECT_FALSE(Active(tab->notiDot_Selected));
  EXPECT_EQ(selections, 1);
}

TEST_F(TabBarTest, ALockedButtonShowsItsHintForOneSecondAndRaisesNothing) {
  MenuTabBtnUiHandler* tab = Tab(MenuTabRoute::Tournament);
  tab->LockButton();
  tab->OnBtnSelected();
  EXPECT_TRUE(Active(tab->unlockHint));
  EXPECT_EQ(selections, 0);
  engine_.RunFor(0.9);
  EXPECT_TRUE(Active(tab->unlockHint));
  // The two waits straddle the one-second limit: the hint is still there at 0.9 s and gone at 1.1
  // s.
  engine_.RunFor(0.2);
  EXPECT_FALSE(Active(tab->unlockHint));
}

// The button is not locked beforehand. The press itself finds the network unreachable, locks the
// button and shows the reason in place of opening the shop.
TEST_F(TabBarTest, TheShopPressedOfflineLocksWithTheConnectionHint) {
  engine_.network().SetReachable(false);
  MenuTabBtnUiHandler* shop = Tab(MenuTabRoute::Shop);
  // The last argument is false, so a click would not clear this dot. It disappears because of the
  // lock.
  shop->SetNotification(true, 0, false);
  shop->OnBtnSelected();
  EXPECT_TRUE(shop->IsButtonLocked());
  EXPECT_FALSE(shop->IsNotiEnable());
  EXPECT_TRUE(Active(shop->unlockHint));
  EXPECT_EQ(shop->unlockHintText->text, MenuTabBtnUiHandler::kNoInternetHint);
  EXPECT_EQ(selections, 0);
  // The refused press must leave the open screen alone as well as raise no event.
  EXPECT_EQ(screen->currentOpenRoute, MenuTabRoute::Home);
  // The store lock only clears its reason; the connection lock unlocks while the store is on.
  shop->LockButtonOnNoInternet(false);
  EXPECT_FALSE(shop->IsButtonLocked());
  shop->LockButtonOnNoIAPAvailable(true);
  EXPECT_EQ(shop->unlockHintText->text, MenuTabBtnUiHandler::kIAPUnavailableHint);
  shop->LockButtonOnNoIAPAvailable(false);
  // The store reason is gone, yet the button stays locked until something else unlocks it.
  EXPECT_TRUE(shop->IsButtonLocked());
}

// A second Select turns other tabs off again, but Home stays selected, so repeating the press
// cannot leave the bar without it.
TEST_F(TabBarTest, HomeIsSelectedByEveryPressAndOthersToggle) {
  Tab(MenuTabRoute::Home)->Select();
  Tab(MenuTabRoute::Home)->Select();
  EXPECT_TRUE(Tab(MenuTabRoute::Home)->IsSelected());
  Tab(MenuTabRoute::MiniGames)->Select();
  Tab(MenuTabRoute::MiniGames)->Select();
  EXPECT_FALSE(Tab(MenuTabRoute::MiniGames)->IsSelected());
}

TEST_F(TabBarTest, TheBannerStripAndTheContentAreaFollowTheOffer) {
  TopAndFooterView* frame = hub->TopAndFooterView();
  UnderTopAndFooterView* area = hub->UnderTopAndFooterView();
  ASSERT_TRUE(frame && area);
  // Every raise is measured from this starting offset. The cases run on one view, so a raise added
  // to the previous one would give 377 + 310 in the second case instead of 310.
  const float start = area->StartingOffsetMin().y;
  struct Case {
    bool offerAllowed, banner;
    float strip, contentRaise;
  };
  // The content rises by the strip height plus a constant 142: 235 + 142 = 377, 168 + 142 = 310,
  // and 142 alone without a banner.
  for (const Case c : {Case{true, true, 235, 377}, Case{false, true, 168, 310}, Case{true, false, 0, 142}}) {
    SCOPED_TRACE(c.strip);
    // Set before the toggle, which chooses the strip height from it: 235 with the offer allowed
    // and 168 without.
    frame->isRemoveAdOfferEnabled = c.offerAllowed;
    frame->ToggleAdsBanner(c.banner);
    area->AdjustHeight(c.banner);
    EXPECT_EQ(frame->adsBanner->gameObject().activeSelf(), c.banner);
    if (c.banner) {
      EXPECT_FLOAT_EQ(frame->adsBanner->sizeDelta().y, c.strip);
    }
    // The offer needs both conditions; allowing it does not show it while the banner is off.
    EXPECT_EQ(frame->removeAdOfferGO->activeSelf(), c.offerAllowed && c.banner);
    if (c.offerAllowed && c.banner) {
      EXPECT_FLOAT_EQ(frame->removeAdOfferRect->sizeDelta().y, 235);
      EXPECT_FLOAT_EQ(frame->removeAdOfferBGRect->sizeDelta().y, 188);
    }
    EXPECT_FLOAT_EQ(area->viewRect->offsetMin().y, start + c.contentRaise);
  }
}

// A static mapping, so no engine is needed. The route can outrank the exercise: Shop with Boss is
// still "shop", while Tournament gives a different type for Battle than for Idle.
TEST(TopAndFooterViewTest, ScreenTypesOfTheRemoveAdOffer) {
  struct Case {
    MenuTabRoute route;
    Exercise exercise;
    const char* type;
  };
  for (const Case c : {Case{MenuTabRoute::Shop, Exercise::Boss, "shop"},
                       Case{MenuTabRoute::Tournament, Exercise::Battle, "battlepass_gameplay"},
                       Case{MenuTabRoute::Tournament, Exercise::Idle, "battlepass"},
                       Case{MenuTabRoute::Home, Exercise::Transform, "training"},
                       Case{MenuTabRoute::None, Exercise::Punch, "levelup_training_battle"},
                       Case{MenuTabRoute::Home, Exercise::Mini_Hammer, "minigames_hammer"},
                       Case{MenuTabRoute::Home, Exercise::Mini_Trivia, nullptr},
                       Case{MenuTabRoute::None, Exercise::Model_Review, nullptr}}) {
    const auto type = TopAndFooterView::ScreenTypeOfRemoveAdBottomPlacement(c.route, c.exercise);
    if (c.type) {
      // Fatal, because the next line dereferences the optional.
      ASSERT_TRUE(type.has_value());
      EXPECT_EQ(ToString(*type), c.type);
    } else {
      EXPECT_FALSE(type.has_value());
    }
  }
}

}  // namespace
