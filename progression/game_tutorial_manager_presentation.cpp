// How the tutorial director puts a step on screen and takes it down: target lookup by path under
// four lookup roots, the pointer overlay and the lifted target, the dialogue box, reveals, and the
// refresh of the controls that unfinished tutorials keep hidden.
#include <algorithm>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "progression/game_tutorial_manager.h"
#include "progression/story_touch_popup_menu.h"
#include "progression/tutorial_touch_handler.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/popup_menu.h"
#include "ui/tap_tutorial.h"
#include "ui/top_and_footer_view.h"
#include "ui/tutorial_handler.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

engine::GameObject* ChildNamed(engine::GameObject& parent, std::string_view name) {
  engine::Transform* t = parent.transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// Whether `a` is drawn after `b` (a later branch of their first common ancestor).
bool DrawnAfter(const engine::GameObject& a, const engine::GameObject& b) {
  std::vector<const engine::GameObject*> pa, pb;
  for (const engine::GameObject* o = &a; o; o = o->parent()) pa.insert(pa.begin(), o);
  for (const engine::GameObject* o = &b; o; o = o->parent()) pb.insert(pb.begin(), o);
  std::size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  if (i == 0 || i == pa.size() || i == pb.size()) return false;  // other roots, or one holds the other
  return pa[i]->transform().GetSiblingIndex() > pb[i]->transform().GetSiblingIndex();
}

// An open popup of the hub's popup layer is drawn over the control, or a lock layer (a purchase's
// lock screen) keeps touches from it.
bool UnderOpenPopup(const engine::GameObject& target) {
  if (target.activeInHierarchy() && engine::EventSystem::Check(target) == engine::InputResult::Blocked) return true;
  MenuManager* hub = MenuManager::Instance();
  const engine::Transform* layer = hub ? hub->PopupTransform() : nullptr;
  if (!layer) return false;
  const engine::GameObject& popups = layer->gameObject();
  if (&popups == &target) return false;
  for (const auto& child : popups.children()) {
    if (!child || !child->activeInHierarchy() || !child->GetComponent<PopupMenu>()) continue;
    if (DrawnAfter(*child, target)) return true;
  }
  return false;
}

// Five frames between lookups of a target that is not there yet.
engine::Routine WaitFrames(int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
}

}  // namespace

// ---- Lookup -------------------------------------------------------------------------------------

engine::GameObject* GameTutorialManager::TryFetchLookupRoot(const std::string& uiPath, std::string& rest) const {
  const auto slash = uiPath.find('/');
  const std::string first = uiPath.substr(0, slash);
  rest = slash == std::string::npos ? std::string() : uiPath.substr(slash + 1);
  if (first == "MenuCanvas") return rootMenuCanvas.Get();
  if (first == "TopAndFooterCanvas") return rootTopAndFooterCanvas.Get();
  if (first == "UnderTopAndFooterCanvas") return rootUnderTopAndFooterCanvas.Get();
  if (first == "PopupCanvas") return rootPopupsCanvas.Get();
  return nullptr;
}

engine::GameObject* GameTutorialManager::FindByPath(const std::string& uiPath) const {
  std::string rest;
  engine::GameObject* root = TryFetchLookupRoot(uiPath, rest);
  if (!root) return nullptr;
  if (rest.empty()) return root;
  return ChildNamed(*root, rest);
}

bool GameTutorialManager::IsShowingTutorial() const { return m_tutorial && m_tutorial->activeInHierarchy(); }

StoryTouchPopupMenu* GameTutorialManager::ShownDialogue() const {
  for (const auto& box : {m_dialogue, m_dialogue_submain})
    if (box && box->activeInHierarchy())
      if (auto* menu = box->GetComponent<StoryTouchPopupMenu>()) return menu;
  return nullptr;
}

bool GameTutorialManager::IsDialogueShowing() const { return ShownDialogue() != nullptr; }

// ---- Pointer steps ------------------------------------------------------------------------------

void GameTutorialManager::ShowTheTutorialUI() {
  if (!tapTutorial && m_tutorial) tapTutorial = m_tutorial->GetComponent<TapTutorial>();
  if (pointerRoutine_.Valid()) StopRoutine(pointerRoutine_);
  pointerRoutine_ = StartRoutine(C_ShowTheTutorialUI(stepGeneration_));
}

