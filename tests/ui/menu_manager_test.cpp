// The popup hub's frame: popups by name loaded once, the registry of open popups, hiding all,
// the visible groups, the per-exercise objects, the alerts and notices, the tab-popup close event.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "engine/engine.h"
#include "engine/ui/screen_readout.h"
#include "engine/ui/ui.h"
#include "room/head_menu.h"
#include "ui/confirm_popup_menu.h"
#include "ui/menu_manager.h"
#include "ui/popup_menu.h"
#include "ui/setting_menu.h"
#include "ui/rewarded_popup_menu.h"
#include "ui/shell_popup_templates.h"
#include "ads/game_ads_manager.h"

namespace {

using engine::GameObject;

// Each test gets its own engine, a hub under a canvas, and a separate layer object that the popups
// are parented to. Tests open popups through the hub's own Display calls or through Open, then
// compare the hub's answers with the state of the objects.
struct HubTest : ::testing::Test {
  engine::Engine engine_;
  MenuManager* hub = nullptr;
  GameObject* layer = nullptr;
  int closes = 0;

  void SetUp() override {
    auto& resources = engine_.resources();
    // These four templates have the same plain root, so only the name tells their instances apart.
    // The hub is given the bare name, and the "Prefabs/Popup/" prefix must match the path its
    // loader looks up.
    for (const char* name : {"InfoPopup", "OtherPopup", "ShopPopupModel", "leaderBoardMainPopup"})
      resources.RegisterTemplate(std::string("Prefabs/Popup/") + name,
                                 [](GameObject& root) { root.AddComponent<PopupMenu>(); });
    // The flag is set inside the template, so an instance carries it from creation, before the hub
    // decides whether to register the popup.
    resources.RegisterTemplate("Prefabs/Popup/IgnoredPopup",
                               [](GameObject& root) { root.AddComponent<PopupMenu>()->isIgnoreCalculation = true; });
    // A template of the wrong kind: no popup component at all.
    resources.RegisterTemplate("Prefabs/Popup/LoadingPopup", [](GameObject&) {});
    // The text object is wired to m_Info here because NoticeText reads that field. Left unset, it
    // would make every message comparison see an empty string.
    resources.RegisterTemplate("Prefabs/Popup/PurchasedPopup", [](GameObject& root) {
      auto* notice = root.AddComponent<ConfirmPopupMenu>();
      notice->m_Info = GameObject::Create("Info", &root)->AddComponent<engine::Text>();
    });
    SettingMenu::RegisterTemplate(engine_);
    GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    GameObject* canvas = GameObject::Create("Canvas");
    hub = GameObject::Create("MenuManager", canvas)->AddComponent<MenuManager>();
    layer = GameObject::Create("Popups", canvas);
    hub->popupTransform = layer;
    // The count runs for the whole test and is never reset, so later expectations are totals: a
    // third close is checked as 3, not 1.
    hub->TabMenuPopupClosed.Add([this] { ++closes; });
  }

  // Returns null when the name yields no popup, so callers that chain on the result must use a
  // registered template. The slot belongs to the test and has to stay in scope as long as the test
  // asks about that popup.
  PopupMenu* Open(engine::Ref<PopupMenu>& slot, const char* name) {
    PopupMenu* popup = hub->LoadPopupOnce(slot, name, &layer->transform());
    if (popup) popup->MoveOnscreen(false);
    return popup;
  }
  ConfirmPopupMenu* Notice() const { return hub->CurrentPurchaseNotice(); }
  std::string NoticeText() const { return Notice() && Notice()->m_Info ? Notice()->m_Info->text : std::string(); }
  // Checks activity in the hierarchy, so a notice whose own flag is on but whose parent is hidden
  // does not count as up.
  bool NoticeUp() const { return Notice() && Notice()->gameObject().activeInHierarchy(); }
};

TEST_F(HubTest, APopupOpensByNameLoadsOnceAndStaysLoaded) {
  hub->DisplaySettingPopup();
  SettingMenu* first = hub->GetSettingPopup();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "SettingPopup(Clone)");
  EXPECT_TRUE(first->gameObject().activeInHierarchy());
  EXPECT_TRUE(hub->HasOpenPopup());
  EXPECT_TRUE(hub->PopupMenuDict.contains("SettingPopup(Clone)"));

