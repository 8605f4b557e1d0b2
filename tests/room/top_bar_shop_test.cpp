// The top bar's shop parts: the shop's small bar, the plus buttons that open the shop, the
// switchable image and the hidden console gesture.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "devtools/debug_console.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "room/custom_access_shop.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "room/head_menu_shop.h"
#include "room/image_state.h"
#include "services/game_analytics_manager.h"
#include "shop/iap_manager.h"
#include "ui/menu_manager.h"
#include "support/error_line_guard.h"

namespace {

// Builds the top bar's widgets in a scene without room assets, steps frames by hand and reads back
// texts, sprites, visibility and analytics events. The constructor creates the managers and a
// hidden shop bar. SetUp then attaches the state to the game manager and runs one frame, so a test
// starts from a running scene. From there a test changes the wallet, a flag or a widget, runs a
// frame where the code under test needs one, and checks the result. The later tests hang the level
// bar's own slider, images and labels on the same HeadMenu, while the image switch is tested alone
// with its own engine.
class TopBarShopTest : public ::testing::Test {
 protected:
  // The build scope lives until the constructor returns, so these objects are created and their
  // fields wired inside it. The engine is a member and already exists when this body starts.
  TopBarShopTest() {
    state_.Init("1.0.0");
    engine::BuildScope build;
    gm_ = Add<GameManager>("gm");
    hub_ = Add<MenuManager>("hub");
    analytics_ = Add<GameAnalyticsManager>("analytics");
    store_ = Add<IAPManager>("store");
    room_ = Add<GameRoomManager>("room");
    bar_ = Add<HeadMenu>("bar");
    console_ = Add<DebugConsole>("console");
    buttons_ = Add<CustomAccessShop>("plus");
    engine::GameObject* shopBar = engine::GameObject::Create("shopBar");
    // Hidden before its component and labels are attached, so that a test enabling it later does
    // so with every field below already set.
    shopBar->SetActive(false);
    shop_ = shopBar->AddComponent<HeadMenuShop>();
    shop_->_shopMoneyValue = Text(shopBar, "money");
    shop_->_shopMoneySecondValue = Text(shopBar, "perCycle");
    shop_->_shopCoinValue = Text(shopBar, "coin");
    shop_->_shopMultiplier = engine::GameObject::Create("badge", shopBar);
    shop_->_shopMultiplierTxt = Text(shopBar, "badgeText");
  }
  // The state goes in before the first frame, so that components running in that frame find it.
  void SetUp() override {
    gm_->GameState = &state_;
    engine_.RunFrames(1);
  }
  template <typename T> T* Add(const char* name) { return engine::GameObject::Create(name)->AddComponent<T>(); }
  static engine::Text* Text(engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
  }
  // Counts over the whole recorded history, so a caller compares the number before and after its
  // own clicks.
  int Clicks(const char* offer) const {
    int n = 0;
    for (const auto& e : analytics_->SentEvents())
      if (e.name == "iap_button_click" && e.Text("offer") == offer) ++n;
    return n;
  }