engine::Routine GameTutorialManager::C_ShowTheTutorialUI(std::uint64_t generation) {
  const std::shared_ptr<NewTutorialStep> step = CurrentTutorialStep;
  if (!step) co_return;
  const std::string path = step->Tutorial;
  // A step comes up once the screen behind it is there: not under a level-up or a scene's loading.
  while (!IsReady()) {
    co_await engine::NextFrame{};
    if (!StepStillShown(generation)) co_return;
  }
  // The target is looked for with input on: the player may still have to answer what covers it
  // (the gym-bag opening over the equipment screen, the room's level-up over its picker).
  engine::Ref<engine::GameObject> target;
  const double since = engine::Time::time();
  for (;;) {
    if (!StepStillShown(generation)) co_return;
    engine::GameObject* found = FindByPath(path);
    // A control under a closed screen, or under an open popup, is not there for the player yet.
    if (found && (!found->parent() || found->parent()->activeInHierarchy()) && !UnderOpenPopup(*found)) {
      target = found;
      break;
    }
    if (engine::Time::time() - since >= kTargetWaitBound) {
      // The step cannot be shown: the tutorial goes on without it.
      engine::Log::Warning("[Tutorial] Step {} of {}: no target at '{}' after {} s; step ended", step->StepName,
                           ToString(CurrentTutorialName), path, kTargetWaitBound);
      if (inputLockedByTutorial_) SetInput(true);
      pointerRoutine_ = {};
      FinishNewTutorialStep();
      IncreaseNewTutorialStep();
      co_return;
    }
    // Whatever locked input for the step (the fight that starts it), the player answers what
    // covers the target first.
    if (inputLockedByTutorial_) SetInput(true);
    co_await WaitFrames(5);
  }
  SetInput(false);
  co_await engine::NextFrame{};
  if (!StepStillShown(generation)) co_return;
  if (!target) target = FindByPath(path);  // rebuilt within the frame (a screen's cells)
  if (!target) {
    // Gone within the frame: the step ends as one whose target is missing.
    engine::Log::Warning("[Tutorial] Step {} of {}: the target at '{}' went away; step ended", step->StepName,
                         ToString(CurrentTutorialName), path);
    SetInput(true);
    pointerRoutine_ = {};
    FinishNewTutorialStep();
    IncreaseNewTutorialStep();
    co_return;
  }
  engine::GameObject* markerObject = ChildNamed(*target, "Tutorial");
  TutorialHandler* marker = markerObject ? markerObject->GetComponent<TutorialHandler>() : nullptr;
  const float delay = marker && marker->DisplayDelay > 0 ? marker->DisplayDelay : 0;
  for (const std::string& ui : step->UIDisplay) ShowUIDisplayNeeded(ui, delay);
  if (delay > 0) co_await engine::WaitSeconds{delay};
  if (!StepStillShown(generation)) co_return;

  const bool closeTabPopup = OnProcessBeforeShowTutorial(*step);
  if (!StepStillShown(generation)) co_return;
  if (m_tutorial && !m_tutorial->activeSelf()) {
    if (tapTutorial && tapTutorial->Conversion) UpdateTutorialDefaultConversion(step->Conversion);
    m_tutorial->SetActive(true);
    if (tapTutorial) tapTutorial->PlayAppearAnim();
    CheckTutorialOrDialogue(true);
    if (closeTabPopup)
      if (MainMenu* screen = MainMenu::Instance()) screen->HideCurrentOpenPopup();
  }
  if (target) {
    co_await engine::EndOfFrame{};
    if (!StepStillShown(generation)) co_return;
    if (target) LiftTarget(*target, marker);
    if (target && !target->activeInHierarchy()) {
      // Nothing showed the control (no reveal, no marker, no hook): nothing under the overlay
      // could take the tap, so the step ends as one whose target is missing.
      engine::Log::Warning("[Tutorial] Step {} of {}: the target at '{}' stays hidden; step ended", step->StepName,
                           ToString(CurrentTutorialName), path);
      pointerRoutine_ = {};
      FinishNewTutorialStep();
      IncreaseNewTutorialStep();
      co_return;
    }
    if (tapTutorial) {
      Show(tapTutorial->Fade, marker && marker->HasFade);
      Show(tapTutorial->Cursor, marker && marker->HasCursor);
      Show(tapTutorial->Ring, marker && marker->HasRing);
      if (tapTutorial->Box) Show(engine::Ref<engine::GameObject>(&tapTutorial->Box->gameObject()), marker && marker->HasBox);
    }
  }
  co_await engine::WaitSeconds{kDelayEnableInputSystemTime};
  pointerRoutine_ = {};
  if (StepStillShown(generation)) SetInput(true);
}

