// The popup hub's no-ads buttons and its second offer at the start of play, over a main screen
// with the three buttons and the offer popups' templates.
#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "core/hb_asset_loader.h"
#include "shop/offer_popup_templates.h"
#include "shop/starter_pack_popup.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

using engine::GameObject;

// Builds the hub and main screen on top of the ads fixture, whose state and ads settings decide
// which offers apply. The buttons start hidden, so any that is visible was switched on by the hub.
struct OfferButtonsTest : AdsFixture {
  OfferButtonsTest() {
    offer_popups::RegisterTemplates(engine_);
    GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    hub = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    screen = GameObject::Create("MainScreen")->AddComponent<MainMenu>();
    for (auto* slot : {&screen->noAds, &screen->noAdsSub, &screen->goldMembershipSub}) {
      *slot = GameObject::Create("Button", &screen->gameObject());
      (*slot)->SetActive(false);
    }
    engine_.RunFrames(1);
  }
  // Lists the visible buttons in a fixed order, so one string comparison checks all three,
  // including those that must stay hidden.
  std::string Buttons() const {
    return std::string(screen->noAds->activeSelf() ? "remove-ads " : "") + (screen->noAdsSub->activeSelf() ? "subscription " : "") +
           (screen->goldMembershipSub->activeSelf() ? "gold" : "");
  }
  MenuManager* hub = nullptr;
  MainMenu* screen = nullptr;
};

TEST_F(OfferButtonsTest, TheButtonsFollowTheTutorialThePurchasesAndTheSubscriptionOffer) {
  hub->CheckingNoAdButtonsStatus(false);
  EXPECT_EQ(Buttons(), "") << "before the beginning tutorial ends";
  // The argument overrides the tutorial condition: nothing else has changed since the call above,
  // which showed no button.
  hub->CheckingNoAdButtonsStatus(true);
  EXPECT_EQ(Buttons(), "remove-ads gold");
  FinishBeginningTutorial();
  ads_->enableSubscription = true;
  hub->CheckingNoAdButtonsStatus(false);
  EXPECT_EQ(Buttons(), "subscription gold");
  // Settings and purchases add up from here on. The subscription is still enabled, but its level
  // requirement is now out of reach, so the remove-ads button returns in its place.
  ads_->enableSubscriptionLevel = 5;
  ads_->enableSubscriptionSession = 5;
  hub->CheckingNoAdButtonsStatus(false);
  EXPECT_EQ(Buttons(), "remove-ads gold") << "below the subscription's level";
  state_.IsNoAdsSubscriptionPurchased = true;
  hub->CheckingNoAdButtonsStatus(false);
  EXPECT_EQ(Buttons(), "gold") << "a weekly subscriber";
  state_.IsGoldMembershipSubscriptionPurchased = true;
  hub->CheckingNoAdButtonsStatus(false);
  EXPECT_EQ(Buttons(), "");
}

TEST_F(OfferButtonsTest, TheSecondOfferAtTheStartOfPlayAlternatesTheStarterPackWithTheNoAdsOffer) {
  FinishBeginningTutorial();
  state_.Progress = ads_->levelActiveStarterPack;
  state_.EndTimeOfStarterPack = DateTime::Now().AddHours(10);
  // Asserted first, because without an available starter pack the alternation below would have
  // nothing to alternate with.
  ASSERT_TRUE(MainMenu::IsStarterPackAvailable());
  std::vector<std::string> opened;
  for (int start = 0; start < 3; ++start) {
    hub->CheckShowSecondOfferPopup(nullptr);
    engine_.RunFrames(1);
    std::string shown;
    // Passing false leaves out inactive popups. Those from earlier starts stay loaded but hidden,
    // so each entry names only what this start opened.
    for (PopupMenu* popup : hub->PopupTransform()->gameObject().GetComponentsInChildren<PopupMenu>(false))
      shown += popup->gameObject().name() + " ";
    opened.push_back(shown);
    hub->HideAllPopup();
    engine_.RunFrames(2);
  }
  // Three starts are the fewest that show the turn coming back to the starter pack.
  EXPECT_EQ(opened, (std::vector<std::string>{"StarterPackPopup(Clone) ", "AdsRemove_new(Clone) ", "StarterPackPopup(Clone) "}));
}

}  // namespace
