/*
 * Turns a tap on a tutorial target into progress. Bind listens to the target's button, AddStep
 * names the steps it counts for, and a tap during one of those steps switches the target off if
 * asked, runs the extra action and continues the tutorial.
 */
#include "progression/tutorial_touch_handler.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "progression/game_tutorial_manager.h"
#include "progression/tutorial_purchased_item_handler.h"

namespace {
engine::Button* ButtonOf(engine::GameObject& go) {
  if (auto* b = go.GetComponent<engine::Button>()) return b;
  // A control made of parts (an item cell) is tapped on the part the player sees.
  auto all = go.GetComponentsInChildren<engine::Button>(true);
  // A visible button is preferred; if all are hidden the first one is used, and null means there
  // is no button.
  for (engine::Button* b : all)
    if (b->gameObject().activeInHierarchy()) return b;
  return all.empty() ? nullptr : all.front();
}
}  // namespace

void TutorialTouchHandler::Bind() {
  engine::Button* button = ButtonOf(gameObject());
  // Binding the same button twice would make one tap count twice, so a repeat call changes
  // nothing. A new button first drops the old listener.
  if (!button || button_.Get() == button) return;
  if (auto* old = dynamic_cast<engine::Button*>(button_.Get())) old->onClick.Remove(listener_);
  button_ = button;
  engine::Ref<TutorialTouchHandler> self(this);
  listener_ = button->onClick.Add([self] {
    if (TutorialTouchHandler* me = self.Get()) me->OnTutorialClicked();
  });
}

void TutorialTouchHandler::AddStep(const std::string& step) {
  if (std::find(tutorialStepTypes.begin(), tutorialStepTypes.end(), step) == tutorialStepTypes.end())
    tutorialStepTypes.push_back(step);
}

void TutorialTouchHandler::OnTutorialClicked() {
  GameTutorialManager* tutorial = GameTutorialManager::Instance();
  if (!tutorial || !tutorial->IsNewTutorialPlaying) return;
  const std::string current = tutorial->CurrentStepName();
  if (std::find(tutorialStepTypes.begin(), tutorialStepTypes.end(), current) == tutorialStepTypes.end()) return;
  // A picker tile's first tap is a preview: the step waits for the purchase.
  if (const auto* purchase = gameObject().GetComponent<TutorialPurchasedItemHandler>(); purchase && !purchase->IsStepDone())
    return;
  // The tutorial moves on last, so the target is off and the extra action done before the next
  // step starts.
  DisableComponentIfNeeded();
  if (finishActionOfDuplicateTutorial) finishActionOfDuplicateTutorial();
  tutorial->ForceContinueTutorial();
}

void TutorialTouchHandler::EnableComponentIfNeeded() { SetComponents(true); }
void TutorialTouchHandler::DisableComponentIfNeeded() { SetComponents(false); }

void TutorialTouchHandler::SetComponents(bool on) {
  // Targets without this flag keep their own image and button state.
  if (!enableDuringTutorial) return;
  if (auto* image = gameObject().GetComponent<engine::Image>()) {
    image->SetEnabled(on);
    image->raycastTarget = on;
  }
  if (auto* button = dynamic_cast<engine::Button*>(button_.Get())) {
    button->SetInteractable(on);
    button->SetEnabled(on);
  }
}

void TutorialTouchHandler::OnDestroy() {
  if (auto* button = dynamic_cast<engine::Button*>(button_.Get())) button->onClick.Remove(listener_);
}
