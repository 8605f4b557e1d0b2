#pragma once
// The data-driven tutorial's director: fifteen named tutorials from the main table
// ("newTutorialSystem"), one playing at a time, each a list of dialogue and pointer steps;
// remote switches from "config_tutorial_v2"; progress saved as the finished tutorials' names.
//
// The step engine lives in game_tutorial_manager.cpp, the start-up decision, the opening
// sequence and the per-step hooks in game_tutorial_manager_flow.cpp, and how a step is put on
// screen (target lookup, the pointer overlay, the dialogue box, reveals) in
// game_tutorial_manager_presentation.cpp.
//
// Input is never left off by a step: every switch-off of touch input by the tutorial is bounded
// (kInputLockBound), a pointer step looks for its target with input on and ends itself with a log
// line when the target is not there (or stays under an open popup) after kTargetWaitBound, and a
// step's display routines stop when the step is hidden or replaced. A step comes up only while
// the game IsReady (no level-up running, no minigame scene loading).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/new_tutorial_system_database.h"
#include "core/singleton.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/rect_transform.h"

class StoryTouchPopupMenu;
class TapTutorial;
class TutorialHandler;

// The remote switches of "config_tutorial_v2" ("EnableTutorial"), by name.
enum class NewTutorialConfigType {
  BossTutorial,
  PrologueDialogue,
  UpgradeTapTutorial,
  ManualSpeedUpTutorial,
  AutoSpeedUpTutorial,
  LevelUpTutorial,
  InstanceMoneyTutorial,
  EconomyHoldingTutorial,
  EquipmentTutorial,
  MinigameTutorial,
  BattlePassTutorial,
  SubmainTutorial,
  AutoSpeedUpTutorial_2,
};
std::string_view ToString(NewTutorialConfigType type);

struct NewTutorialConfigItem {
  std::string name;
  bool enable = true;
};

class GameTutorialManager : public Singleton<GameTutorialManager> {
 public:
  static constexpr const char* kEnableTutorialCacheKey = "GameTutorialManager_EnableTutorial";
  // The ad-free tickets the opening lent and has not taken back yet (kept apart from the
  // player's own tickets, which the opening never touches).
  static constexpr const char* kTempAdFreeTicketKey = "GameTutorialManager_TempAdFreeTicket";
  static constexpr const char* kOwnAdFreeTicketKey = "GameTutorialManager_OwnAdFreeTicket";
  // Longest time the tutorial keeps touch input off, and longest wait for a pointer's target.
  static constexpr float kInputLockBound = 6;
  static constexpr float kTargetWaitBound = 30;
  static constexpr float kDelayEnableInputSystemTime = 0.5f;
  static constexpr int kTutorialParentCanvasDefaultOrder = 9;

  // ---- Remote switches ----
  // Online: the switches of "config_tutorial_v2", kept on the device; offline: the kept ones.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // A switch is on unless the configuration turns it off by name.
  bool IsNewTutorialEnable(NewTutorialConfigType type) const;
  std::vector<NewTutorialConfigItem> NewTutorialConfigItemLst;
  int remoteConfigUpdateCalls = 0;

  // ---- Start-up and triggers ----
  // After a room load: resume, start afresh or map the older progress.
  void CheckingToStart();
  // Starts the tutorial unless it is finished, has no table entry, or the level is below its
  // entry's; true when it started (replacing any tutorial that was playing).
  bool StartNewTutorial(NewTutorialName name);
  // The scripted opening: beginning boss `currentBossIndex` (0 to 2), then the cutscene and the Prologue.
  void StartTutorialBossSequence(int currentBossIndex);
  // Every name up to the one the older linear progress maps to is recorded as finished; the mapped one.
  NewTutorialName CheckAndSyncWithNewTutorial();
  // The switch that governs a tutorial's steps; nothing for the boss tutorials (never passed over).
  static std::optional<NewTutorialConfigType> GoverningSwitch(NewTutorialName name);
  // Whether a tap on the control a pointer step points at finishes that step. The steps that
  // something else ends (the boss fight's tap, the fifth upgrade, a timer, a wait, the level-up
  // button, the hold) are not among its target's `tutorialStepTypes`.
  static bool IsFinishedByTargetTap(NewTutorialName tutorial, std::string_view stepName);
  // The tutorial that follows `last` in the chain.
  static NewTutorialName CheckNextNewTutorialStep(NewTutorialName last, bool autoTapIncremental);
  // The older linear progress mapped to a tutorial (without recording anything).
  NewTutorialName MapOldTutorial(std::int32_t oldState) const;

