/*
 * Runs a quiz visit through three panels: question, answer and result. Setup picks a question, a
 * right answer raises the streak and offers the next one, and stopping or retrying leads through
 * the leaderboard to the result, priced from the streak and the player's income. A claim pays
 * through onClaimed, plain or multiplied by an ad, and then restarts the quiz or closes the scene.
 * resultOpen_ marks a result that is still unclaimed, and isRetry decides which ending follows the
 * claim. The streak itself is kept by the scene object, not by this popup.
 */
#include "fights/trivia_pop_menu.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/currency_positions.h"
#include "core/daily_mission_item_property.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/strings.h"
#include "engine/time.h"
#include "engine/ui/ui.h"
#include "fights/game_mini_manager.h"
#include "fights/minigame_trivia.h"
#include "fights/minigame_widgets.h"
#include "fights/trivia_manager.h"
#include "progression/daily_mission_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"

namespace {

constexpr float kSkipCheckInterval = 1;
constexpr float kInterstitialDelay = 0.2f;

GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }

int CurrentStreak() {
  const _MinigameTrivia* scene = _MinigameTrivia::Instance();
  return scene ? scene->CurrentStreakScore() : 0;
}

int BestStreak() {
  const GameState* state = GameManager::CurrentState();
  return state ? state->triviaBestScore : 0;
}

void Show(engine::Ref<engine::GameObject>& go, bool visible) {
  if (go) go->SetActive(visible);
}

}  // namespace

// ---- Question ------------------------------------------------------------------------------------

void TriviaPopMenu::ShowPanels(bool question, bool answer, bool result) {
  Show(goQuestion, question);
  // The frame holds both the answer and the result panel, so it has to be up for either of them.
  Show(goResultAnswer, answer || result);
  Show(goAnswer, answer);
  Show(goResult, result);
  Show(goResultTop, result);
  Show(fade, result);
  // The banners are only hidden here. ShowAnswer picks the one to show, after its own call to this
  // method.
  if (!answer) {
    Show(goCorrectTop, false);
    Show(goIncorrectTop, false);
  }
}

// Moves the buttons rather than their texts, so each keeps its own right or wrong tap. The names
// follow the position: with correctFirst false, btnWrong carries kFirstAnswerName.
void TriviaPopMenu::PlaceAnswers(bool correctFirst) {
  engine::Button* first = correctFirst ? btnCorrect.Get() : btnWrong.Get();
  engine::Button* second = correctFirst ? btnWrong.Get() : btnCorrect.Get();
  if (!first || !second) return;
  first->gameObject().transform().SetAsFirstSibling();
  second->gameObject().transform().SetAsLastSibling();
  first->gameObject().SetName(kFirstAnswerName);
  second->gameObject().SetName(kSecondAnswerName);
}

// The manager passes true at the start of a visit. Later questions pass false with null callbacks
// and keep the ones already registered.
void TriviaPopMenu::Setup(bool isNeedSetBtnAction, std::function<void(double)> claimed, std::function<void()> close) {
  Show(correctAnswerDebugArrow, false);
  isRetry = false;
  resultOpen_ = false;
  TriviaManager* manager = TriviaManager::Instance();
  if (isNeedSetBtnAction) {
    // The popup is kept between visits, so without clearing, a second visit would add a second
    // claim callback and pay twice.
    onClaimed.Clear();
    onClose.Clear();
    if (claimed) onClaimed.Add(std::move(claimed));
    if (close) onClose.Add(std::move(close));
  }
  // The list holds ids answered right; skipped and wrongly answered questions are not in it.
  currentTrivia = TriviaDatabase::GetNextQuestion(manager ? manager->IDAskedTrivias : std::vector<int>{});
  // Running out of questions ends the round like a stop does, so the streak reached so far is
  // still paid.
  if (!currentTrivia) {
    ShowLeaderboard();
    return;
  }
  if (questionTxt) questionTxt->SetText(currentTrivia->Question);
  if (btnCorrectTxt) btnCorrectTxt->SetText(currentTrivia->Correct);
  if (btnWrongTxt) btnWrongTxt->SetText(currentTrivia->Wrong);
  // The parity of the whole seconds since startup sets the order: at 12.7 s the 12 is even and the
  // right answer comes first, at 13.2 s it comes last.
  const auto seconds = static_cast<long long>(std::floor(engine::Time::realtimeSinceStartup()));
  PlaceAnswers(seconds % 2 == 0);
  isCorrect = false;
  ShowPanels(true, false, false);
  Show(correctAnswerDebugArrow, isShowAnswerTrickDebug);
  countTimeCheckingSkipBtn = 0;
  CheckSkipQuestionButton();
}