  first->OnBack();
  // Closing through OnBack gets two frames before the checks, so the test does not require the
  // object to go inactive within the call itself.
  engine_.RunFrames(2);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_FALSE(hub->HasOpenPopup());
  EXPECT_TRUE(hub->PopupMenuDict.contains("SettingPopup(Clone)"));  // entries are never removed

  hub->DisplaySettingPopup();
  EXPECT_EQ(hub->GetSettingPopup(), first);
  EXPECT_TRUE(first->gameObject().activeSelf());
  // The child count catches what the pointer comparison cannot: a second instance left on the
  // layer while the hub still returned the first.
  EXPECT_EQ(layer->transform().childCount(), 1);
}

TEST_F(HubTest, AMissingOrWrongTemplateGivesUpCleanly) {
  int backs = 0;
  // The callback must run inside the call, with no frame in between. A caller that waits for the
  // feedback popup to go back would otherwise wait forever when it cannot be loaded.
  hub->DisplayFeedback([&] { ++backs; });  // no "FeedbackPopup" template
  EXPECT_EQ(backs, 1);
  hub->ShowLoadingPopup(true);  // "LoadingPopup" has no popup component
  // A frame passes before the child count, so that an instance made from the unusable template can
  // be removed from the layer first.
  engine_.RunFrames(1);
  EXPECT_FALSE(hub->IsLoadingPopupShown());
  EXPECT_EQ(layer->transform().childCount(), 0);
  EXPECT_FALSE(hub->HasOpenPopup());
  hub->ShowLoadingPopup(false);  // nothing to close: no effect
  // No template is registered for these popups either. For the character profile the test only
  // requires that the call returns; the battle pass is asked again below with a template that does
  // load.
  hub->DisplayCharProfilePopup();
  hub->DisplayBattlePass();
  // A battle-pass template without its screen is loaded but never shown.
  engine_.resources().RegisterTemplate("Prefabs/Popup/BattlePassPopup",
                                       [](GameObject& root) { root.AddComponent<PopupMenu>(); });
  hub->DisplayBattlePass();
  hub->DisplayEquipmentPopup();
  hub->DisplayMiniGamesPopup();
  EXPECT_FALSE(hub->IsBattlePassOpen() || hub->IsEquipmentOpen() || hub->IsMiniGamesPopupOpen());
}

TEST_F(HubTest, TheRegistryAnswersByCloneNamesWithExceptionsAndIgnoredPopups) {
  engine::Ref<PopupMenu> info, other, ignored;
  Open(ignored, "IgnoredPopup");
  EXPECT_FALSE(hub->HasOpenPopup());  // never counts as open
  EXPECT_FALSE(hub->PopupMenuDict.contains("IgnoredPopup(Clone)"));

  Open(info, "InfoPopup");
  EXPECT_TRUE(hub->HasOpenPopup());
  // Exceptions are matched against the instance name, so the "(Clone)" suffix is part of the key.
  // With the only open popup excluded, the answer turns false.
  EXPECT_FALSE(hub->HasOpenPopup({"InfoPopup(Clone)"}));
  // Repeats the most recent answer, exceptions included: false from the line above, not the true
  // from the question before it.
  EXPECT_FALSE(hub->LastHasOpenPopup());
  Open(other, "OtherPopup");
  EXPECT_TRUE(hub->HasOpenPopup({"InfoPopup(Clone)"}));

  // A destroyed entry is skipped.
  engine::Destroy(&other->gameObject());
  // No frame runs after Destroy, so the popup has to drop out of the answer at once, even though
  // its registry entry may still be there.
  EXPECT_FALSE(hub->HasOpenPopup({"InfoPopup(Clone)"}));
}

