#pragma once
// One answer row of the survey: a check box (round for single choice, square for multiple) and
// the answer's text; it tells the survey when it is turned on or off.
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class SurveyAnswerCell : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/SurveyAnswerCell";

  engine::Ref<engine::Toggle> _toggle;
  engine::Ref<engine::Text> answerTxt;
  engine::Ref<engine::Image> checkBoxBG;
  engine::Sprite singleCheckboxBGImg{"Sprites/Survey/checkbox_single"};
  engine::Sprite multipleCheckboxBGImg{"Sprites/Survey/checkbox_multiple"};
  std::function<void(bool isMultiple, bool isOn)> OnChangeToggle;
  bool isMultipleType = false;

  engine::Toggle* toggle() const { return _toggle.Get(); }
  const std::string& AnswerOrder() const { return answerOrder_; }

  // Single choice joins the group, multiple choice none; the row is named "Answer_<letters>".
  void Set(const std::string& alphabetOrder, bool isMultiple, engine::ToggleGroup* toggleGroup,
           const std::string& content, std::function<void(bool, bool)> onChangeToggle);
  void ChangeToggleValue();
  // Leaves the group and destroys the row.
  void Clear();

  static void RegisterTemplate(engine::Engine& engine);

 private:
  std::string answerOrder_;
};