void TriviaPopMenu::CheckSkipQuestionButton() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  Show(skipQuestionButton, ads && ads->IsRewardedReady());
  // The free-ticket badge is refreshed only while its button is visible.
  if (skipQuestionButton && skipQuestionButton->activeSelf() && checkFreeTicketSkipQuestion)
    checkFreeTicketSkipQuestion->CheckFreeUI();
}

// After the arrow moved this frame, so the amount shown is the one a press now pays.
void TriviaPopMenu::LateUpdate() {
  // Once a claim clears resultOpen_, the shown amount stays as it was at the press. Without a
  // running spin the amount set by ShowResult stands.
  if (!resultOpen_ || !SpinRuns()) return;
  totalExtraReward = totalReward * AdMultiplier();
  RewardExtraValue = totalExtraReward;
  if (m_rewardExtraValue) m_rewardExtraValue->SetText(Currency::KiloFormat(totalExtraReward));
}

void TriviaPopMenu::Update() {
  AdsPopupMenu::Update();
  // Polling serves only to bring up a skip button that was hidden because no ad was ready. Once it
  // shows, it is not checked again until the next question, and time spent offline is not counted.
  if (!NetworkUtils::HasConnection() || !IsQuestionShowing() || (skipQuestionButton && skipQuestionButton->activeSelf()))
    return;
  countTimeCheckingSkipBtn += engine::Time::deltaTime();
  if (countTimeCheckingSkipBtn < kSkipCheckInterval) return;
  countTimeCheckingSkipBtn = 0;
  CheckSkipQuestionButton();
}

void TriviaPopMenu::ShowAnswerDebug(bool isActive) {
  isShowAnswerTrickDebug = isActive;
  Show(correctAnswerDebugArrow, isActive && IsQuestionShowing());
}

// ---- Answer ----------------------------------------------------------------------------------------

void TriviaPopMenu::AnswerClicked(bool correct) {
  // A tap that comes when the question panel is no longer up is dropped, so one question cannot
  // raise the streak twice.
  if (!currentTrivia || !IsQuestionShowing()) return;
  isHasAnswerAtLeastOneQuestion = true;
  isCorrect = correct;
  if (correct) {
    // The streak must rise before ShowAnswer, which prints it. A wrong answer leaves it untouched,
    // so the result still pays for the earlier right ones.
    if (TriviaManager* manager = TriviaManager::Instance()) manager->IDAskedTrivias.push_back(currentTrivia->Id);
    if (_MinigameTrivia* scene = _MinigameTrivia::Instance()) scene->IncreaseCurrentStreakScore();
  }
  ShowAnswer();
  if (GameAnalyticsManager* analytics = Analytics()) analytics->TriviaAnswer(std::to_string(currentTrivia->Id), false);
}

void TriviaPopMenu::ShowAnswer() {
  ShowPanels(false, true, false);
  Show(goCorrectAnswer, isCorrect);
  Show(goIncorrectAnswer, !isCorrect);
  Show(goCorrectTop, isCorrect);
  Show(goIncorrectTop, !isCorrect);
  if (explainTxt && currentTrivia)
    explainTxt->SetText(isCorrect ? currentTrivia->ExplainationCorrect : currentTrivia->ExplainationWrong);
  if (winningStreakTxt) {
    winningStreakTxt->gameObject().SetActive(isCorrect);
    if (isCorrect)
      winningStreakTxt->SetText(engine::ReplaceAll(WINNING_STREAK_TEMPLATE, "[STREAK_SCORE]", std::to_string(CurrentStreak())));
  }
  if (GameAnalyticsManager* analytics = Analytics())
    analytics->EventPopupShow(isCorrect ? "trivia_right_answer" : "trivia_wrong_answer");
}

