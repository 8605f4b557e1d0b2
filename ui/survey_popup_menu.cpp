/*
 * Leads the player from a start page through the questions to an end page and sends the chosen
 * letters to analytics. Set stores the questions with an empty answer for each; LoadSurveyQuestion
 * builds the rows of one question from answerResult, and OnAnswerChanged writes toggle changes
 * back to it. currentQuestionIndex ties page, rows and answer together. Going past the last
 * question sends the result, while declining or closing before that drops questions and answers.
 */
#include "ui/survey_popup_menu.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "services/game_analytics_manager.h"
#include "ui/survey_answer_cell.h"

namespace {

GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }

}  // namespace

std::string SurveyPopupMenu::IntToLetters(int value) {
  std::string letters;
  // Builds from the last letter to the first. The - 1 is there because these letters have no zero
  // digit: 26 gives 'a' (26 % 26 = 0), then n = 26 / 26 - 1 = 0 gives another 'a', and n = -1 ends
  // the loop with "aa".
  for (long long n = value; n >= 0; n = n / 26 - 1) letters.insert(letters.begin(), static_cast<char>('a' + n % 26));
  return letters;
}

std::string SurveyPopupMenu::ResultText(const std::map<int, std::string>& answers, std::size_t questionCount) {
  std::string out;
  for (std::size_t k = 0; k < questionCount; ++k) {
    const auto it = answers.find(static_cast<int>(k));
    std::string letters = it == answers.end() ? std::string() : it->second;
    // Letters are stored in the order they were ticked, so "ca" has to be sorted to "ac" for equal
    // choices to give equal text.
    std::sort(letters.begin(), letters.end());
    if (k > 0) out += "_";
    // An unanswered question keeps its place with a bare number: "b", "ca" and no answer give
    // "[1b]_[2ac]_[3]".
    out += "[" + std::to_string(k + 1) + letters + "]";
  }
  return out;
}

std::vector<SurveyQuestion> SurveyPopupMenu::ParseQuestions(const std::string& documentText) {
  std::vector<SurveyQuestion> questions;
  if (documentText.empty()) return questions;
  const nlohmann::json doc = engine::ParseJson(documentText);
  // The order matters: operator[] on a const JSON object requires the key to exist, so contains
  // has to come first.
  if (!doc.is_object() || !doc.contains("questions") || !doc["questions"].is_array()) {
    engine::Log::Warning("[SurveyPopupMenu] config_survey has no list of questions; no survey");
    return questions;
  }
  for (const auto& entry : doc["questions"]) {
    if (!entry.is_object()) continue;
    SurveyQuestion q;
    // The type is tested before the assignment because the JSON library throws when a value of
    // another type is converted to a string. A field of the wrong type stays empty.
    if (entry.contains("surveyType") && entry["surveyType"].is_string()) q.surveyType = entry["surveyType"];
    if (entry.contains("questionContent") && entry["questionContent"].is_string()) q.questionContent = entry["questionContent"];
    if (entry.contains("answers") && entry["answers"].is_array())
      for (const auto& answer : entry["answers"])
        if (answer.is_string()) q.answers.push_back(answer.get<std::string>());
    // A question without answers would hold the player up, since LoadSurveyQuestion keeps the next
    // button off until something is chosen.
    if (q.questionContent.empty() || q.answers.empty()) {
      engine::Log::Warning("[SurveyPopupMenu] A question without its text or answers is skipped");
      continue;
    }
    questions.push_back(std::move(q));
  }
  return questions;
}

void SurveyPopupMenu::Set(std::vector<SurveyQuestion> surveyQuestions) {
  ClearRows();
  answerResult.clear();
  ShowQuestionPanel(PanelState::Start);
  m_surveyQuestions = std::move(surveyQuestions);
  // Each question gets an entry up front, so AnswerResult also lists those not answered yet.
  for (std::size_t i = 0; i < m_surveyQuestions.size(); ++i) answerResult[static_cast<int>(i)] = "";
  currentQuestionIndex = 0;
  if (GameAnalyticsManager* analytics = Analytics()) analytics->EventSurveyShow();
  // An earlier run may have left the button bound to ClaimReward.
  BindClose(&SurveyPopupMenu::OnBack);
}

void SurveyPopupMenu::BindClose(void (SurveyPopupMenu::*action)()) {
  if (!closeButton) return;
  // Removes the former action, so one press runs just the action bound last.
  closeButton->onClick.Clear();
  engine::Ref<SurveyPopupMenu> self(this);
  closeButton->onClick.Add([self, action] {
    if (self) (self.Get()->*action)();
  });
}

