#pragma once
// The survey: a start page, then single- or multiple-choice questions one at a time, then an end
// page; the answers go to analytics as one text ("[1b]_[2ac]"). It grants nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui/popup_menu.h"

namespace engine {
class Engine;
}  // namespace engine

class SurveyAnswerCell;

struct SurveyQuestion {
  // "multiple" for a multiple-choice question; anything else is single choice.
  std::string surveyType;
  std::string questionContent;
  std::vector<std::string> answers;
  bool IsMultiple() const { return surveyType == "multiple"; }
};

class SurveyPopupMenu : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/SurveyPopup";
  enum class PanelState { Start = 0, Question = 1, End = 2 };

  engine::Ref<engine::Text> questionText;
  engine::Ref<engine::GameObject> surveyBannerObj, surveyQuestionPanelObj, surveyEndPanelObj;
  engine::Ref<engine::GameObject> surveyAnswerParent;
  engine::Ref<engine::ToggleGroup> surveyAnswerMultiGroup;
  // The answer row's template path.
  std::string surveyAnswerCell;
  engine::Ref<engine::Button> previousQuestionButton, nextQuestionButton;
  engine::Ref<engine::Text> nextQuestionTxt;
  engine::Ref<engine::Button> closeButton;
  int currentQuestionIndex = 0;

  void Set(std::vector<SurveyQuestion> surveyQuestions);
  void ShowQuestionPanel(PanelState state);
  void AcceptClicked();
  void DenyClicked();
  void OnBack() override;
  void LoadSurveyQuestion();
  void NextQuestion();
  void PreviousQuestion();
  void ClaimReward();

  const std::map<int, std::string>& AnswerResult() const { return answerResult; }
  const std::vector<SurveyQuestion>& Questions() const { return m_surveyQuestions; }
  const std::vector<engine::Ref<SurveyAnswerCell>>& Cells() const { return SurveyAnswerCellLst; }

  // The lower-case column letters of a 0-based index: 0 "a", 25 "z", 26 "aa"; "" below 0.
  static std::string IntToLetters(int value);
  // Per question "[k+1<letters sorted>]", joined by "_".
  static std::string ResultText(const std::map<int, std::string>& answers, std::size_t questionCount);
  // The questions of a "config_survey" document ("questions": [{surveyType, questionContent,
  // answers}]); entries without a text or answers are skipped, a broken document gives none.
  static std::vector<SurveyQuestion> ParseQuestions(const std::string& documentText);

  static void RegisterTemplate(engine::Engine& engine);

 private:
  void OnAnswerChanged(const std::string& letters, bool isMultiple, bool isOn);
  void ClearRows();
  void Forget();
  void BindClose(void (SurveyPopupMenu::*action)());
  void SetNextInteractable(bool value);

  std::vector<SurveyQuestion> m_surveyQuestions;
  std::vector<engine::Ref<SurveyAnswerCell>> SurveyAnswerCellLst;
  std::map<int, std::string> answerResult;
};