void TriviaPopMenu::FireAnalyticsEventPopupClick(const std::string& clickPosition) {
  if (GameAnalyticsManager* analytics = Analytics())
    analytics->EventPopupClick(isCorrect ? "trivia_right_answer" : "trivia_wrong_answer", clickPosition);
}

void TriviaPopMenu::SkipButtonClicked() {
  GameAdsManager* ads = GameAdsManager::Instance();
  if (!ads || !currentTrivia || !IsQuestionShowing()) return;
  engine::Ref<TriviaPopMenu> self(this);
  // The id is copied now because Setup replaces currentTrivia, and the report has to name the
  // question that was skipped.
  const int id = currentTrivia->Id;
  ads->ShowRewardedVideo(
      [self, id] {
        if (!self) return;
        if (GameAnalyticsManager* analytics = Analytics()) analytics->TriviaAnswer(std::to_string(id), true);
        // A skip keeps the streak and the answered list; only the question changes. If the ad
        // gives no reward, the current question simply stays.
        self->Setup(false, nullptr, nullptr);
        if (self->checkFreeTicketSkipQuestion) self->checkFreeTicketSkipQuestion->UpdateFreeTicketAmount();
      },
      nullptr);
}

void TriviaPopMenu::NextQuestion() { Setup(false, nullptr, nullptr); }

// The quiz does not restart yet: the leaderboard and the result come first so that the streak is
// paid, and AfterClaim then acts on isRetry.
void TriviaPopMenu::RetryClicked() {
  isRetry = true;
  ShowLeaderboard();
}

// With no streak there is nothing to rank or pay, so the scene closes at once. Retrying at streak
// 0 still reaches a result, with the small reward computed there.
void TriviaPopMenu::QuestionCloseClicked() {
  if (CurrentStreak() == 0)
    HideScene();
  else
    ShowLeaderboard();
}

// ---- Leaderboard and result ------------------------------------------------------------------------

void TriviaPopMenu::ShowLeaderboard() {
  Show(goQuestion, false);
  Show(goAnswer, false);
  engine::Ref<TriviaPopMenu> self(this);
  // Handed over as the leaderboard's way back, or run directly when there is no manager, so the
  // result does not depend on the leaderboard being available.
  auto back = [self] {
    if (self) self->ShowResult();
  };
  if (TriviaManager* manager = TriviaManager::Instance())
    manager->ShowTriviaLeaderBoard(true, back);
  else
    back();
}

bool TriviaPopMenu::SpinRuns() const { return isUseLuckySpin && spinData.enable && luckySpin2D; }

// Gives the multiplier for display: the spin's current value while it runs, else the configured
// default, else 2. The claim itself goes through TakeAdMultiplier.
double TriviaPopMenu::AdMultiplier() {
  if (SpinRuns()) return luckySpin2D->GetSpinResult(false);
  const GameAdsManager* ads = GameAdsManager::Instance();
  return ads ? ads->triviaDefaultMultiplier : 2;
}

void TriviaPopMenu::ShowResult() {
  SetAdsButtonState(LuckySpinType::TRIVIA);
  ShowPanels(false, false, true);
  const int streak = CurrentStreak();
  // A new best hides the current-streak line below, leaving only the best-streak line, which would
  // repeat the same figure.
  const bool newBest = _MinigameTrivia::Instance() && _MinigameTrivia::Instance()->IsNewStreakScore();
  if (currentStreakScore) {
    currentStreakScore->SetText(fmt::format("{} {}", RESULT_CURRENT_STREAK, streak));
    currentStreakScore->gameObject().SetActive(!newBest);
  }
  if (bestStreakScore) bestStreakScore->SetText(fmt::format("{} {}", RESULT_BEST_STREAK, BestStreak()));

  const TriviaManager* manager = TriviaManager::Instance();
  const GameAdsManager* ads = GameAdsManager::Instance();
  // A streak of at least 1 uses the quiz's multiplier; a streak of 0 falls back to the ads'
  // default. The literals 10 and 2 apply only when the managers are absent.
  const int m = streak >= 1 ? (manager ? manager->triviaRewardMultiplier : 10) : (ads ? ads->triviaDefaultMultiplier : 2);
  const GameState* state = GameManager::CurrentState();
  const double income = state ? state->TotalMoneyPerSecond() : 0;
  // With an income of 50 a second, streak 3 and multiplier 10 give 3 * 50 * 10 = 1500. Streak 0
  // counts as 1, so with multiplier 2 it gives 100 instead of nothing. Without a game state the
  // reward is 0.
  totalReward = std::max(1, streak) * income * m;
  resultOpen_ = true;
  // The result's buttons wait out the input guard from the moment it shows.
  ResetTime();
  engine::Ref<TriviaPopMenu> self(this);
  // The popup's spin data is read by Set; the ad's amount uses the multiplier it will pay.
  Set("", totalReward, totalReward, [self] {
    if (self) self->ClaimedExtraClicked();
  }, nullptr);
  totalExtraReward = totalReward * AdMultiplier();
  RewardExtraValue = totalExtraReward;
  if (m_rewardExtraValue) m_rewardExtraValue->SetText(Currency::KiloFormat(totalExtraReward));
  if (!SpinRuns())
    if (GameAnalyticsManager* analytics = Analytics()) analytics->LuckySpin2DShow(false, MoneyReceivePosition::trivia);
}

