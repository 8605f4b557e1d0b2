// The trivia quiz on the whole game: the streak and the best streak, questions without repeats
// until the bank is used up, the reward formula and its payment, retry and close.
#include <gtest/gtest.h>

#include <set>

#include "core/trivia_database.h"
#include "fights/minigame_trivia.h"
#include "fights/trivia_manager.h"
#include "fights/trivia_pop_menu.h"
#include "fights/trivia_board.h"
#include "room/level_up_fixture.h"

namespace {

struct TriviaTest : LevelUpFixture {
  // The room opens the quiz's scene through the host (after the last visit's close has ended).
  TriviaPopMenu* Open() {
    Run("wait 3");
    Room()->ShowMinigameTrivia();
    Run("wait 3");
    return Popup();
  }
  static TriviaPopMenu* Popup() { return TriviaManager::Instance()->triviaPopMenu.Get(); }
  static int Streak() { return _MinigameTrivia::Instance()->CurrentStreakScore(); }
  void LeaveBoard() { LeaveTriviaBoard([this](const std::string& line) { Run(line); }); }
  // The result's claim, once its input guard is over.
  void Claim() {
    Run("wait 1");
    Run("click BtnClaim");
  }
  void Answer(bool right) {
    TriviaPopMenu* popup = Popup();
    engine::Button* button = right ? popup->btnCorrect.Get() : popup->btnWrong.Get();
    Run("click " + button->gameObject().name());
  }
};

TEST_F(TriviaTest, RightAnswersGrowTheStreakAndTheBestAndNoQuestionRepeatsUntilTheBankIsUsedUp) {
  State().triviaBestScore = 4;
  TriviaPopMenu* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsQuestionShowing());

  // A wrong answer keeps the streak and the question may come again.
  const int wrongId = popup->CurrentTrivia()->Id;
  Answer(false);
  EXPECT_EQ(Streak(), 0);
  EXPECT_TRUE(TriviaManager::Instance()->IDAskedTrivias.empty());
  Run("click BtnRetry");  // the leaderboard, then the result of a streak of 0
  LeaveBoard();
  ASSERT_TRUE(popup->IsResultShowing());
  Claim();  // after a retry the quiz starts again
  ASSERT_TRUE(popup->IsQuestionShowing());

  std::set<int> seen;
  const int bank = TriviaDatabase::GetTriviaCount();
  for (int i = 0; i < bank; ++i) {
    ASSERT_TRUE(popup->IsQuestionShowing()) << "question " << i;
    EXPECT_TRUE(seen.insert(popup->CurrentTrivia()->Id).second) << "question " << popup->CurrentTrivia()->Id << " again";
    Answer(true);
    EXPECT_EQ(Streak(), i + 1);
    if (i + 1 < bank) Run("click BtnNext");
  }
  EXPECT_TRUE(seen.contains(wrongId));
  EXPECT_EQ(State().triviaBestScore, bank);
  EXPECT_TRUE(_MinigameTrivia::Instance()->IsNewStreakScore());
  // The bank is used up: the next question is the leaderboard and the result, without a close.
  Run("click BtnNext");
  LeaveBoard();
  EXPECT_TRUE(popup->IsResultShowing());
  // A new best hides the current-streak line.
  EXPECT_FALSE(popup->currentStreakScore->gameObject().activeSelf());
  EXPECT_EQ(popup->bestStreakScore->text, "Best winning streak: " + std::to_string(bank));
}

TEST_F(TriviaTest, TheRewardFollowsTheStreakAndTheClaimPaysWhatIsShown) {
  const double income = State().TotalMoneyPerSecond();
  ASSERT_GT(income, 0);
  struct Case {
    int streak;
    double factor;  // of the income per second
  } cases[] = {{0, 2}, {1, 10}, {3, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE("streak " + std::to_string(c.streak));
    TriviaPopMenu* popup = Open();
    for (int i = 0; i < c.streak; ++i) {
      Answer(true);
      Run("click BtnNext");
    }
    Answer(false);
    Run("click BtnClose");
    if (c.streak > 0) LeaveBoard();
    if (c.streak == 0) {
      // A first wrong answer closed at once pays nothing.
      EXPECT_FALSE(popup->gameObject().activeSelf());
      continue;
    }
    ASSERT_TRUE(popup->IsResultShowing());
    EXPECT_DOUBLE_EQ(popup->TotalReward(), c.factor * income);
    EXPECT_DOUBLE_EQ(popup->TotalExtraReward(), popup->TotalReward() * popup->AdMultiplier());
    std::vector<double> paid;
    popup->onClaimed.Add([&paid](double amount) { paid.push_back(amount); });
    Run("wait 1");
    const double before = State().GetMoney();
    Run("click BtnClaim");
    EXPECT_FALSE(popup->IsResultShowing());
    popup->CloseClicked();  // a second press pays nothing
    EXPECT_EQ(paid, std::vector<double>{c.factor * income});
    EXPECT_GE(State().GetMoney() - before, c.factor * income);
    EXPECT_FALSE(popup->gameObject().activeSelf());
  }
  // A streak of 0 at the result (a retry after a first wrong answer) pays twice the income.
  TriviaPopMenu* popup = Open();
  Answer(false);
  Run("click BtnRetry");
  LeaveBoard();
  EXPECT_DOUBLE_EQ(popup->TotalReward(), 2 * income);
}

TEST_F(TriviaTest, ARetryKeepsTheBestAndRestartsTheStreakAndTheAnsweredList) {
  TriviaPopMenu* popup = Open();
  Answer(true);
  Run("click BtnNext");
  Answer(true);
  Run("click BtnNext");
  Answer(false);
  Run("click BtnRetry");
  LeaveBoard();
  const double before = State().GetMoney();
  Claim();
  EXPECT_GT(State().GetMoney(), before);
  EXPECT_TRUE(popup->IsQuestionShowing());
  EXPECT_EQ(Streak(), 0);
  EXPECT_TRUE(TriviaManager::Instance()->IDAskedTrivias.empty());
  EXPECT_EQ(State().triviaBestScore, 2);
}

}  // namespace