void SurveyPopupMenu::ShowQuestionPanel(PanelState state) {
  if (surveyBannerObj) surveyBannerObj->SetActive(state == PanelState::Start);
  if (surveyQuestionPanelObj) surveyQuestionPanelObj->SetActive(state == PanelState::Question);
  if (surveyEndPanelObj) surveyEndPanelObj->SetActive(state == PanelState::End);
}

void SurveyPopupMenu::AcceptClicked() {
  if (GameAnalyticsManager* analytics = Analytics()) analytics->EventSurveyClick("Yes");
  ShowQuestionPanel(PanelState::Question);
  currentQuestionIndex = 0;
  LoadSurveyQuestion();
}

void SurveyPopupMenu::DenyClicked() {
  if (GameAnalyticsManager* analytics = Analytics()) analytics->EventSurveyClick("No");
  MoveOffscreen();
  Forget();
}

void SurveyPopupMenu::OnBack() {
  if (GameAnalyticsManager* analytics = Analytics()) analytics->EventSurveyClick("Close button");
  MoveOffscreen();
  Forget();
}

// Drops the rows, questions and answers of a survey that was left, so none of them remain until
// the next Set.
void SurveyPopupMenu::Forget() {
  ClearRows();
  m_surveyQuestions.clear();
  answerResult.clear();
}

void SurveyPopupMenu::ClearRows() {
  for (auto& cell : SurveyAnswerCellLst)
    if (cell) cell->Clear();
  SurveyAnswerCellLst.clear();
}

void SurveyPopupMenu::SetNextInteractable(bool value) {
  if (nextQuestionButton) nextQuestionButton->SetInteractable(value);
}

void SurveyPopupMenu::LoadSurveyQuestion() {
  ClearRows();
  // With no questions even index 0 is out of range, and the page stays without rows.
  if (currentQuestionIndex < 0 || currentQuestionIndex >= static_cast<int>(m_surveyQuestions.size())) return;
  const SurveyQuestion& question = m_surveyQuestions[static_cast<std::size_t>(currentQuestionIndex)];
  if (previousQuestionButton) previousQuestionButton->SetInteractable(currentQuestionIndex > 0);
  // Stays off until OnAnswerChanged sees an answer switched on.
  SetNextInteractable(false);
  const bool last = currentQuestionIndex == static_cast<int>(m_surveyQuestions.size()) - 1;
  if (nextQuestionTxt) nextQuestionTxt->SetText(last ? "SUBMIT" : "NEXT");
  if (questionText) questionText->SetText(question.questionContent);
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine || !surveyAnswerParent) return;
  const bool multiple = question.IsMultiple();
  // A copy, because switching a toggle on below can lead to OnAnswerChanged, which changes the
  // stored answer during the loop.
  const std::string saved = answerResult[currentQuestionIndex];
  engine::Ref<SurveyPopupMenu> self(this);
  for (std::size_t i = 0; i < question.answers.size(); ++i) {
    engine::GameObject* row = engine->resources().Instantiate(surveyAnswerCell, surveyAnswerParent.Get());
    SurveyAnswerCell* cell = row ? row->GetComponent<SurveyAnswerCell>() : nullptr;
    if (!cell) {
      // A row without the cell component is removed instead of staying on the page unmanaged. Its
      // letter is not given to the next answer, as letters follow i.
      if (row) engine::Destroy(row);
      continue;
    }
    const std::string letters = IntToLetters(static_cast<int>(i));
    cell->Set(letters, multiple, surveyAnswerMultiGroup.Get(), question.answers[i],
              [self, letters](bool isMultiple, bool isOn) {
                if (self) self->OnAnswerChanged(letters, isMultiple, isOn);
              });
    SurveyAnswerCellLst.emplace_back(cell);
    const bool chosen = multiple ? saved.find(letters) != std::string::npos : saved == letters;
    // Marks the earlier choice when the player comes back to a question. It follows Set, so the
    // callback is in place if the toggle reports this change.
    if (chosen && cell->toggle()) cell->toggle()->SetIsOn(true);
  }
}