void GameTutorialManager::LiftTarget(engine::GameObject& target, TutorialHandler* marker) {
  engine::GameObject* parent = target.parent();
  tutorialParentTransform = parent;
  tutorialSibling = parent ? target.transform().GetSiblingIndex() : -1;
  if (marker && marker->Duplicate) {
    // The engine copies no scene objects; the target itself is lifted, its "Content" shown.
    if (engine::GameObject* content = ChildNamed(target, "Content")) content->SetActive(true);
  }
  engine::GameObject* node = tapTutorial && tapTutorial->Tutorial ? tapTutorial->Tutorial.Get() : m_tutorial.Get();
  if (node) target.transform().SetParent(&node->transform(), true);
  if (parent)
    if (auto* layout = parent->GetComponent<engine::HorizontalLayoutGroup>()) layout->SetEnabled(false);
  tutorialTransform = &target;
  // The tap on the target tells the tutorial; a target that is not a button gets one while lifted,
  // unless the scene gave it a forwarder (an item cell's forwarder listens to the cell's button).
  TutorialTouchHandler* handler = target.GetComponent<TutorialTouchHandler>();
  if (!handler) {
    handler = target.AddComponent<TutorialTouchHandler>();
    if (!target.GetComponent<engine::Button>()) {
      target.AddComponent<engine::Button>();
      handler->enableDuringTutorial = true;
    }
  }
  handler->Bind();
  if (CurrentTutorialStep && IsFinishedByTargetTap(CurrentTutorialName, CurrentTutorialStep->StepName))
    handler->AddStep(CurrentTutorialStep->StepName);
  handler->EnableComponentIfNeeded();
  if (marker && target.activeSelf() == false) target.SetActive(true);
}

void GameTutorialManager::RestoreLifted() {
  engine::GameObject* lifted = tutorialTransform.Get();
  engine::GameObject* parent = tutorialParentTransform.Get();
  if (lifted && parent) {
    lifted->transform().SetParent(&parent->transform(), true);
    if (tutorialSibling != -1) lifted->transform().SetSiblingIndex(tutorialSibling);
    if (auto* layout = parent->GetComponent<engine::HorizontalLayoutGroup>()) layout->SetEnabled(true);
  }
  if (lifted)
    if (auto* handler = lifted->GetComponent<TutorialTouchHandler>()) handler->DisableComponentIfNeeded();
  tutorialTransform = nullptr;
  tutorialParentTransform = nullptr;
  tutorialSibling = -1;
}

// ---- Dialogue steps -----------------------------------------------------------------------------

void GameTutorialManager::ShowTheDialogueUI() {
  if (dialogueRoutine_.Valid()) StopRoutine(dialogueRoutine_);
  dialogueRoutine_ = StartRoutine(C_ShowTheDialogueUI(stepGeneration_));
}

engine::Routine GameTutorialManager::C_ShowTheDialogueUI(std::uint64_t generation) {
  const std::shared_ptr<NewTutorialStep> step = CurrentTutorialStep;
  if (!step) co_return;
  const engine::Ref<engine::GameObject> box = step->Emotion == "Submain" && m_dialogue_submain ? m_dialogue_submain : m_dialogue;
  StoryTouchPopupMenu* menu = box ? box->GetComponent<StoryTouchPopupMenu>() : nullptr;
  if (!menu) {
    engine::Log::Warning("[Tutorial] No dialogue box for step {}; step ended", step->StepName);
    FinishNewTutorialStep();
    IncreaseNewTutorialStep();
    co_return;
  }
  while (!IsReady()) {
    co_await engine::NextFrame{};
    if (!StepStillShown(generation)) co_return;
  }
  dialogUI = menu;
  conversion = step->Conversion;
  menu->SetConversation(step->Name, step->Conversion, step->Emotion, step->HasBackground);
  for (int i = 0; i < 30; ++i) co_await engine::NextFrame{};
  if (!StepStillShown(generation)) co_return;
  box->SetActive(true);
  CheckTutorialOrDialogue(true);
  co_await engine::WaitSeconds{0.2};
  co_await engine::NextFrame{};
  dialogueRoutine_ = {};
  if (!StepStillShown(generation)) co_return;
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->HideBanner();
}

// ---- Reveals and hiding -------------------------------------------------------------------------

void GameTutorialManager::ShowUIDisplayNeeded(const std::string& ui, float delay) {
  if (!rootMenuCanvas || !rootTopAndFooterCanvas || !rootUnderTopAndFooterCanvas) return;
  engine::GameObject* control = FindByPath(ui);
  if (!control) return;
  if (delay <= 0) {
    control->SetActive(true);
    return;
  }
  StartRoutine(C_RevealAfter(ui, delay));
}

engine::Routine GameTutorialManager::C_RevealAfter(std::string ui, float delay) {
  co_await engine::WaitSeconds{delay};
  if (engine::GameObject* control = FindByPath(ui)) control->SetActive(true);
}

void GameTutorialManager::HideNewTutorialStep() {
  ++stepGeneration_;  // the step's display routines stop at their next wait
  for (engine::RoutineId* id : {&pointerRoutine_, &dialogueRoutine_}) {
    if (id->Valid()) StopRoutine(*id);
    *id = {};
  }
  Show(m_dialogue, false);
  Show(m_dialogue_submain, false);
  Show(m_tutorial, false);
  RestoreLifted();
  CheckTutorialOrDialogue(false);
  if (inputLockedByTutorial_) SetInput(true);
}

