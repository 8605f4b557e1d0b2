#pragma once
// Sits on a control a pointer step points at: a tap on it finishes the step when the current
// step is one it is meant for. The control's own handlers run as well (first). On a dress-up
// picker tile the step ends only once the tile's item is in use (TutorialPurchasedItemHandler).
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class TutorialTouchHandler : public engine::Component {
 public:
  std::vector<std::string> tutorialStepTypes;  // step identifiers ("S5")
  // The control's button is on only while it is the lifted target.
  bool enableDuringTutorial = false;
  std::function<void()> finishActionOfDuplicateTutorial;

  // Listens to the control's button (on this object, else the first visible one below it); again
  // only when that button changed.
  void Bind();
  void AddStep(const std::string& step);
  void OnTutorialClicked();
  void EnableComponentIfNeeded();
  void DisableComponentIfNeeded();
  // The button whose click is listened to; nullptr before Bind.
  engine::GameObject* BoundButton() const { return button_ ? &button_->gameObject() : nullptr; }
  void AssignFinishActionOfDuplicateTutorial(std::function<void()> act) { finishActionOfDuplicateTutorial = std::move(act); }

 protected:
  void OnDestroy() override;

 private:
  void SetComponents(bool on);
  engine::ListenerId listener_{};
  engine::Ref<engine::Component> button_;
};