// ---- Claims ----------------------------------------------------------------------------------------

void TriviaPopMenu::CloseClicked() {
  // Ignores a tap while the input guard is still counting down, and any tap after the result was
  // claimed.
  if (!resultOpen_ || _timeRemaining > 0) return;
  ClaimedClicked();
}

void TriviaPopMenu::ClaimedClicked() {
  // Cleared before the payment so that a further tap on either claim button finds the result
  // closed.
  resultOpen_ = false;
  // Drops the callback ShowResult gave to Set, so the ad claim cannot follow a plain one.
  onOk = nullptr;
  onClaimed.Invoke(totalReward);
  if (GameAnalyticsManager* analytics = Analytics()) {
    analytics->TriviaClaim(0);
    analytics->EventMoneyReceive(MoneyReceivePosition::trivia, totalReward);
  }
  AfterClaim();
}

void TriviaPopMenu::ClaimedExtraClicked() {
  if (!resultOpen_) return;
  // Closed at the press, not when the ad ends, because the spin pause and the ad leave time for
  // more taps.
  resultOpen_ = false;
  const GameAdsManager* ads = GameAdsManager::Instance();
  // Both amounts are fixed here, before the pause and the ad. With totalReward 1500 and multiplier
  // 3, a watched ad pays 4500 and any other outcome 1500.
  const double extra = totalReward * TakeAdMultiplier(ads ? ads->triviaDefaultMultiplier : 2, MoneyReceivePosition::trivia);
  const double plain = totalReward;
  engine::Ref<TriviaPopMenu> self(this);
  auto showAd = [self, extra, plain] {
    if (!self) return;
    GameAdsManager* ads = GameAdsManager::Instance();
    // Both outcomes of the ad end here, so payment, reports and AfterClaim stay in one order. It
    // is captured by copy in the ad callbacks, which may run after showAd has returned.
    auto paid = [self](double amount, bool watched) {
      if (!self) return;
      self->onClaimed.Invoke(amount);
      if (GameAnalyticsManager* analytics = Analytics()) {
        analytics->TriviaClaim(watched ? 1 : 0);
        if (watched) analytics->TriviaClaimAds();
        analytics->EventMoneyReceive(MoneyReceivePosition::trivia, amount);
      }
      self->AfterClaim();
    };
    // Without an ads manager the player still gets the plain reward; resultOpen_ is already false,
    // so no other button could pay it.
    if (!ads) {
      paid(plain, false);
      return;
    }
    ads->ShowRewardedVideo([paid, extra] { paid(extra, true); }, [paid, plain] { paid(plain, false); });
  };
  AfterSpinPause(showAd, this);
}

// isRetry is still valid here because only Setup clears it, and Setup runs again inside
// ResetQuestion.
void TriviaPopMenu::AfterClaim() {
  if (isRetry)
    ResetQuestion();
  else
    HideScene();
}

void TriviaPopMenu::ResetQuestion() {
  // The list and the streak are emptied before Setup, which reads the list to choose the question
  // and, if none is found, goes on to a result that reads the streak.
  if (TriviaManager* manager = TriviaManager::Instance()) manager->IDAskedTrivias.clear();
  if (_MinigameTrivia* scene = _MinigameTrivia::Instance()) scene->ResetCurrentStreakScore();
  Setup(false, nullptr, nullptr);
  // Brings the popup back only if it was hidden in the meantime; normally it stays up through a
  // retry.
  if (!gameObject().activeSelf()) MoveOnscreen(false);
}

