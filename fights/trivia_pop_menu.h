#pragma once
// The trivia quiz's popup ("Trivia"): the question with its two answers, the answer with its
// explanation, and the result that pays money for the streak, plain or multiplied after a
// rewarded ad. The amount shown for the ad is the amount the ad pays.
#include <memory>
#include <string>

#include "core/trivia_database.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fights/check_free_ads_ui.h"
#include "ui/ads_popup_menu.h"

class TriviaPopMenu : public AdsPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/Trivia";
  static constexpr const char* WINNING_STREAK_TEMPLATE = "Winning streak: <color=#20CC45>[STREAK_SCORE]</color>";
  static constexpr const char* RESULT_CURRENT_STREAK = "Current streak:";
  static constexpr const char* RESULT_BEST_STREAK = "Best winning streak:";
  // The answer buttons are named by their place, first and second.
  static constexpr const char* kFirstAnswerName = "AnswerA";
  static constexpr const char* kSecondAnswerName = "AnswerB";

  engine::Ref<engine::GameObject> fade;
  engine::Ref<engine::GameObject> goQuestion;
  engine::Ref<engine::Text> questionTxt;
  engine::Ref<engine::Button> btnCorrect, btnWrong;
  engine::Ref<engine::Text> btnCorrectTxt, btnWrongTxt;
  engine::Ref<engine::GameObject> skipQuestionButton;
  engine::Ref<::CheckFreeAdsUI> checkFreeTicketSkipQuestion;
  engine::Ref<engine::GameObject> goResultAnswer, goAnswer, goCorrectAnswer, goIncorrectAnswer;
  engine::Ref<engine::GameObject> goCorrectTop, goIncorrectTop;
  engine::Ref<engine::Text> explainTxt, winningStreakTxt;
  engine::Ref<engine::GameObject> goResult, goResultTop;
  engine::Ref<engine::Text> currentStreakScore, bestStreakScore;
  engine::Ref<engine::GameObject> correctAnswerDebugArrow;

  engine::Event<double> onClaimed;
  // Registered by the manager; no step of the popup raises it.
  engine::Event<> onClose;

  // A new question (`isNeedSetBtnAction` on the visit's first: the manager's handlers replace
  // the earlier ones).
  void Setup(bool isNeedSetBtnAction, std::function<void(double)> claimed, std::function<void()> close);

  // The template's buttons.
  void AnswerClicked(bool isCorrect);
  void SkipButtonClicked();
  void NextQuestion();
  void GetAnotherQuestion() { NextQuestion(); }
  void RetryClicked();
  void QuestionCloseClicked();
  void CloseClicked();
  void FireAnalyticsEventPopupClick(const std::string& clickPosition);
  void ShowAnswerDebug(bool isActive);

  const Trivia* CurrentTrivia() const { return currentTrivia.get(); }
  bool IsResultShowing() const { return resultOpen_; }
  bool IsQuestionShowing() const { return goQuestion && goQuestion->activeSelf(); }
  bool IsAnswerShowing() const { return goAnswer && goAnswer->activeInHierarchy(); }
  bool IsCorrect() const { return isCorrect; }
  double TotalReward() const { return totalReward; }
  double TotalExtraReward() const { return totalExtraReward; }
  // The multiplier the ad would pay now: the lucky spin's live value when it runs, else the ad
  // policy's trivia multiplier.
  double AdMultiplier();
  // The quiz as the driver prints it.
  std::string Describe();

  static void RegisterTemplate(engine::Engine& engine);

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void ShowAnswer();
  void ShowResult();
  void ShowLeaderboard();
  void ClaimedClicked();
  void ClaimedExtraClicked();
  void AfterClaim();
  void ResetQuestion();
  void HideScene();
  void CheckSkipQuestionButton();
  void CheckDailyMission();
  void PlaceAnswers(bool correctFirst);
  bool SpinRuns() const;
  void ShowPanels(bool question, bool answer, bool result);

  std::shared_ptr<Trivia> currentTrivia;
  bool isCorrect = true;
  bool isHasAnswerAtLeastOneQuestion = false;
  bool isShowAnswerTrickDebug = false;
  bool isRetry = false;
  double totalReward = 0;
  double totalExtraReward = 0;
  float countTimeCheckingSkipBtn = 0;
  // The result waits for one claim; a second press pays nothing.
  bool resultOpen_ = false;
};