  // ---- Step engine ----
  // While a tutorial plays: finish the current step (and go on when the step says so).
  void ForceContinueTutorial() { FinishNewTutorialStep(); }
  void IncreaseState() { FinishNewTutorialStep(); }
  // Go on to the next step, once the current one is finished.
  void ForceIncreaseNewTutorial() { IncreaseNewTutorialStep(); }
  void SendExitEvent() { CheckTutorialOrDialogue(false); }
  void SkipPrologueDialogue();

  // ---- Queries ----
  bool IsPlayingTutorial(NewTutorialName name) const { return IsNewTutorialPlaying && CurrentTutorialName == name; }
  // The pointer overlay is on screen.
  bool IsShowingTutorial() const;
  // No level-up runs and no minigame scene is loading.
  bool IsReady() const;
  // The scripted beginning bosses are all passed.
  bool PassAllTutorialBeginningBoss() const;
  // The current step's identifier ("S3-1"); empty without one.
  std::string CurrentStepName() const;
  bool IsCurrentStep(std::string_view stepName) const { return CurrentStepName() == stepName; }
  // What the pointer points at now (the lifted target or its copy); nullptr without a pointer.
  engine::GameObject* PointedObject() const { return tutorialTransform.Get(); }
  // The text of the dialogue box on screen, or nothing.
  bool IsDialogueShowing() const;
  StoryTouchPopupMenu* ShownDialogue() const;

  // ---- Calls from the game ----
  // Counts generator upgrades for the upgrade tutorial, "Power" and "Weight" apart.
  void CountIncreaseEconomyUpgrade(const std::string& id);
  void StartWaitToFinishManualSpeedUpTapTutorial(float delayTime, bool isAutoCall);
  void StopWaitToFinishManualSpeedUpTapTutorial();
  void CheckClearTempRewardForBeginningTutorial();
  void AddRWTicketForPassSecondBossTutorial();
  void AddRWTicketForAutoTapTutorial(std::function<void()> finish);

  // ---- Presentation ----
  // The lookup root the path's first segment names, and the path below it.
  engine::GameObject* TryFetchLookupRoot(const std::string& uiPath, std::string& lookUpPathNoRoot) const;
  // The control at a full path ("TopAndFooterCanvas/EconomyPanel/Weight"), active or not.
  engine::GameObject* FindByPath(const std::string& uiPath) const;
  void ShowUIDisplayNeeded(const std::string& ui, float delay);
  void HideNewTutorialStep();
  void CheckTutorialOrDialogue(bool isShowing);
  void UpdateUIDisplay();
  void DisplayUIs(const std::vector<std::string>& uis, bool isActive, bool delay);
  void DisplayUI(const std::string& ui, bool isActive, bool delay);
  void UpdateTutorialConversion(const std::string& content);
  void UpdateTutorialDefaultConversion(const std::string& content);
  // The upgrade hint with its mark "[0]" standing for the upgrades still to do.
  static std::string FillCount(const std::string& conversion, int remaining);

  // ---- Scene references ----
  engine::Ref<engine::GameObject> rootMenuCanvas, rootTopAndFooterCanvas, rootUnderTopAndFooterCanvas, rootPopupsCanvas;
  engine::Ref<engine::GameObject> m_dialogue, m_dialogue_submain;
  engine::Ref<engine::GameObject> m_tutorial;
  engine::Ref<engine::GameObject> skipTutorialBtn;
  engine::Ref<engine::GameObject> tutorialParentCanvas;