void TriviaPopMenu::CheckDailyMission() {
  DailyMissionManager* missions = DailyMissionManager::Instance();
  // A visit counts towards the mission once a question was answered, right or wrong. Skipping
  // alone does not count.
  if (missions && isHasAnswerAtLeastOneQuestion) missions->CheckingUpdateMissionProgress(DailyMissionType::TRIVIA);
}

void TriviaPopMenu::HideScene() {
  // Leaving closes any open result without paying it; payment happens only in the claim methods.
  resultOpen_ = false;
  // Must come before isHasAnswerAtLeastOneQuestion is reset at the end, or the mission would never
  // progress.
  CheckDailyMission();
  MoveOffscreen(nullptr);
  if (GameMiniManager* host = GameMiniManager::Instance()) host->HideTrivia();
  if (GameRoomManager* room = GameRoomManager::Instance()) room->PlayISTriviaIfAvailable(kInterstitialDelay, nullptr);
  if (GameAnalyticsManager* analytics = Analytics()) analytics->TriviaClose();
  isHasAnswerAtLeastOneQuestion = false;
}

// ---- Driver read-out -------------------------------------------------------------------------------

std::string TriviaPopMenu::Describe() {
  std::string out = "trivia: streak " + std::to_string(CurrentStreak()) + ", best " + std::to_string(BestStreak()) + "\n";
  if (IsQuestionShowing() && currentTrivia) {
    out += "  question " + std::to_string(currentTrivia->Id) + ": " + currentTrivia->Question + "\n";
    // Lists the answers in screen order by matching names, since PlaceAnswers swaps them: when the
    // wrong answer is first, kFirstAnswerName finds btnWrong.
    for (const char* name : {kFirstAnswerName, kSecondAnswerName}) {
      const engine::Button* button = btnCorrect && btnCorrect->gameObject().name() == name ? btnCorrect.Get() : btnWrong.Get();
      if (!button) continue;
      const auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true);
      out += std::string("  ") + name + ": " + (label ? label->PlainText() : "") + "\n";
    }
  } else if (IsAnswerShowing()) {
    out += std::string("  answer: ") + (isCorrect ? "right" : "wrong") + "\n";
  } else if (resultOpen_) {
    out += "  reward " + Currency::KiloFormat(totalReward) + ", with the ad " + Currency::KiloFormat(totalExtraReward) + "\n";
  }
  return out;
}

// ---- Template ----------------------------------------------------------------------------------------

namespace {

// The free-ad badge of a rewarded-ad button: its ad icon, free tag and ticket count.
::CheckFreeAdsUI* AddFreeAdsBadge(engine::GameObject& button) {
  using namespace minigame_widgets;
  auto* badge = button.AddComponent<::CheckFreeAdsUI>();
  badge->adsImg = Child(button, "AdIcon");
  badge->adsTagFreeImg = Child(button, "FreeTag", false);
  badge->adsSkipTicketAmountTxt = Label(button, "Tickets");
  return badge;
}

}  // namespace