// The answer is kept between questions: each step changes one thing the answer reads, in turn.
TEST_F(HubTest, TheOpenPopupAnswerFollowsEachChangeBetweenQuestions) {
  engine::Ref<PopupMenu> info, other;
  GameObject* shelf = GameObject::Create("Shelf");
  // The shelf starts hidden so that moving a popup under it changes the popup's visibility while
  // its own active flag stays on.
  shelf->SetActive(false);
  GameObject* unrelated = GameObject::Create("Unrelated");
  // `open` is the expected answer without exceptions, and `openBesidesInfo` the one with the info
  // popup left out. They differ exactly when info is the only popup visible.
  struct Step {
    const char* name;
    std::function<void()> change;
    bool open, openBesidesInfo;
  };
  const std::vector<std::string> exceptInfo{"InfoPopup(Clone)"};
  // The steps build on each other and nothing is reset, so their order matters. For example, info
  // closed under the hidden layer must stay closed when the layer returns, giving false and false,
  // while showing the shelf later brings the other popup back and gives true and true.
  for (const Step& step : std::vector<Step>{
           {"nothing registered", [] {}, false, false},
           {"info opened", [&] { Open(info, "InfoPopup"); }, true, false},
           {"their layer hidden", [&] { layer->SetActive(false); }, false, false},
           {"info closed while its layer is hidden", [&] { info->gameObject().SetActive(false); }, false, false},
           {"the layer shown again", [&] { layer->SetActive(true); }, false, false},
           {"info opened again", [&] { info->gameObject().SetActive(true); }, true, false},
           {"another popup registered open", [&] { Open(other, "OtherPopup"); }, true, true},
           {"an unrelated object hidden", [&] { unrelated->SetActive(false); }, true, true},
           {"the other moved under a hidden object", [&] { other->transform().SetParent(&shelf->transform(), false); },
            true, false},
           {"that object shown", [&] { shelf->SetActive(true); }, true, true},
           {"the other destroyed", [&] { engine::Destroy(&other->gameObject()); }, true, false},
           {"info destroyed", [&] { engine::Destroy(&info->gameObject()); }, false, false},
       }) {
    SCOPED_TRACE(step.name);
    step.change();
    // The question with the exception comes second on purpose: LastHasOpenPopup then has to match
    // that one. Swapping the two would change what the third check expects.
    EXPECT_EQ(hub->HasOpenPopup(), step.open);
    EXPECT_EQ(hub->HasOpenPopup(exceptInfo), step.openBesidesInfo);
    EXPECT_EQ(hub->LastHasOpenPopup(), step.openBesidesInfo);
  }
}

// The rectangles a payout's icons land on (the money text's is kept between questions): each step
// moves one thing they are found from, and the answers match a fresh look-up.
TEST_F(HubTest, ThePayoutAnchorsFollowTheBarAndItsObjects) {
  HeadMenu* bar = GameObject::Create("HeadMenu")->AddComponent<HeadMenu>();
  GameObject* progress = GameObject::Create("Progress");
  GameObject* spare = GameObject::Create("Spare");
  // The spare has its rectangle from the start, so switching the bar to it later must give a
  // different non-null pointer instead of a change between null and non-null.
  spare->AddComponent<engine::RectTransform>();
  GameObject* label = GameObject::Create("Money");
  engine::Text* text = label->AddComponent<engine::Text>();
  // Serves as the reference: it keeps nothing between calls and gives null when the bar, the
  // object or the rectangle is absent. The hub's answers are compared with it by pointer, so a
  // rectangle of the wrong object fails too.
  const auto fresh = [](const engine::Ref<GameObject>& go) -> engine::RectTransform* {
    const HeadMenu* now = HeadMenu::Instance();
    return now && go ? go->GetComponent<engine::RectTransform>() : nullptr;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"no objects on the bar", [] {}},
      {"a progress object without a rectangle", [&] { bar->m_userProgress = progress; }},
      {"its rectangle added", [&] { progress->AddComponent<engine::RectTransform>(); }},
      {"the money text set", [&] { bar->_moneyValue = text; }},
      {"another progress object", [&] { bar->m_userProgress = spare; }},
      {"its rectangle destroyed and freed", [&] {
         // The frame after Destroy lets the component be freed, so a pointer the hub had kept
         // would now dangle. The expected answer is null, although the spare object itself is
         // still set on the bar.
         engine::Destroy(spare->GetComponent<engine::RectTransform>());
         engine_.RunFrames(1);
       }},
      {"a rectangle added to the money text", [&] { label->AddComponent<engine::RectTransform>(); }},
      {"the first progress object again", [&] { bar->m_userProgress = progress; }},
      {"the progress object destroyed", [&] {
         engine::Destroy(progress);
         engine_.RunFrames(1);
       }},
  };
  for (const auto& [what, change] : steps) {
    // Changes accumulate, and all three anchors are asked after each one, so a step that touches
    // only the progress object also checks that the money anchor is undisturbed.
    change();
    // The money anchor is looked for on the object that holds the text component. With no text
    // set, the reference is null and so is the expected anchor.
    const engine::Ref<GameObject> money = bar->_moneyValue ? &bar->_moneyValue->gameObject() : nullptr;
    EXPECT_EQ(hub->GetProgressIconAnimatorRectAnchor(), fresh(bar->m_userProgress)) << what;
    EXPECT_EQ(hub->GetProgressAnchor(), fresh(bar->m_userProgress)) << what;
    EXPECT_EQ(hub->GetMoneyTextAnchor(), fresh(money)) << what;
  }
}

