#pragma once
// The trivia scene's controller ("Mini_Trivia"): the current winning streak of the visit, its
// label, and the scene's leaderboard button. The best streak is the player state's.
#include "core/singleton.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

class _MinigameTrivia : public Singleton<_MinigameTrivia> {
 public:
  engine::Ref<engine::Text> triviaStreakCountTxt;

  int CurrentStreakScore() const { return currentStreakScore; }
  bool IsNewStreakScore() const { return isNewStreakScore; }
  // One more right answer; a streak past the best becomes the best.
  void IncreaseCurrentStreakScore();
  void ResetCurrentStreakScore();
  // The label shows the best streak.
  void UpdateCurrentStreakUI();
  void TriviaLeaderBoardClicked();

 protected:
  void OnEnable() override;

 private:
  int currentStreakScore = 0;
  bool isNewStreakScore = false;
};
