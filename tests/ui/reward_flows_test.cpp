// Reward and result flows through the hub: what each battle-pass reward kind pays, a ticket that
// is marked claimed only together with a payment, and which fight result popup shows.
#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "core/hb_asset_loader.h"
#include "engine/find.h"
#include "engine/ui/screen_readout.h"
#include "engine/camera.h"
#include "fights/get_reward_event_popup.h"
#include "fights/vs_popup.h"
#include "progression/daily_event_manager.h"
#include "progression/daily_reward_popup.h"
#include "progression/submain_levelup_popup.h"
#include "ui/ads_popup_menu.h"
#include "ui/menu_manager.h"
#include "ui/offline_earning_popup.h"
#include "fights/lucky_spin_manager.h"

namespace {

using sdk::AdFormat;
using sdk::AdShowOutcome;

// Each test gets a fresh hub on top of the ads fixture's engine, state and ad mock. GetRewardEvent
// is the one popup template registered here. A test that needs another popup registers its
// template first, and the tests of a missing popup depend on that template staying unregistered.
struct RewardFlowsTest : AdsFixture {
  MenuManager* hub = nullptr;

  RewardFlowsTest() {
    engine_.resources().RegisterTemplate("Prefabs/Popup/GetRewardEvent",
                                         [](engine::GameObject& root) { root.AddComponent<GetRewardEventPopup>(); });
    engine::GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    hub = engine::GameObject::Create("MenuManager")->AddComponent<MenuManager>();
  }
  // How the player leaves a reward popup, and what the case then pays.
  enum class Press { Claim, AdWatched, AdSkipped, NoAdReady };
  struct PressCase {
    const char* name;
    Press press;
    double paid;
  };
  // The next rewarded ad as the press wants it: ready and watched or skipped, or none at all.
  void ScriptAd(Press press) {
    // The flag is set before the load is answered and keeps its value afterwards. The offline
    // earnings test reads it again to decide whether a further ad can be made ready.
    max_->fill = press != Press::NoAdReady;
    if (max_->fill)
      max_->MakeReady(AdFormat::Rewarded);
    else
      max_->FailLoad(AdFormat::Rewarded);
    // Every press but AdWatched scripts a skip. For NoAdReady the value has no effect, since no ad
    // is shown.
    max_->outcome = press == Press::AdWatched ? AdShowOutcome::Complete : AdShowOutcome::Skip;
  }
  // Pays straight through the hub with no popup, ad or completion callback, so the state can be
  // checked right after the call without running any frames.
  void Claim(const std::string& reward, const std::string& kind, double value) {
    hub->ClaimRewardBattlePass(1, TypeOfTicket::Free, reward, kind, value, nullptr);
  }
  // Opens the popup for the free ticket 7, the same number the claim checks ask about, and returns
  // null when the hub refuses to show it. The completion keeps a reference to finishes, so the
  // caller's counter must outlive the popup.
  AdsPopupMenu* OpenEventTicket(const std::string& reward, const std::string& kind, double value, bool isGetReward,
                                int& finishes) {
    const bool shown = hub->DisplayGetRewardEventPopup(7, TypeOfTicket::Free, "", "", reward, kind, "", value,
                                                       isGetReward, false, [&finishes] { ++finishes; });
    // A non-fatal check, because gtest's ASSERT macros need a function that returns void. The
    // failure reaches the caller as a null popup.
    EXPECT_TRUE(shown);
    Seconds(1);  // past the popup's input delay
    return shown ? engine::FindObjectOfType<AdsPopupMenu>(true) : nullptr;
  }
};

TEST_F(RewardFlowsTest, EachRewardKindPaysItsOwnEffect) {
  // Brings the balance to exactly 1005 whatever the fixture started with, so that ten percent
  // falls on a half: 100.5.
  state_.AddCoin(1005 - state_.GetCoin());
  Claim("coin", "percent", 10);  // 100.5 rounds half to even
  // 100.5 becomes 100, the even neighbour, so 1005 + 100 = 1105. Rounding halves up would give
  // 1106.
  EXPECT_EQ(state_.GetCoin(), 1105);
  // A constant amount drops its fraction: 7.9 pays 7, and 1105 + 7 = 1112. Rounding to the nearest
  // would give 1113.
  Claim("coin", "constant", 7.9);
  EXPECT_EQ(state_.GetCoin(), 1112);

  // The item text holds a skin name, a health bonus and a damage bonus, split by dashes. The value
  // argument is 0, so what is paid comes from the text alone.
  Claim("item", "Champion-100-50", 0);
  ASSERT_FALSE(state_.lsSkinModels.empty());
  EXPECT_EQ(state_.lsSkinModels.back(), "Champion");
  EXPECT_EQ(state_.GetBonusHPPlayer(), 100);
  EXPECT_EQ(state_.GetBonusDamagePlayer(), 50);
  // A malformed item text from the table pays nothing and breaks nothing.
  for (const char* bad : {"Champion-100", "Champion-x-50", "-1-2", "Champion-1-2-3", ""}) {
    // The texts cover a missing third part, a part that is not a number, an empty name, one part
    // too many and no text at all. The parser is checked first, then the whole claim path with the
    // same text.
    EXPECT_FALSE(MenuManager::ParseItemReward(bad)) << bad;
    Claim("item", bad, 0);
  }
  // One skin in total: the valid item above added it and none of the malformed texts added
  // another.
  EXPECT_EQ(state_.lsSkinModels.size(), 1u);
  EXPECT_EQ(state_.GetBonusHPPlayer(), 100);

  const double money = state_.GetMoney();
  Claim("cash", "percent", 20);  // an income bonus, no money at once
  EXPECT_EQ(state_.GetMoney(), money);
  // The 20 percent is appended to the list of income modifiers, which is why the balance above did
  // not move.
  EXPECT_EQ(state_.EarningSpeedPercentModifies.back(), 20);
  Claim("cash", "constant", 250);
  EXPECT_EQ(state_.GetMoney(), money + 250);
  Claim("hp", "constant", 5.7);
  // The health bonus stands at 100 from the item above. 5.7 loses its fraction, so the sum is 105
  // and not 106.
  EXPECT_EQ(state_.GetBonusHPPlayer(), 105);
  // A kind the hub does not know falls through without a payment; the 1000 must not end up in the
  // money balance.
  Claim("unknown", "constant", 1000);
  EXPECT_EQ(state_.GetMoney(), money + 250);
}

// The same ticket is opened twice in a row, first with an ad that pays nothing and then with one
// that does. The second opening works only because the first left the ticket unclaimed.
TEST_F(RewardFlowsTest, AnEventTicketIsClaimedOnlyWhenSomethingIsPaid) {
  StartAds();
  int finishes = 0;
  const double money = state_.GetMoney();

  // An ad that pays nothing leaves the ticket claimable.
  AdsPopupMenu* popup = OpenEventTicket("cash", "constant", 100, true, finishes);
  ASSERT_NE(popup, nullptr);
  max_->MakeReady(AdFormat::Rewarded);
  // A skipped ad ends without a reward, so the claim mark, the money and the completion must all
  // stay untouched.
  max_->outcome = AdShowOutcome::Skip;
  popup->OnOK();
  Seconds(1);
  EXPECT_FALSE(state_.isClaimFreeTicketEvent(7));
  EXPECT_EQ(state_.GetMoney(), money);
  EXPECT_EQ(finishes, 0);

  // A watched ad claims it and pays twice the value (cash), once.
  popup = OpenEventTicket("cash", "constant", 100, true, finishes);
  ASSERT_NE(popup, nullptr);
  max_->MakeReady(AdFormat::Rewarded);
  max_->outcome = AdShowOutcome::Complete;
  popup->OnOK();
  Seconds(1);
  EXPECT_TRUE(state_.isClaimFreeTicketEvent(7));
  // The balance is compared with the one read at the start, because the skipped ad added nothing:
  // 100 x 2 = 200.
  EXPECT_EQ(state_.GetMoney(), money + 200);
  EXPECT_EQ(finishes, 1);
  // With the claimed flag passed as true the hub shows nothing and returns false, even though all
  // the other arguments are those of the openings that worked.
  EXPECT_FALSE(hub->DisplayGetRewardEventPopup(7, TypeOfTicket::Free, "", "", "cash", "constant", "", 100, true,
                                               /*isClaimed=*/true, nullptr));
}

// Calls the multiplier and pause helpers directly on a bare popup, so neither an ad nor the hub's
// display path takes part.
TEST_F(RewardFlowsTest, AnAdPaysTheFixedMultiplierWheneverTheSpinGivesNoReading) {
  // The event ticket, the machine win and the other reward popups take their ad multiplier here;
  // a popup whose spin is on but has no bar to read used to pay nothing.
  struct Case {
    const char* name;
    bool popupUsesSpin;
    bool spinOn;
  };
  // Each row lacks something a spin reading needs: the spin being enabled, a bar on the popup, or
  // the popup using a spin at all.
  const Case cases[] = {
      {"spin switched off", true, false},
      {"spin on, no bar on the popup", true, true},
      {"a popup without a spin", false, true},
  };
  for (const Case& c : cases) {
    auto* popup = engine::GameObject::Create("Popup")->AddComponent<AdsPopupMenu>();
    popup->isUseLuckySpin = c.popupUsesSpin;
    popup->spinData.enable = c.spinOn;
    // The fixed multiplier passed in comes back unchanged. A result of 0 would turn the whole
    // reward into nothing.
    EXPECT_EQ(popup->TakeAdMultiplier(3, MoneyReceivePosition::battlepass), 3.0f) << c.name;
    EXPECT_EQ(popup->GetTimeDelayOfLuckySpin(), 0.0f) << c.name;
    int runs = 0;
    popup->AfterSpinPause([&runs] { ++runs; }, popup);
    // No frame runs between the call and this check, so the action must have run inside
    // AfterSpinPause itself, and once only.
    EXPECT_EQ(runs, 1) << c.name << ": no pause without a spin";
  }
}

// Opens the ticket with isGetReward false and leaves it both ways, by Back and by a fully watched
// ad. Neither may pay, claim the ticket or run the completion.
TEST_F(RewardFlowsTest, AnEventTicketWithoutItsRewardOnlyCloses) {
  StartAds();
  int finishes = 0;
  const double money = state_.GetMoney();
  AdsPopupMenu* popup = OpenEventTicket("cash", "constant", 100, false, finishes);
  ASSERT_NE(popup, nullptr);
  popup->OnBack();
  Seconds(1);
  popup = OpenEventTicket("cash", "constant", 100, false, finishes);
  max_->MakeReady(AdFormat::Rewarded);
  // The ad is scripted to complete on purpose: if this path could pay at all, the balance would
  // change here.
  max_->outcome = AdShowOutcome::Complete;
  popup->OnOK();
  Seconds(1);
  EXPECT_FALSE(state_.isClaimFreeTicketEvent(7));
  EXPECT_EQ(state_.GetMoney(), money);
  EXPECT_EQ(finishes, 0);
}

// The second argument of ShowResultLose picks the popup: 1 opens LosePopup and 2 opens
// LosePopupV2. The two templates carry different components, so the test can tell which one was
// built.
TEST_F(RewardFlowsTest, TheLosePopupFollowsTheFailCountAndAMissingOneTakesTheResult) {
  engine_.resources().RegisterTemplate("Prefabs/Popup/LosePopup",
                                       [](engine::GameObject& root) { root.AddComponent<GetRewardEventPopup>(); });
  engine_.resources().RegisterTemplate("Prefabs/Popup/LosePopupV2",
                                       [](engine::GameObject& root) { root.AddComponent<ConfirmPopupMenu>(); });
  int backs = 0;
  hub->ShowResultLose(40, 1, nullptr, [&backs] { ++backs; });
  auto* first = engine::FindObjectOfType<AdsPopupMenu>();
  ASSERT_NE(first, nullptr);
  // An object built from a template carries the template's name with "(Clone)" added, and lookups
  // by name must include that suffix.
  EXPECT_EQ(first->gameObject().name(), "LosePopup(Clone)");
  EXPECT_EQ(first->RewardValue, 40);
  // The extra value is twice the plain one: 40 x 2 = 80.
  EXPECT_EQ(first->RewardExtraValue, 80);
  hub->ShowResultLose(40, 2, nullptr, [&backs] { ++backs; });
  engine::GameObject* second = engine::ScreenReadout::FindObject("LosePopupV2(Clone)");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->activeInHierarchy());
  // Showing a popup does not run the back action; both lose popups are open and the count is still
  // 0.
  EXPECT_EQ(backs, 0);
  hub->ShowResultWin(10, nullptr, [&backs] { ++backs; });  // no "winPopup" template
  // With no popup to show, the back action runs inside the call itself, so the flow goes on
  // instead of waiting for a press that cannot come.
  EXPECT_EQ(backs, 1);
}

}  // namespace