TEST_F(HubTest, HideAllPopupSwitchesEveryOpenPopupOffWithoutEvents) {
  engine::Ref<PopupMenu> info, other;
  int popupCloses = 0;
  // Only the info popup's close event is watched. The count must stay at zero because HideAllPopup
  // switches objects off without going through the popup's own closing.
  Open(info, "InfoPopup")->OnPopupClose.Add([&] { ++popupCloses; });
  Open(other, "OtherPopup");
  hub->HideAllPopup();
  EXPECT_FALSE(info->gameObject().activeSelf());
  EXPECT_FALSE(other->gameObject().activeSelf());
  EXPECT_EQ(popupCloses, 0);
  EXPECT_FALSE(hub->HasOpenPopup());
}

// Adds two display groups of different sizes to the hub. In DisplayGroup a second argument of true
// hides the group's objects and false shows them again; the third says whether the request waits
// for the frame or applies at once.
struct GroupTest : HubTest {
  GameObject* cutscene = nullptr;
  GameObject* shopA = nullptr;
  GameObject* shopB = nullptr;
  void SetUp() override {
    // The base set-up has to run first, since `hub` is null until then and the groups are stored
    // in it.
    HubTest::SetUp();
    cutscene = GameObject::Create("CutsceneHidden");
    shopA = GameObject::Create("ShopHiddenA");
    shopB = GameObject::Create("ShopHiddenB");
    hub->m_displayGroup[VISIBLE_GROUP_TYPE::cut_scene] = {cutscene};
    hub->m_displayGroup[VISIBLE_GROUP_TYPE::shop] = {shopA, shopB};
  }
};

TEST_F(GroupTest, OfTwoStackedRequestsInAFrameOnlyTheLastApplies) {
  hub->DisplayGroup(VISIBLE_GROUP_TYPE::shop, true, true);
  // This request takes the place of the shop's, which is dropped and not applied later: after the
  // frame the cut-scene object is hidden and both shop objects are still active.
  hub->DisplayGroup(VISIBLE_GROUP_TYPE::cut_scene, true, true);
  EXPECT_TRUE(shopA->activeSelf());  // nothing before the frame's updates have run
  engine_.RunFrames(1);
  EXPECT_FALSE(cutscene->activeSelf());
  EXPECT_TRUE(shopA->activeSelf());
  EXPECT_TRUE(shopB->activeSelf());
  EXPECT_FALSE(hub->PendingVisibleGroup().has_value());
}

TEST_F(GroupTest, ARequestWithoutStackingReplacesAPendingOneAndAppliesAtOnce) {
  hub->DisplayGroup(VISIBLE_GROUP_TYPE::cut_scene, true, true);
  // With stacking off, the shop objects are hidden within the call, and the waiting cut-scene
  // request is discarded instead of being applied first.
  hub->DisplayGroup(VISIBLE_GROUP_TYPE::shop, true, false);
  EXPECT_FALSE(shopA->activeSelf());
  EXPECT_FALSE(shopB->activeSelf());
  EXPECT_FALSE(hub->PendingVisibleGroup().has_value());
  // The frame gives the discarded request a chance to show up: had it survived, the cut-scene
  // object would be hidden here.
  engine_.RunFrames(1);
  EXPECT_TRUE(cutscene->activeSelf());
  hub->DisplayGroup(VISIBLE_GROUP_TYPE::shop, false, false);
  EXPECT_TRUE(shopA->activeSelf());
  // Both groups are visible again at this point, so the check covers an object never hidden before
  // and two that had been hidden and restored.
  hub->HideAllGroup();
  EXPECT_FALSE(cutscene->activeSelf() || shopA->activeSelf() || shopB->activeSelf());
}

