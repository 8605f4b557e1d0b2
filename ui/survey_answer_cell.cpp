/*
 * Fills one answer row and passes its toggle's changes to the callback its owner gave. The
 * template puts the cell and the toggle on the root and links them through ChangeToggleValue; Set
 * then supplies letters, group, image, text and callback, and Clear undoes the group and callback
 * before the row is destroyed.
 */
#include "ui/survey_answer_cell.h"

#include "engine/engine.h"
#include "engine/ui/ui.h"

void SurveyAnswerCell::Set(const std::string& alphabetOrder, bool isMultiple, engine::ToggleGroup* toggleGroup,
                           const std::string& content, std::function<void(bool, bool)> onChangeToggle) {
  answerOrder_ = alphabetOrder;
  isMultipleType = isMultiple;
  gameObject().SetName("Answer_" + alphabetOrder);
  // Without a group the toggles don't switch each other off, which multiple choice needs.
  if (_toggle) _toggle->SetGroup(isMultiple ? nullptr : toggleGroup);
  if (checkBoxBG) checkBoxBG->sprite = isMultiple ? multipleCheckboxBGImg : singleCheckboxBGImg;
  if (answerTxt) answerTxt->SetText(content);
  OnChangeToggle = std::move(onChangeToggle);
}

void SurveyAnswerCell::ChangeToggleValue() {
  if (OnChangeToggle && _toggle) OnChangeToggle(isMultipleType, _toggle->isOn());
}

void SurveyAnswerCell::Clear() {
  if (_toggle) _toggle->SetGroup(nullptr);
  // From here on ChangeToggleValue does nothing, even if the toggle still changes before the row
  // is gone.
  OnChangeToggle = nullptr;
  engine::Destroy(&gameObject());
}

void SurveyAnswerCell::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    auto* cell = root.AddComponent<SurveyAnswerCell>();
    engine::Ref<SurveyAnswerCell> ref(cell);
    cell->_toggle = root.AddComponent<engine::Toggle>();
    cell->_toggle->onValueChanged.Add([ref](bool) {
      if (ref) ref->ChangeToggleValue();
    });
    cell->checkBoxBG = GameObject::Create("CheckBox", &root)->AddComponent<engine::Image>();
    cell->answerTxt = GameObject::Create("Text", &root)->AddComponent<engine::Text>();
  });
}