namespace {

// Here OnBack takes the plain value and OnOK asks for the ad. Whatever happens to the ad, the
// callback must receive exactly one amount: 40 x 2 = 80 after a watched ad and 40 otherwise.
TEST_F(RewardFlowsTest, AMachineWinPaysOnceWhateverTheAdDoes) {
  engine_.resources().RegisterTemplate("Prefabs/Popup/miniGameWinPopup",
                                       [](engine::GameObject& root) { root.AddComponent<GetRewardEventPopup>(); });
  StartAds();
  const PressCase cases[] = {
      {"claim", Press::Claim, 40},
      {"ad watched: the default multiplier", Press::AdWatched, 80},
      {"ad closed unpaid: the plain value", Press::AdSkipped, 40},
      {"no ad at all: the plain value, the machine goes on", Press::NoAdReady, 40},
  };
  for (const PressCase& c : cases) {
    std::vector<double> payments;
    // The ad mock's count keeps growing through the loop, so each case compares against the count
    // at its own start.
    const int shows = max_->shows[AdFormat::Rewarded];
    // The callback holds a reference to this pass's vector, so the popup has to finish paying
    // before the pass ends.
    hub->ShowMinigameWin(40, 12, [&payments](double amount) { payments.push_back(amount); });
    Seconds(1);
    auto* popup = engine::FindObjectOfType<AdsPopupMenu>(true);
    ASSERT_NE(popup, nullptr) << c.name;
    if (c.press == Press::Claim) {
      popup->OnBack();
    } else {
      ScriptAd(c.press);
      popup->OnOK();
      popup->OnOK();  // a second press does nothing more
    }
    Seconds(2);
    // Comparing the whole vector checks the amount and the number of payments together: a second
    // payment would fail even with the right amount.
    EXPECT_EQ(payments, std::vector<double>{c.paid}) << c.name;
    EXPECT_FALSE(popup->gameObject().activeSelf()) << c.name;
    const bool adShown = c.press == Press::AdWatched || c.press == Press::AdSkipped;
    // With no ad ready the count must not move, although OnOK was pressed twice. With a ready ad
    // it rises by one, not by two.
    EXPECT_EQ(max_->shows[AdFormat::Rewarded], shows + (adShown ? 1 : 0)) << c.name;
  }
}

// In this popup OnRewardClicked asks for the ad and OnOK takes the plain value. Unlike the machine
// win, an ad that does not pay leaves the popup open, and the player still has to claim.
TEST_F(RewardFlowsTest, OfflineEarningsArePaidOnceAndAnAdThatDoesNotPayLeavesTheClaim) {
  OfflineEarningPopup::RegisterTemplate(engine_);
  StartAds();
  const PressCase cases[] = {
      {"claim", Press::Claim, 40},
      {"ad watched: the default multiplier", Press::AdWatched, 80},
      {"ad closed unpaid, then the claim", Press::AdSkipped, 40},
      {"no ad at all, then the claim", Press::NoAdReady, 40},
  };
  for (const PressCase& c : cases) {
    int finishes = 0;
    // Read again in each pass, because the earlier cases have already paid into the same state.
    const double money = state_.GetMoney();
    ASSERT_TRUE(hub->DisplayOfflineEarningPopup(3600, 40, 0.5f, [&finishes] { ++finishes; })) << c.name;
    Seconds(1);
    auto* popup = engine::FindObjectOfType<OfflineEarningPopup>(true);
    ASSERT_NE(popup, nullptr) << c.name;
    if (c.press != Press::Claim) {
      ScriptAd(c.press);
      popup->OnRewardClicked();
      Seconds(2);
      // Only the watched ad closes the popup. After a skipped or missing ad it stays active, so
      // the 40 can still be claimed.
      EXPECT_EQ(popup->gameObject().activeSelf(), c.press != Press::AdWatched) << c.name;
      // Another ad after a paid one pays nothing more.
      if (max_->fill) max_->MakeReady(AdFormat::Rewarded);
      // After a skipped ad this press plays a second skipped ad; after a missing ad there is still
      // none to show. In both cases the plain claim below remains the only payment.
      popup->OnRewardClicked();
      Seconds(2);
    }
    // The watched ad has already paid and closed the popup, so only the other cases press the
    // claim.
    if (c.press != Press::AdWatched) popup->OnOK();
    Seconds(1);
    EXPECT_EQ(state_.GetMoney(), money + c.paid) << c.name;
    // The completion runs once per popup, however many presses led to the payment.
    EXPECT_EQ(finishes, 1) << c.name;
    EXPECT_FALSE(popup->gameObject().activeSelf()) << c.name;
  }

  // With the spin on, a claim pressed during the spin's pause is the one payment: no ad follows.
  engine::GameObject::Create("LuckySpinManager")->AddComponent<LuckySpinManager>();
  // The spin manager exists only from here on, so the cases above used the default multiplier of
  // 2.
  const double money = state_.GetMoney();
  const int shows = max_->shows[AdFormat::Rewarded];
  ASSERT_TRUE(hub->DisplayOfflineEarningPopup(3600, 40, 0.5f, nullptr));
  Seconds(1);
  auto* popup = engine::FindObjectOfType<OfflineEarningPopup>(true);
  // The spin must really be visible, otherwise there would be no pause for the next presses to
  // fall into.
  ASSERT_TRUE(popup->LuckySpin2D()->gameObject().activeInHierarchy());
  ScriptAd(Press::AdWatched);
  popup->OnRewardClicked();
  // No frame runs between the two presses, so the claim arrives while the ad request is still
  // waiting for the spin.
  popup->OnOK();
  Seconds(2);
  // Only the plain 40 is paid, although a completing ad was ready. The unchanged show count below
  // proves that the waiting request was dropped.
  EXPECT_EQ(state_.GetMoney(), money + 40);
  EXPECT_EQ(max_->shows[AdFormat::Rewarded], shows);
}

// The popup's template is not registered in this test. The callback must get the plain 25 before
// ShowMinigameWin returns, so a missing popup never costs the player the win.
TEST_F(RewardFlowsTest, WithoutItsPopupAMachineWinPaysThePlainValue) {
  std::vector<double> payments;
  hub->ShowMinigameWin(25, 3, [&payments](double amount) { payments.push_back(amount); });
  EXPECT_EQ(payments, std::vector<double>{25});
}

}  // namespace