  // Declared before the engine and therefore destroyed after it: objects torn down with the engine
  // can still reach the state.
  GameState state_;
  engine::Engine engine_;
  GameManager* gm_ = nullptr;
  MenuManager* hub_ = nullptr;
  GameAnalyticsManager* analytics_ = nullptr;
  IAPManager* store_ = nullptr;
  GameRoomManager* room_ = nullptr;
  HeadMenu* bar_ = nullptr;
  DebugConsole* console_ = nullptr;
  CustomAccessShop* buttons_ = nullptr;
  HeadMenuShop* shop_ = nullptr;
};

// Expected texts are built with the same formatters as the labels, so this pins which value goes
// to which label, not how a number is written.
TEST_F(TopBarShopTest, TheShopBarShowsTheWalletWhenEnabledAndRewritesDiamondsOnlyOnAChange) {
  state_.AddMoney(1500, false);
  state_.AddCoin(7);
  // No frame runs between this and the checks below: enabling the bar has to fill the labels by
  // itself.
  shop_->gameObject().SetActive(true);
  EXPECT_EQ(shop_->_shopMoneyValue->text, Currency::KiloFormat(state_.GetMoney()));
  EXPECT_EQ(shop_->_shopMoneySecondValue->text, Currency::MPSFormatAdding(state_.TotalMoneyPerSecond()));
  EXPECT_EQ(shop_->_shopCoinValue->text, std::to_string(state_.GetCoin()));

  // The double check: the same count leaves the text alone, a new one rewrites it.
  shop_->_shopCoinValue->SetText("x");
  // The wallet still holds 7 diamonds, so the marker "x" surviving this frame shows that the label
  // was not written.
  engine_.RunFrames(1);
  EXPECT_EQ(shop_->_shopCoinValue->text, "x");
  // The count moves from 7 to 10, so the next frame has to replace the marker.
  state_.AddCoin(3);
  engine_.RunFrames(1);
  EXPECT_EQ(shop_->_shopCoinValue->text, std::to_string(state_.GetCoin()));

  const auto [active, text] = state_.GetMultiplierValue();
  EXPECT_EQ(shop_->_shopMultiplier->activeSelf(), active);
  EXPECT_EQ(shop_->_shopMultiplierTxt->text, text);
}

TEST_F(TopBarShopTest, AFrozenTopBarKeepsTheShopBarsTexts) {
  // Set before the bar is enabled, because both enabling it and the frame after it would otherwise
  // write the labels.
  hub_->IsPreventUpdateTopUI = true;
  shop_->gameObject().SetActive(true);
  engine_.RunFrames(1);
  EXPECT_EQ(shop_->_shopMoneyValue->text, "");
  // Lifting the freeze is enough: the next frame catches up without the bar being enabled again.
  hub_->IsPreventUpdateTopUI = false;
  engine_.RunFrames(1);
  EXPECT_EQ(shop_->_shopMoneyValue->text, Currency::KiloFormat(state_.GetMoney()));
}

TEST_F(TopBarShopTest, ThePlusButtonsAlertOrOpenTheShopAndStayQuietDuringALevelUp) {
  // The conditions overlap on purpose: with the store off and no connection, the store's alert is
  // the expected one. A level-up blocks the taps even though the store and the network are both
  // fine.
  struct Case {
    const char* name;
    bool storeOn, online, levelUp;
    const char* alert;  // nullptr: no alert
    bool tapped;
  } cases[] = {
      {"store off", false, true, false, "IAP Unavailable!", false},
      {"store off and offline", false, false, false, "IAP Unavailable!", false},
      {"offline", true, false, false, "No Connection!", false},
      {"level-up", true, true, true, nullptr, false},
      {"open", true, true, false, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_->enableGameIAP = c.storeOn;
    engine_.network().SetReachable(c.online);
    room_->SetIsLevelUpInProgress(c.levelUp);
    // The analytics history carries over from case to case, so the counts are taken before the
    // clicks and compared as differences.
    const int coinBefore = Clicks("coin_shop"), moneyBefore = Clicks("money_shop");
    const int tapsBefore = analytics_->CountOf("money_shop_tap");
    // A new capture for each case, so that an alert logged by an earlier case cannot satisfy this
    // one.
    engine::LogCapture log;
    buttons_->ShopClickedCoin();
    buttons_->ShopClickedMoney();
    engine_.RunFrames(1);
    if (c.alert) {
      // An alert may show up as a logged line or wait in the menu manager's queue; either is
      // accepted.
      EXPECT_TRUE(log.Contains(c.alert) || hub_->PendingAlertCount() > 0);
    }
    EXPECT_EQ(Clicks("coin_shop") - coinBefore, c.tapped ? 1 : 0);
    EXPECT_EQ(Clicks("money_shop") - moneyBefore, c.tapped ? 1 : 0);
    // Both buttons send the same tap event, hence two per open case, while the click events differ
    // by offer and count one each.
    EXPECT_EQ(analytics_->CountOf("money_shop_tap") - tapsBefore, c.tapped ? 2 : 0);
  }
  // The money button lands on the cash section, the diamond button on the diamonds.
  const auto* last = analytics_->Last("money_shop_tap");
  // The last case is the open one and clicks the money button second, so the last event is the
  // money tap. The assertion stops the test before a null event is read.
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Text("position_tap"), "money");
  EXPECT_EQ(last->Text("landing_section"), "cashrush");
}

TEST(ImageStateTest, SwitchesOnlyToKnownNewStatesAndShowsTheDefaultAtStart) {
  engine::Engine engine;
  engine::GameObject* go = engine::GameObject::Create("icon");
  auto* image = go->AddComponent<engine::Image>();
  auto* states = go->AddComponent<ImageState>();
  states->mainImg = image;
  states->defaultState = engine::Sprite{"default"};
  // The third entry has no sprite: index 2 is a known state that has nothing to show.
  states->lstState = {engine::Sprite{"progress"}, engine::Sprite{"full"}, std::nullopt};
  engine.RunFrames(1);
  EXPECT_EQ(image->spriteName(), "default");
  // The default sprite is not an entry of the list, so showing it leaves the state at -1.
  EXPECT_EQ(states->CurrentState(), -1);

  // The steps run in order on one component. Indexes 5 and -1 lie outside the three entries and
  // leave state 1 in place. Index 2 is inside, so the state moves to 2 while the picture stays
  // "progress" from the step before.
  struct Step {
    int index;
    int state;
    const char* sprite;
  } steps[] = {
      {1, 1, "full"}, {1, 1, "full"},   {5, 1, "full"}, {-1, 1, "full"},
      {0, 0, "progress"}, {2, 2, "progress"},  // a missing sprite keeps the image's
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.index);
    states->SetState(s.index);
    EXPECT_EQ(states->CurrentState(), s.state);
    EXPECT_EQ(image->spriteName(), s.sprite);
  }
  states->SetColor(engine::Color{1, 0, 0, 1});
  EXPECT_EQ(image->color.g, 0);
}

