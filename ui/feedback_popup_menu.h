#pragma once
// The feedback popup: a short text is only reported; one of 100 characters or more is also
// handed to the review manager's mail outbox. The send button takes one press per showing.
#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "ui/confirm_popup_menu.h"

namespace engine {
class Engine;
}  // namespace engine

class FeedbackPopupMenu : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/FeedbackPopup";
  static constexpr int LimitLengthFeedback = 100;

  engine::Ref<engine::InputField> inpFeedback;
  engine::Ref<engine::GameObject> goThank;
  engine::Ref<engine::Button> btnSend;
  bool isSendMail = false;

  void OnSetup(std::function<void()> back);
  void OnBack() override;
  void OnClickSendFeedback();
  // The length as the limit counts it: 16-bit units.
  static std::size_t FeedbackLength(const std::string& text);

  static void RegisterTemplate(engine::Engine& engine);
};