namespace {

TEST_F(RewardFlowsTest, TheVersusScreenHoldsTheStageUntilThePlayerTapsOn) {
  engine_.resources().RegisterTemplate("Prefabs/Popup/VsPopup", [](engine::GameObject& root) { root.AddComponent<VSPopup>(); });
  engine::GameObject* canvas = engine::GameObject::Create("VsCanvas");
  // Starts hidden, so the active canvas seen later can only be the work of ShowVSPopup.
  canvas->SetActive(false);
  hub->vsPopupCanvas = canvas;
  gm_->MainCamera = engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
  hub->ShowVSPopup(4);
  Seconds(1);
  auto* popup = engine::FindObjectOfType<VSPopup>(true);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->MinigameID(), 4);
  EXPECT_TRUE(canvas->activeSelf());
  // The main camera is off while the versus canvas is on. Both must be switched back by the
  // confirm, or play would go on without its camera.
  EXPECT_FALSE(gm_->MainCamera->gameObject().activeSelf());
  popup->OnClickConfirm();
  Seconds(1);
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_TRUE(gm_->MainCamera->gameObject().activeSelf());
  EXPECT_FALSE(popup->gameObject().activeSelf());
}

// The fill action gets the popup while it is still inactive, so the player never sees unfilled
// content.
TEST_F(RewardFlowsTest, TheDressUpLevelUpPopupIsFilledBeforeItShows) {
  int fills = 0;
  hub->DisplaySubmainLevelUpPopup([&fills](SubmainLevelupPopup*) { ++fills; });
  EXPECT_EQ(fills, 0);  // no template: nothing to fill
  engine_.resources().RegisterTemplate("Prefabs/Popup/SubMainLevelUp",
                                       [](engine::GameObject& root) { root.AddComponent<SubmainLevelupPopup>(); });
  // Starts as true, so the check below also fails if the fill action never runs.
  bool shownWhenFilled = true;
  hub->DisplaySubmainLevelUpPopup([&](SubmainLevelupPopup* popup) {
    ++fills;
    // Read inside the action, because the popup is already active by the time the hub call
    // returns.
    shownWhenFilled = popup->gameObject().activeSelf();
  });
  EXPECT_EQ(fills, 1);
  EXPECT_FALSE(shownWhenFilled);
  EXPECT_TRUE(engine::FindObjectOfType<SubmainLevelupPopup>(true)->gameObject().activeSelf());
}

}  // namespace