TEST_F(GroupTest, PerExerciseObjects) {
  GameObject* punch = GameObject::Create("Punch");
  GameObject* hammer = GameObject::Create("Hammer");
  hub->m_minigames[Exercise::Mini_Punch] = punch;
  hub->m_minigames[Exercise::Mini_Hammer] = hammer;
  // An exercise without an entry gives null; otherwise the object is switched to the given state
  // and returned, as the punch object is on the next lines.
  EXPECT_EQ(hub->MinigamesGroup(Exercise::Boss, true), nullptr);
  EXPECT_EQ(hub->MinigamesGroup(Exercise::Mini_Punch, false), punch);
  EXPECT_FALSE(punch->activeSelf());
  // The two objects start from opposite states, punch off and hammer on, so this shows both halves
  // of the update: the chosen one goes on and the other goes off.
  hub->UpdateMinigamesGroup(Exercise::Mini_Punch);
  EXPECT_TRUE(punch->activeSelf());
  EXPECT_FALSE(hammer->activeSelf());
}

TEST_F(HubTest, AnAlertAnsweredEarlyRunsItsCallbackOnce) {
  int calls = 0;
  hub->DisplayAlertMessagePopup("Restore purchase completed", [&] { ++calls; });
  EXPECT_TRUE(NoticeUp());
  EXPECT_EQ(NoticeText(), "Restore purchase completed");
  // One second is well inside the notice's three, so the OK below comes from the test and not from
  // the timer.
  engine_.RunFor(1);
  Notice()->OnOK();
  EXPECT_EQ(calls, 1);
  // By now four seconds have passed since the alert showed. A timer still running after the early
  // OK would have fired and raised the count to 2.
  engine_.RunFor(3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(NoticeUp());
}

TEST_F(HubTest, ASecondAlertWaitsItsTurnAndNoCallbackIsLost) {
  int first = 0, second = 0;
  hub->DisplayAlertMessagePopup("First", [&] { ++first; });
  engine_.RunFor(1);
  hub->DisplayAlertMessagePopup("Second", [&] { ++second; });
  EXPECT_EQ(NoticeText(), "First");
  // Counts the alerts that are waiting, not the one on screen: two were asked for, one is shown,
  // so one is pending.
  EXPECT_EQ(hub->PendingAlertCount(), 1u);
  engine_.RunFor(2.1);  // the first closes by itself 3 s after it showed
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // A few frames separate the first alert's close from the second one's appearance, since both use
  // the same notice.
  engine_.RunFrames(3);
  EXPECT_TRUE(NoticeUp());
  EXPECT_EQ(NoticeText(), "Second");
  // 2.5 s is short of the second alert's three, and the 0.6 s below brings it to 3.1. Timed from
  // when it was requested, it would have closed already, because more than 2 s had passed before
  // it was shown.
  engine_.RunFor(2.5);  // the second keeps its own 3 s
  EXPECT_EQ(second, 0);
  engine_.RunFor(0.6);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 1);
}

// Stands outside HubTest because that fixture registers the notice template. No frame is run, so
// the callback has to happen within the call and nothing may be left queued for a notice that
// cannot appear.
TEST(HubAlertTest, AlertsWithoutANoticeTemplateStillRunTheirCallbacks) {
  engine::Engine bare;  // no templates at all
  GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
  auto* lone = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
  int calls = 0;
  lone->DisplayAlertMessagePopup("No Connection!", [&] { ++calls; });
  lone->DisplayAlertNoInternetConnection();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lone->PendingAlertCount(), 0u);
}

TEST_F(HubTest, ARearmedNoticeCancelsTheEarlierAutomaticOk) {
  int oks = 0;
  ConfirmPopupMenu* notice = hub->InitPurchaseNoticePopup(MenuManager::PurchasedPopupType::Default);
  ASSERT_NE(notice, nullptr);
  notice->Set([&] { ++oks; }, nullptr, "Thanks");
  hub->DisplayPurchasePopup(true);
  engine_.RunFor(2);
  hub->DisplayPurchasePopup(true);
  // 3.5 s after the first showing but only 1.5 s after the second. With the first timer still
  // alive, the OK would have fired at 3 s.
  engine_.RunFor(1.5);
  EXPECT_EQ(oks, 0);
  EXPECT_TRUE(notice->gameObject().activeSelf());
  // 1.5 + 1.6 = 3.1 s after the second showing, so the new timer has run out, and one OK in total
  // shows that only this one fired.
  engine_.RunFor(1.6);
  EXPECT_EQ(oks, 1);
  // Unknown kinds count as the default notice.
  EXPECT_EQ(hub->InitPurchaseNoticePopup(static_cast<MenuManager::PurchasedPopupType>(42)), notice);
}