void GameTutorialManager::CheckTutorialOrDialogue(bool isShowing) {
  if (IsTutorialShowing == isShowing) return;
  IsTutorialShowing = isShowing;
  if (CurrentTutorialName != NewTutorialName::Prologue || !skipTutorialBtn) return;
  const bool lastStep = IsCurrentStep("S2-4");
  if (isShowing)
    skipTutorialBtn->SetActive(!lastStep);
  else if (lastStep)
    skipTutorialBtn->SetActive(false);
}

// ---- Tutorial-gated controls --------------------------------------------------------------------

void GameTutorialManager::UpdateUIDisplay() {
  MenuManager* hub = MenuManager::Instance();
  TopAndFooterView* footer = hub ? hub->TopAndFooterView() : nullptr;
  engine::Ref<GameTutorialManager> self(this);
  auto refresh = [self] {
    GameTutorialManager* me = self.Get();
    const GameState* state = GameManager::CurrentState();
    if (!me || !state) return;
    const GameAdsManager* ads = GameAdsManager::Instance();
    const bool incremental = ads && ads->EnableAutoTapIncremental;
    for (const auto& definition : MainDatabase::GetAllNewTutorialSystem()) {
      const auto name = ParseNewTutorialName(definition->Name);
      if (!name) continue;
      if (*name == (incremental ? NewTutorialName::AutoSpeedUpTutorial : NewTutorialName::AutoSpeedUpTutorial_2)) continue;
      // A tutorial switched off shows what it gates, as a finished one does: nothing stays hidden
      // for a player who never gets that tutorial.
      const auto governing = GoverningSwitch(*name);
      const bool finished = state->IsTutorialFinished(*name) || (governing && !me->IsNewTutorialEnable(*governing));
      for (const auto& step : definition->GetAllStep()) {
        me->DisplayUIs(step->UIDisplay, finished, false);
        if (!finished || step->Tutorial.empty()) continue;
        engine::GameObject* target = me->FindByPath(step->Tutorial);
        engine::GameObject* markerObject = target ? ChildNamed(*target, "Tutorial") : nullptr;
        TutorialHandler* marker = markerObject ? markerObject->GetComponent<TutorialHandler>() : nullptr;
        if (!marker) continue;
        if (marker->AutoHide) target->SetActive(false);
        if (marker->AutoDestroy) engine::Destroy(markerObject);
      }
    }
  };
  if (footer)
    footer->DisableFooterOnTutorialUiUpdate(refresh);
  else if (const GameState* state = GameManager::CurrentState(); state && !state->IsTutorialManualTapFinish())
    refresh();
}

void GameTutorialManager::DisplayUIs(const std::vector<std::string>& uis, bool isActive, bool delay) {
  for (const std::string& ui : uis) DisplayUI(ui, isActive, delay);
}

void GameTutorialManager::DisplayUI(const std::string& ui, bool isActive, bool) {
  if (!rootMenuCanvas || !rootTopAndFooterCanvas || !rootUnderTopAndFooterCanvas) return;
  engine::GameObject* control = FindByPath(ui);
  if (!control) {
    // Once per path, found or not, the whole scene is searched.
    if (!tutorialMappingMiss.count(ui)) {
      const std::size_t slash = ui.find('/');
      engine::GameObject* any =
          engine::GameObject::Find(slash == std::string::npos ? std::string_view(ui) : std::string_view(ui).substr(slash + 1));
      tutorialMappingMiss[ui] = any == nullptr;
      if (any) tutorialMapping[ui] = any;
    }
    control = tutorialMapping.count(ui) ? tutorialMapping[ui].Get() : nullptr;
    if (!control) return;
  }
  if (control->name() == "BtnNoAdsSubscription") {
    const GameState* state = GameManager::CurrentState();
    if (!state || state->NoAdsPurchased() || state->IsNoAdsSubscriptionPurchased) return;
  }
  control->SetActive(isActive);
}

std::string GameTutorialManager::FillCount(const std::string& conversion, int remaining) {
  const auto mark = conversion.find("[0]");
  if (mark == std::string::npos) return conversion;
  return conversion.substr(0, mark) + std::to_string(remaining) + conversion.substr(mark + 3);
}

void GameTutorialManager::UpdateTutorialConversion(const std::string& content) {
  if (tapTutorial && tapTutorial->Conversion) tapTutorial->Conversion->SetText(content);
}

void GameTutorialManager::UpdateTutorialDefaultConversion(const std::string& content) {
  std::string text = content;
  if (CurrentTutorialName == NewTutorialName::UpgradeTapTutorial && CurrentTutorialStep) {
    text = FillCount(CurrentTutorialStep->Conversion, 5);
  }
  UpdateTutorialConversion(text);
}