namespace {

TEST_F(RewardFlowsTest, TheStartOfPlayChainOpensTheCalendarOnlyWhenItsReminderIsDue) {
  DailyRewardPopup::RegisterTemplate(engine_);
  auto* calendar = engine::GameObject::Create("DailyEventManager")->AddComponent<DailyEventManager>();
  calendar->LevelEnableDailyReward = 1;
  auto calendarOpen = [] {
    // The popup may not have been created yet, and the lambda counts that as closed.
    auto* popup = engine::FindObjectOfType<DailyRewardPopup>(true);
    return popup && popup->gameObject().activeSelf();
  };
  // The calendar and its template are both in place, so the reminder flag alone keeps the popup
  // from opening.
  state_.IsShowDailyRewardRemind = false;
  hub->CheckShowPopupCallback();
  Seconds(1);
  EXPECT_FALSE(calendarOpen());
  // Offline earnings claimed before the beginning tutorial ends start no chain.
  state_.IsShowDailyRewardRemind = true;
  hub->ReceiveOfflineEarningRewardProcess(10, 0, nullptr);
  Seconds(1);
  EXPECT_FALSE(calendarOpen());
  // The same call is made before and after this step with the reminder due both times, so the
  // finished tutorial is the only difference.
  FinishBeginningTutorial();
  hub->ReceiveOfflineEarningRewardProcess(10, 0, nullptr);
  Seconds(1);
  EXPECT_TRUE(calendarOpen());
}

}  // namespace