TEST_F(TopBarShopTest, ThreeLongPressesInARowOpenTheConsoleOnlyWithCheats) {
  // Start-up runs on meanwhile and finds no room scene in this bare scene.
  ExpectErrorLines expected{"No room scene for map", "There is no room scene"};
  bool cheats = true;
  // Holds the pointer for a number of frames at 60 a second: 2.1 s is 126 frames and 1.9 s is 114,
  // one on either side of the long-press limit. The switch is captured by reference, so changing
  // it later affects the presses that follow.
  auto press = [&](double seconds) {
    bar_->OnPointerDown();
    engine_.RunFrames(static_cast<int>(seconds * 60));
    gm_->IsCheatEnable = cheats;  // start-up settles the switch from its configuration meanwhile
    bar_->OnPointerUp();
  };
  // A short press breaks the run.
  press(2.1);
  press(2.1);
  press(1.9);
  // Two long presses had been counted; the short one takes the count back to zero, so three new
  // ones are needed.
  EXPECT_EQ(bar_->HoldCheatNumber(), 0);
  press(2.1);
  press(2.1);
  // Checked after two, so that opening on the third press is told apart from opening early.
  EXPECT_FALSE(console_->IsWindowOpen());
  press(2.1);
  EXPECT_TRUE(console_->IsWindowOpen());
  // Opening the console uses up the run, and the next one starts from zero.
  EXPECT_EQ(bar_->HoldCheatNumber(), 0);

  // Without cheats the count grows but nothing opens.
  console_->CloseWindow();
  cheats = false;
  // Four presses go past the three that opened the window before, so a late opening would show
  // too.
  for (int i = 0; i < 4; ++i) press(2.1);
  EXPECT_FALSE(console_->IsWindowOpen());
}

}  // namespace