void TriviaPopMenu::RegisterTemplate(engine::Engine& engine) {
  // The builder fills in each reference the methods above use and binds the taps to the component
  // of this root.
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using namespace minigame_widgets;
    using P = TriviaPopMenu;
    engine::RectOf(root).Stretch();
    auto* p = root.AddComponent<TriviaPopMenu>();
    // The popup stays up for the question that follows a retry; the quiz closes it itself.
    p->m_autoHide = false;
    // Only one of the conditions in SpinRuns: the spin data must also be enabled and the spin
    // object present.
    p->isUseLuckySpin = true;
    p->fade = Child(root, "Fade", false);

    engine::GameObject* question = Child(root, "Question");
    p->goQuestion = question;
    p->questionTxt = Label(*question, "QuestionText");
    engine::GameObject* answers = Child(*question, "Answers");
    // Right or wrong is bound to the button itself, so reordering and renaming the buttons later
    // cannot change what a tap means. The caption is empty until Setup fills it.
    p->btnCorrect = ButtonOn<P>(*answers, kFirstAnswerName, "", p, [](P& m) { m.AnswerClicked(true); });
    p->btnWrong = ButtonOn<P>(*answers, kSecondAnswerName, "", p, [](P& m) { m.AnswerClicked(false); });
    p->btnCorrectTxt = p->btnCorrect->gameObject().GetComponentInChildren<engine::Text>(true);
    p->btnWrongTxt = p->btnWrong->gameObject().GetComponentInChildren<engine::Text>(true);
    // As a child of the right answer's button, the arrow moves along when PlaceAnswers reorders
    // the two.
    p->correctAnswerDebugArrow = Child(p->btnCorrect->gameObject(), "DebugArrow", false);
    engine::Button* skip = ButtonOn<P>(*question, "BtnSkip", "SKIP", p, [](P& m) { m.SkipButtonClicked(); });
    p->skipQuestionButton = &skip->gameObject();
    p->checkFreeTicketSkipQuestion = AddFreeAdsBadge(skip->gameObject());
    ButtonOn<P>(*question, "BtnCloseQuestion", "CLOSE", p, [](P& m) { m.QuestionCloseClicked(); });

    engine::GameObject* frame = Child(root, "ResultAnswer", false);
    p->goResultAnswer = frame;
    engine::GameObject* answer = Child(*frame, "Answer");
    p->goAnswer = answer;
    p->goCorrectTop = Child(*answer, "CorrectTop");
    Label(*p->goCorrectTop, "Text", "CORRECT!");
    p->goIncorrectTop = Child(*answer, "IncorrectTop");
    Label(*p->goIncorrectTop, "Text", "WRONG!");
    p->explainTxt = Label(*answer, "Explanation");
    p->winningStreakTxt = Label(*answer, "WinningStreak");
    engine::GameObject* right = Child(*answer, "Correct");
    p->goCorrectAnswer = right;
    ButtonOn<P>(*right, "BtnNext", "NEXT QUESTION", p, [](P& m) {
      // The click is reported before moving on, because its event name depends on isCorrect and
      // NextQuestion resets that to false through Setup.
      m.FireAnalyticsEventPopupClick("next");
      m.NextQuestion();
    });
    ButtonOn<P>(*right, "BtnStop", "STOP", p, [](P& m) {
      m.FireAnalyticsEventPopupClick("close");
      m.QuestionCloseClicked();
    });
    engine::GameObject* wrong = Child(*answer, "Incorrect");
    p->goIncorrectAnswer = wrong;
    ButtonOn<P>(*wrong, "BtnRetry", "RETRY", p, [](P& m) {
      m.FireAnalyticsEventPopupClick("retry");
      m.RetryClicked();
    });
    ButtonOn<P>(*wrong, "BtnClose", "CLOSE", p, [](P& m) {
      m.FireAnalyticsEventPopupClick("close");
      m.QuestionCloseClicked();
    });

    engine::GameObject* result = Child(*frame, "Result");
    p->goResult = result;
    p->goResultTop = Child(*result, "ResultTop");
    Label(*p->goResultTop, "Text", "WELL PLAYED!");
    p->currentStreakScore = Label(*result, "CurrentStreak");
    p->bestStreakScore = Label(*result, "BestStreak");
    p->m_rewardValue = Label(*result, "Reward");
    p->m_rewardExtraValue = Label(*result, "RewardX");
    // Goes through the popup's OnOK, with the callback that ShowResult passes to Set, and so ends
    // in ClaimedExtraClicked.
    engine::Button* ad = ButtonOn<P>(*result, "BtnClaimAds", "", p, [](P& m) { m.OnOK(); });
    p->reward = ad;
    p->defaultAdsContextTxt = ad->gameObject().GetComponentInChildren<engine::Text>(true);
    p->checkFreeAdsUI = AddFreeAdsBadge(ad->gameObject());
    ::LuckySpin2D::Create(*result, *p, LuckySpinType::TRIVIA, &ad->gameObject());
    // Calls CloseClicked rather than ClaimedClicked, since only the former checks the input guard
    // and resultOpen_.
    ButtonOn<P>(*result, "BtnClaim", "CLAIM", p, [](P& m) { m.CloseClicked(); });
  });
}
