// The calendar popup's cells: a short reward list hides the cells it has no day for, and a
// cell's claim label keeps the text of its first state.
#include "progression/daily_reward_popup.h"

#include <gtest/gtest.h>

#include "daily_fixture.h"
#include "progression/daily_event_manager.h"

namespace {

// Builds the popup from its registered template next to a calendar, and lets the tests fill it
// with Set and act on its cells. Set takes its days from the calendar, so the reward list and the
// day index must be up to date before it is called.
class RewardPopupTest : public DailyFixture {
 protected:
  RewardPopupTest() {
    calendar = engine::GameObject::Create("DailyEventManager")->AddComponent<DailyEventManager>();
    // Must come before Instantiate, which looks the template up by its path.
    DailyRewardPopup::RegisterTemplate(engine);
    popup = engine.resources().Instantiate(DailyRewardPopup::kTemplatePath, nullptr)->GetComponent<DailyRewardPopup>();
  }
  DailyRewardItem& Cell(int i) { return *popup->rewardItems[static_cast<std::size_t>(i)]; }

  DailyEventManager* calendar = nullptr;
  DailyRewardPopup* popup = nullptr;
};

TEST_F(RewardPopupTest, CellsWithoutADayStayHiddenAndTheLabelKeepsItsFirstText) {
  // Three days for a popup with more cells: one with diamonds, one with an item, one with neither.
  engine.settings().SetString("DailyEventManager_RewardDetails",
                              R"([{"Title":"A","rewardValue":5},{"Title":"B","rewardItem":3},{"Title":"C"}])");
  calendar->RemoteConfigUpdate(false);
  calendar->CheckShowIconDailyReward();
  // One day on, index 0 is missed, 1 is today and 2 is locked.
  Advance(DailyFixture::kDay);
  calendar->CheckShowIconDailyReward();
  popup->Set(nullptr);
  for (int i = 0; i < DailyRewardPopup::kCellCount; ++i) EXPECT_EQ(Cell(i).gameObject().activeSelf(), i < 3) << i;
  // The item day's title carries a star, and with no rewardValue its reward text stays empty.
  EXPECT_EQ(Cell(1).titleText->text, "B *");
  EXPECT_EQ(Cell(1).rewardText->text, "");
  EXPECT_EQ(Cell(0).Status(), ButtonClaimDailyRewardStatus::Offline);  // missed, and offline
  EXPECT_EQ(Cell(1).Status(), ButtonClaimDailyRewardStatus::Active);
  EXPECT_TRUE(Cell(1).IsCurrentDay());
  EXPECT_EQ(Cell(1).claimText->text, "Claim");

  // Claimed, then opened again: the label stays as first set.
  Cell(1).OnClaimClicked();
  EXPECT_EQ(Cell(1).Status(), ButtonClaimDailyRewardStatus::Claimed);
  EXPECT_FALSE(Cell(1).claimButton->interactable());
  EXPECT_TRUE(Cell(1).claimedTick->activeSelf());
  // Calling the handler directly bypasses the disabled button, so this checks that the claim
  // itself refuses a repeat: day 1 is recorded once.
  Cell(1).OnClaimClicked();
  EXPECT_EQ(state.DaysReceiveReward, std::vector<int>{1});
  popup->Set(nullptr);
  EXPECT_EQ(Cell(1).claimText->text, "Claim");
  EXPECT_EQ(Cell(2).Status(), ButtonClaimDailyRewardStatus::Locked);
}

TEST_F(RewardPopupTest, TheCloseActionRunsOnce) {
  calendar->RemoteConfigUpdate(false);
  int closed = 0;
  // The callback holds a reference to the local counter, so the counter must outlive the popup's
  // use of it.
  popup->Set([&] { ++closed; });
  popup->gameObject().SetActive(true);
  popup->OnBack();
  popup->OnBack();
  EXPECT_EQ(closed, 1);
}

}  // namespace
