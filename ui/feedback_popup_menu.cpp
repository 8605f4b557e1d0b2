/*
 * Takes one feedback text per showing and lets its length decide where it goes. OnSetup empties
 * the field and enables the send button, which the first press disables again. A text below
 * LimitLengthFeedback goes to analytics as content; a longer one is only counted there and is
 * handed to the review manager for mailing once the popup has been told to leave.
 */
#include "ui/feedback_popup_menu.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "services/game_analytics_manager.h"
#include "services/game_review_manager.h"

// Counts the UTF-16 units a UTF-8 text would need: "é" has two bytes and counts 1, an emoji of
// four bytes counts 2.
std::size_t FeedbackPopupMenu::FeedbackLength(const std::string& text) {
  std::size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    // The mask keeps the top five bits; 11110 there marks the first byte of a four-byte sequence.
    units += (c & 0xF8) == 0xF0 ? 2 : 1;  // beyond the 16-bit plane: a surrogate pair
  }
  return units;
}

void FeedbackPopupMenu::OnSetup(std::function<void()> back) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->FeedbackShow();
  if (inpFeedback) inpFeedback->SetText("");
  isSendMail = false;
  if (goThank) goThank->SetActive(false);
  if (btnSend) btnSend->SetInteractable(true);
  // Sending has its own handler, so the base class gets only the back action.
  ConfirmPopupMenu::Set(nullptr, std::move(back));
}

void FeedbackPopupMenu::OnBack() {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->FeedbackClose();
  ConfirmPopupMenu::OnBack();
}

void FeedbackPopupMenu::OnClickSendFeedback() {
  // One press per showing: a second one would mail and report the text again.
  if (btnSend && !btnSend->interactable()) return;
  if (btnSend) btnSend->SetInteractable(false);
  const std::string text = inpFeedback ? inpFeedback->text() : std::string();
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  // A text of exactly the limit already counts as long and is mailed.
  if (FeedbackLength(text) < LimitLengthFeedback) {
    if (analytics) analytics->FeedbackContentShort(text);
  } else {
    isSendMail = true;
    if (analytics) analytics->FeedbackSend();
  }
  if (goThank) goThank->SetActive(true);
  GameManager* gm = GameManager::Instance();
  // Turned off for short and long texts alike, as the player has answered either way.
  if (gm && gm->GameState) gm->GameState->isShowRating = false;
  engine::Ref<FeedbackPopupMenu> self(this);
  // The text is copied into the call, so emptying the field within this second does not change
  // what is mailed.
  Timer::DelayedCall(1, [self, text] {
    if (!self) return;
    self->MoveOffscreen();
    if (self->isSendMail)
      if (GameReviewManager* review = GameReviewManager::Instance()) review->StartProgressSendMail(text);
  }, this);
}

void FeedbackPopupMenu::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<FeedbackPopupMenu>();
    engine::Ref<FeedbackPopupMenu> ref(popup);
    GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText("Tell us what to improve");
    GameObject* input = GameObject::Create("InputFeedback", &root);
    popup->inpFeedback = input->AddComponent<engine::InputField>();
    popup->inpFeedback->textComponent = GameObject::Create("Text", input)->AddComponent<engine::Text>();
    popup->goThank = GameObject::Create("Thanks", &root);
    GameObject::Create("Text", popup->goThank.Get())->AddComponent<engine::Text>()->SetText("Thank you!");
    // Starts hidden; a send shows it and the next OnSetup hides it again.
    popup->goThank->SetActive(false);
    popup->btnSend = GameObject::Create("SendFeedback", &root)->AddComponent<engine::Button>();
    popup->btnSend->onClick.Add([ref] {
      if (ref) ref->OnClickSendFeedback();
    });
    auto* close = GameObject::Create("CloseFeedback", &root)->AddComponent<engine::Button>();
    close->onClick.Add([ref] {
      if (ref) ref->OnBack();
    });
  });
}