void SurveyPopupMenu::OnAnswerChanged(const std::string& letters, bool isMultiple, bool isOn) {
  // Refers to the entry of the question on screen, so currentQuestionIndex must match the rows
  // shown.
  std::string& answer = answerResult[currentQuestionIndex];
  if (isOn) {
    if (!isMultiple)
      answer = letters;
    else if (answer.find(letters) == std::string::npos)
      answer += letters;
    SetNextInteractable(true);
    return;
  }
  if (!isMultiple) {
    answer.clear();
  } else {
    for (auto at = answer.find(letters); at != std::string::npos; at = answer.find(letters)) answer.erase(at, letters.size());
  }
  // Unticking one of several answers leaves the button on: "ac" without "a" is still "c".
  if (answer.empty()) SetNextInteractable(false);
}

void SurveyPopupMenu::NextQuestion() {
  // The size is cast before 1 is taken off: with no questions this reads 0 < -1 and goes to the
  // end page, while an unsigned 0 - 1 would wrap to a huge number.
  if (currentQuestionIndex < static_cast<int>(m_surveyQuestions.size()) - 1) {
    ++currentQuestionIndex;
    LoadSurveyQuestion();
    return;
  }
  ShowQuestionPanel(PanelState::End);
  // Closing the end page must not go through OnBack, which would report a close click and forget
  // the answers.
  BindClose(&SurveyPopupMenu::ClaimReward);
  if (GameAnalyticsManager* analytics = Analytics())
    analytics->EventSurveyAnswer(ResultText(answerResult, m_surveyQuestions.size()));
}

void SurveyPopupMenu::PreviousQuestion() {
  if (currentQuestionIndex <= 0) return;
  --currentQuestionIndex;
  LoadSurveyQuestion();
}

// Unlike OnBack it reports no click and keeps the questions and answers until the next Set.
void SurveyPopupMenu::ClaimReward() { MoveOffscreen(); }

void SurveyPopupMenu::RegisterTemplate(engine::Engine& engine) {
  // The popup creates its rows from this template by path, so both are registered together.
  SurveyAnswerCell::RegisterTemplate(engine);
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<SurveyPopupMenu>();
    engine::Ref<SurveyPopupMenu> ref(popup);
    // Builds a button with a caption. A null action leaves it without a listener, as for the close
    // button, which gets its action from BindClose in Set.
    auto button = [ref](const char* name, GameObject* parent, const char* caption, void (SurveyPopupMenu::*action)()) {
      GameObject* go = GameObject::Create(name, parent);
      auto* b = go->AddComponent<engine::Button>();
      auto* label = GameObject::Create("Label", go)->AddComponent<engine::Text>();
      label->SetText(caption);
      if (action)
        b->onClick.Add([ref, action] {
          if (ref) (ref.Get()->*action)();
        });
      return b;
    };
    GameObject* banner = GameObject::Create("SurveyBanner", &root);
    popup->surveyBannerObj = banner;
    GameObject::Create("Text", banner)->AddComponent<engine::Text>()->SetText("Help us make the game better!");
    button("SurveyAccept", banner, "YES", &SurveyPopupMenu::AcceptClicked);
    button("SurveyDeny", banner, "NO", &SurveyPopupMenu::DenyClicked);
    GameObject* page = GameObject::Create("SurveyQuestion", &root);
    popup->surveyQuestionPanelObj = page;
    popup->questionText = GameObject::Create("Question", page)->AddComponent<engine::Text>();
    GameObject* answers = GameObject::Create("Answers", page);
    popup->surveyAnswerParent = answers;
    popup->surveyAnswerMultiGroup = answers->AddComponent<engine::ToggleGroup>();
    // Lets a single-choice question have no answer on, as when it is first shown.
    popup->surveyAnswerMultiGroup->allowSwitchOff = true;
    popup->surveyAnswerCell = SurveyAnswerCell::kTemplatePath;
    popup->previousQuestionButton = button("PreviousQuestion", page, "BACK", &SurveyPopupMenu::PreviousQuestion);
    popup->nextQuestionButton = button("NextQuestion", page, "NEXT", &SurveyPopupMenu::NextQuestion);
    // Finds the label the helper made, so LoadSurveyQuestion can switch it between NEXT and
    // SUBMIT.
    popup->nextQuestionTxt = popup->nextQuestionButton->gameObject().GetComponentInChildren<engine::Text>();
    GameObject* end = GameObject::Create("SurveyEnd", &root);
    popup->surveyEndPanelObj = end;
    GameObject::Create("Text", end)->AddComponent<engine::Text>()->SetText("Thank you for your answers!");
    popup->closeButton = button("CloseSurvey", &root, "X", nullptr);
  });
}