namespace {

TEST_F(TopBarShopTest, TheLevelBarsImagesShowTheProgressStateAndTheFullState) {
  engine::GameObject* root = &bar_->gameObject();
  bar_->m_userProgressSlider = engine::GameObject::Create("slider", root)->AddComponent<engine::Slider>();
  bar_->_userProgressPercent = Text(root, "percent");
  // Index 0 becomes the percent image and index 1 the icon. The loop takes the pointers by
  // reference in order to fill the array.
  ImageState* images[2] = {};
  for (ImageState*& s : images) {
    engine::GameObject* go = engine::GameObject::Create("img", root);
    s = go->AddComponent<ImageState>();
    s->mainImg = go->AddComponent<engine::Image>();
    s->lstState = {engine::Sprite{"progress"}, engine::Sprite{"full"}};
  }
  bar_->_userProgressPercentImg = images[0];
  bar_->_userProgressIconImg = images[1];
  // Pure green, so the red channel tells the two looks apart: 0 while the tint is on, 1 once the
  // full state has removed it.
  bar_->_userColorProgressIcon = engine::Color{0, 1, 0, 1};
  engine_.RunFrames(1);
  bar_->UpdateProgress(0.2f);
  EXPECT_EQ(images[1]->CurrentState(), -1);  // not past 0.3 yet
  bar_->UpdateProgress(0.5f);
  // 0.5 is past 0.3, so the icon takes list entry 0 and the percent image takes the tint.
  EXPECT_EQ(images[1]->CurrentState(), 0);
  EXPECT_EQ(images[0]->mainImg->color.r, 0);
  bar_->UpdateProgress(1);
  // At exactly 1 both images switch to entry 1.
  EXPECT_EQ(images[1]->CurrentState(), 1);
  EXPECT_EQ(images[0]->mainImg->spriteName(), "full");
  EXPECT_EQ(images[0]->mainImg->color.r, 1);
}


// The bar's slider is written only when the same value given again could move it: after each
// write of another hand (the value, the range, the rounding) it must read as a twin slider given
// every value plainly.
TEST_F(TopBarShopTest, TheLevelBarFollowsItsSliderWhateverElseWroteIt) {
  engine::GameObject* root = &bar_->gameObject();
  engine::Slider* bar = engine::GameObject::Create("slider", root)->AddComponent<engine::Slider>();
  engine::Slider* twin = engine::GameObject::Create("twin", root)->AddComponent<engine::Slider>();
  bar_->m_userProgressSlider = bar;
  bar_->_userProgressPercent = Text(root, "percent");
  engine_.RunFrames(1);
  struct Step {
    const char* change;
    float given;
    std::function<void(engine::Slider&)> other;  // another writer, before the bar's update
  };
  // The steps build on each other. In "the range widened" the bar is given 1.7 again, but it had
  // been held at 1 and now has room up to 2. Comparing with the last given value alone would leave
  // it at 1, while the twin reads 1.7.
  const std::vector<Step> steps = {
      {"a value", 0.4f, nullptr},
      {"the same again", 0.4f, nullptr},
      {"past the end", 1.7f, nullptr},
      {"past the end again", 1.7f, nullptr},
      {"the value written by another", 1.7f, [](engine::Slider& s) { s.SetValueWithoutNotify(0.2f); }},
      {"the range widened", 1.7f, [](engine::Slider& s) { s.SetMaxValue(2); }},
      {"the range narrowed", 1.7f, [](engine::Slider& s) { s.SetMaxValue(1); }},
      {"a value between", 0.45f, nullptr},
      {"whole numbers", 0.45f, [](engine::Slider& s) { s.SetWholeNumbers(true); }},
      {"fractions again", 0.45f, [](engine::Slider& s) { s.SetWholeNumbers(false); }},
      {"the minimum raised", 0.45f, [](engine::Slider& s) { s.SetMinValue(0.5f); }},
      {"the minimum back", 0.45f, [](engine::Slider& s) { s.SetMinValue(0); }},
      {"zero", 0, nullptr},
  };
  for (const Step& step : steps) {
    // The foreign write goes to both sliders, so a difference can come only from how the bar then
    // writes its value.
    if (step.other) {
      step.other(*bar);
      step.other(*twin);
    }
    bar_->UpdateProgress(step.given);
    twin->SetValueWithoutNotify(step.given);
    EXPECT_EQ(bar->value(), twin->value()) << "after " << step.change;
  }
}

}  // namespace