  // ---- Director state ----
  NewTutorialName CurrentTutorialName = NewTutorialName::FirstBossTutorial;
  int currentTutorialStepIndex = 0;
  int finishedTutorialStepIndex = 0;
  bool IsNewTutorialPlaying = false;
  std::shared_ptr<NewTutorialSystemDatabase> currentTutorialDatabase;
  std::shared_ptr<NewTutorialStep> CurrentTutorialStep;
  bool IsTutorialShowing = false;
  bool IsSkipAutoTap = false;
  int weightUpgradeCounter = 0;
  int powerUpgradeCounter = 0;
  std::optional<std::int64_t> timeCallAutoHideSpeedUpTutorial;  // local clock, ms
  int maxTutorialBossAmount = 3;
  int BossTutorialLevel = 1;
  int FreeSponsorMoneyTutorialLevel = 2;
  int EquipmentTutorialLevel = 3;
  int PunchTutorialLevel = 5;
  int TournamentTutorialLevel = 6;
  int SubmainTutorialLevel = 11;
  // Raised when the start-up decision is made (the tab buttons re-check then).
  engine::Event<> TutorialFinishInit;

  // Touch input off or on on behalf of the tutorial: every lock a tutorial step makes goes
  // through here, so the off is bounded (kInputLockBound) and a step's end switches input back on.
  void SetInput(bool on);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class GameTutorialManagerTest;

  // Step engine.
  void ShowNewTutorialStep();
  void FinishNewTutorialStep();
  void IncreaseNewTutorialStep();
  void OnFinishTutorial();
  bool IsSkipNewTutorialStep(const NewTutorialStep& step);
  void FinishManualSpeedUpTapTutorial();
  // Per-step hooks (game_tutorial_manager_flow.cpp).
  void OnProcessShowTutorial(const NewTutorialStep& step);
  // True when the main screen's open tab popup is to be closed.
  bool OnProcessBeforeShowTutorial(const NewTutorialStep& step);
  void OnProcessHideTutorial(const NewTutorialStep& step);
  void LoadOpeningCutscene();
  // After the auto speed-up tutorial: the footer's layout, the banner and the no-ads buttons.
  void OpenFooterAndNoAds();
  void ReportStep(int step);
  // The opening's loaned tickets: adds or takes back only those.
  void SetTempAdFreeTickets(int count);

  // Presentation (game_tutorial_manager_presentation.cpp).
  void ShowTheTutorialUI();
  void ShowTheDialogueUI();
  engine::Routine C_ShowTheTutorialUI(std::uint64_t step);
  engine::Routine C_ShowTheDialogueUI(std::uint64_t step);
  engine::Routine C_RevealAfter(std::string ui, float delay);
  engine::Routine C_LevelUpProgressWait(std::uint64_t step);
  engine::Routine C_ManualSpeedUpWait(float seconds);
  void LiftTarget(engine::GameObject& target, TutorialHandler* marker);
  void RestoreLifted();
  bool StepStillShown(std::uint64_t step) const { return step == stepGeneration_ && IsNewTutorialPlaying; }

  TapTutorial* tapTutorial = nullptr;
  engine::Ref<StoryTouchPopupMenu> dialogUI;
  std::string conversion;
  engine::Ref<engine::GameObject> tutorialTransform;
  engine::Ref<engine::GameObject> tutorialParentTransform;
  engine::Ref<engine::GameObject> duplicatedOriginal;
  int tutorialSibling = -1;
  mutable std::map<std::string, engine::Ref<engine::GameObject>> tutorialMapping;
  mutable std::map<std::string, bool> tutorialMappingMiss;

  std::uint64_t stepGeneration_ = 0;
  engine::RoutineId pointerRoutine_, dialogueRoutine_, levelUpWait_, manualSpeedUpWait_;
  bool inputLockedByTutorial_ = false;
  float inputLockedFor_ = 0;
};
