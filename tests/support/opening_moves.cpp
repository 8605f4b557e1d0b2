/*
 * Reads the state of the running game and turns it into the next driver lines, without running
 * them. The cases are tried from the most pressing down: a fight, a result popup, an open
 * cutscene, then the tutorial step, and the first that applies decides.
 */
#include "support/opening_moves.h"

#include "engine/game_object.h"
#include "engine/ui/screen_readout.h"
#include "fights/game_mini_manager.h"
#include "fights/minigame.h"
#include "progression/game_tutorial_manager.h"
#include "progression/tutorial_touch_handler.h"
#include "room/cutscene_manager.h"

std::vector<std::string> OpeningMoves() {
  // A fight: aim at the centre of the timing window and tap.
  const GameMiniManager* host = GameMiniManager::Instance();
  if (_Minigame* fight = host ? host->GetMinigame() : nullptr; fight && fight->InProgress() && fight->Me.Ready) {
    const GameTutorialManager* tutorial = GameTutorialManager::Instance();
    // The second boss's tutorial points at the damage booster first.
    if (tutorial && tutorial->IsCurrentStep("S0-5") && tutorial->PointedObject()) return {"click DamageBooster"};
    return {"fight aim 0", "tap"};
  }
  for (const char* result : {"winVSpopup(Clone)/WinVSContinue", "winPopup(Clone)/Claim"})
    if (engine::ScreenReadout::FindButton(result)) return {std::string("click ") + result};
  // While a cutscene is open the tutorial below is not consulted; until the continue button shows,
  // the answer is to wait.
  if (const CutsceneManager* cutscenes = CutsceneManager::Instance(); cutscenes && cutscenes->HasOpenCutScene) {
    if (engine::ScreenReadout::FindButton("StoryScreen2D/ContinueButton")) return {"click StoryScreen2D/ContinueButton"};
    return {};
  }
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  if (!tutorial || !tutorial->IsNewTutorialPlaying) return {};
  if (tutorial->IsDialogueShowing()) return {"tap"};
  // The named steps below also need a pointed object, so none of them is played before its pointer
  // is there.
  if (!tutorial->PointedObject()) return {};
  const std::string step = tutorial->CurrentStepName();
  if (step == "S3-1") return {"click Weight/None"};
  if (step == "S3-2") return {"click Power/None"};
  if (step == "S4") return {"tap"};
  if (step == "S9") return {"hold Power/None 2"};
  // Any other pointer step: a tap on the control it points at.
  const auto* handler = tutorial->PointedObject()->GetComponent<TutorialTouchHandler>();
  // The button bound to the touch handler is preferred; without one, the click goes to the pointed
  // object itself.
  const engine::GameObject* button = handler ? handler->BoundButton() : nullptr;
  return {"click " + (button ? button : tutorial->PointedObject())->Path()};
}