namespace {

// The top bar writes its button, badge and diamond count only when they differ from what it
// wants; whatever another hand did to them in between, the next frame shows the bar's answer.
TEST_F(TopBarShopTest, TheTopBarPutsBackItsButtonBadgeAndDiamondsAfterAnotherHand) {
  engine::GameObject* root = &bar_->gameObject();
  bar_->m_userProgressSlider = engine::GameObject::Create("slider", root)->AddComponent<engine::Slider>();
  bar_->_userProgressPercent = Text(root, "percent");
  bar_->_btnLevelUp = engine::GameObject::Create("levelUp", root)->AddComponent<engine::Button>();
  engine::GameObject* badge = engine::GameObject::Create("badge", root);
  bar_->_multiplierIconContainer = badge;
  bar_->_multiplierIconTxt = Text(badge, "badgeText");
  bar_->_coinValue = Text(root, "coin");
  state_.SaveTutorialProgress(NewTutorialName::Prologue);
  gm_->LoadingStartGameFinished = true;
  engine_.RunFrames(1);
  engine::GameObject& button = bar_->_btnLevelUp->gameObject();
  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* coinText;  // the diamond label after the frame
  };
  // The diamond texts follow one running wallet: 0, then 5, then 3 after spending 2. The 4 earned
  // while frozen make 7, but the label keeps "3" until the bar is free again.
  const std::vector<Step> steps = {
      {"nothing", [] {}, "0"},
      {"the button shown by another", [&] { button.SetActive(true); }, "0"},
      {"the badge shown by another", [&] { badge->SetActive(true); }, "0"},
      {"double income bought", [&] { state_.Purchasing(IAPItem::IAP_DOUBLE_INCOME, ""); }, "0"},
      {"the badge hidden by another", [&] { badge->SetActive(false); }, "0"},
      {"the badge's text written by another", [&] { bar_->_multiplierIconTxt->SetText("x9"); }, "0"},
      {"diamonds earned", [&] { state_.AddCoin(5); }, "5"},
      // The same count is not written again.
      {"the diamond label written by another", [&] { bar_->_coinValue->SetText("x"); }, "x"},
      {"diamonds spent", [&] { state_.AddCoin(-2); }, "3"},
      {"the button hidden and the bar frozen", [&] {
         button.SetActive(false);
         hub_->IsPreventUpdateTopUI = true;
         state_.AddCoin(4);
       }, "3"},
      {"the bar free again", [&] { hub_->IsPreventUpdateTopUI = false; }, "7"},
  };
  for (const Step& step : steps) {
    step.apply();
    // Start-up runs on meanwhile in this bare scene and settles both of these its own way.
    gm_->GameState = &state_;
    gm_->LoadingStartGameFinished = true;
    engine_.RunFrames(1);
    // No level rows here: the bar is never ready, so the button stays hidden.
    EXPECT_FALSE(button.activeSelf()) << "after " << step.change;
    // The wanted badge is asked from the state after each step, so the purchase of double income
    // changes the expectation along with the bar.
    const auto [shown, text] = state_.GetMultiplierValue();
    EXPECT_EQ(badge->activeSelf(), shown) << "after " << step.change;
    // A hidden badge's text is left out of the comparison, since nobody sees it.
    if (shown) {
      EXPECT_EQ(bar_->_multiplierIconTxt->text, text) << "after " << step.change;
    }
    EXPECT_EQ(bar_->_coinValue->text, step.coinText) << "after " << step.change;
  }
}

}  // namespace