TEST_F(HubTest, ATabPopupRaisesTheClosedEventOncePerClose) {
  hub->InitShopPopupUI(MainMenu::PopupOpenFrom::TabMenu);
  hub->InitShopPopupUI(MainMenu::PopupOpenFrom::TabMenu);  // created once, subscribed once
  hub->ShowShop(MainMenu::PopupOpenFrom::TabMenu);
  ASSERT_TRUE(hub->IsShopOpen());
  // One close must raise the count by exactly one; a second subscription from the repeated set-up
  // call above would make it two.
  hub->HideShop();
  engine_.RunFrames(2);
  EXPECT_FALSE(hub->IsShopOpen());
  EXPECT_EQ(closes, 1);
  hub->ShowShop(MainMenu::PopupOpenFrom::TabMenu);
  // Going back from the popup itself has to raise the same event as HideShop, and here within the
  // call, as no frame runs before the check.
  hub->GetShowPopup()->OnBack();
  EXPECT_EQ(closes, 2);
  // The main leaderboard opens only while the punch board's league text names a league.
  GameState state;
  state.lsLeaderBoardProfile = {LeaderBoardProfile("Platinum", "Player", 0, "us")};
  auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  // Disabled before any frame runs, so the manager only serves as the holder of the state and does
  // none of its own start-up or updates.
  gm->SetEnabled(false);
  gm->GameState = &state;
  GameManager::SetInstance(gm);
  hub->DisplayLeaderBoardMain();
  EXPECT_EQ(engine::ScreenReadout::FindObject("leaderBoardMainPopup(Clone)"), nullptr);
  state.lsLeaderBoardProfile[0] = LeaderBoardProfile::Default();
  hub->DisplayLeaderBoardMain();
  engine_.RunFrames(2);
  hub->HideLeaderBoard();
  EXPECT_EQ(closes, 3);
  // `state` is local to this test while the engine lives on in the fixture, so the shared instance
  // is cleared before the state it points to ends.
  GameManager::SetInstance(nullptr);
}

TEST_F(HubTest, TheShopRefusesOfflineWithTheAlert) {
  engine_.network().SetReachable(false);
  hub->ShowShop(MainMenu::PopupOpenFrom::TabMenu);
  EXPECT_FALSE(hub->IsShopOpen());
  // The refusal reuses the alert path, so the message is readable from the same notice without
  // running a frame.
  EXPECT_EQ(NoticeText(), MenuManager::kNoConnectionText);
}

}  // namespace

namespace {

TEST_F(HubTest, AClaimedOfferShowsItsRewardedPopupAndIsGranted) {
  shell_popups::RegisterTemplates(engine_);
  GameAdsManager* ads = GameObject::Create("GameAdsManager")->AddComponent<GameAdsManager>();
  GameObject* made = engine_.resources().Instantiate(shell_popups::kRewarded, layer);
  // Switched off first, so that finding it active later can only come from DisplayRewardedPopup.
  made->SetActive(false);
  auto* popup = made->GetComponent<RewardedPopupMenu>();
  hub->m_rewardedPopup[OFFER_TYPE::x2] = popup;
  // Runs one frame before the baseline is read. None runs between the baseline and the checks, so
  // elapsed time cannot alter the remaining amount.
  engine_.RunFrames(1);
  const float before = ads->x2Remaining;
  hub->DisplayRewardedPopup(120, "x2");
  EXPECT_TRUE(made->activeSelf());
  EXPECT_FLOAT_EQ(ads->x2Remaining, before + 120);
  // A name that is no offer grants nothing.
  hub->DisplayRewardedPopup(120, "x3");
  // Compared with the same baseline, so the total still holds just the one grant of 120.
  EXPECT_FLOAT_EQ(ads->x2Remaining, before + 120);
}

}  // namespace
