/*
 * Drives the tutorials as a small state machine. StartNewTutorial checks that a tutorial may run
 * and shows its first step; finishing a step hides it and marks its index, and only a marked step
 * lets the index advance. When the steps run out, the tutorial is recorded as finished and may
 * start the next one in the chain, all within the same call. Remote switches and the saved game
 * state decide which steps are passed over. Around this sit the upgrade counters, the manual
 * speed-up timer, the per-frame bound on input locks and the accounting of lent ad-free tickets.
 */
#include "progression/game_tutorial_manager.h"

#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/date_time.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/save_manager.h"
#include "core/submain_property.h"
#include "core/equipment_database.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/time.h"
#include "fights/game_mini_manager.h"
#include "progression/equipment_manager.h"
#include "room/game_room_manager.h"
#include "ui/menu_manager.h"
#include "ui/tap_tutorial.h"

namespace {

GameState* State() { return GameManager::CurrentState(); }

bool Is(const NewTutorialStep& step, std::string_view name) { return step.StepName == name; }

}  // namespace

// The table is indexed by the enum's value, so its order must match the enum's. The strings are
// also what IsNewTutorialEnable compares with the configured names: changing one here detaches it
// from its remote switch, which then counts as on.
std::string_view ToString(NewTutorialConfigType type) {
  static constexpr std::string_view names[] = {
      "BossTutorial",      "PrologueDialogue",     "UpgradeTapTutorial",     "ManualSpeedUpTutorial", "AutoSpeedUpTutorial",
      "LevelUpTutorial",   "InstanceMoneyTutorial", "EconomyHoldingTutorial", "EquipmentTutorial",     "MinigameTutorial",
      "BattlePassTutorial", "SubmainTutorial",      "AutoSpeedUpTutorial_2"};
  const auto i = static_cast<std::size_t>(type);
  return i < std::size(names) ? names[i] : std::string_view("?");
}

// ---- Switches -----------------------------------------------------------------------------------

std::optional<NewTutorialConfigType> GameTutorialManager::GoverningSwitch(NewTutorialName name) {
  switch (name) {
    case NewTutorialName::FirstBossTutorial:
    case NewTutorialName::SecondBossTutorial: return std::nullopt;
    case NewTutorialName::Prologue: return NewTutorialConfigType::PrologueDialogue;
    case NewTutorialName::UpgradeTapTutorial: return NewTutorialConfigType::UpgradeTapTutorial;
    case NewTutorialName::ManualSpeedUpTutorial: return NewTutorialConfigType::ManualSpeedUpTutorial;
    case NewTutorialName::AutoSpeedUpTutorial:
    // Both auto speed-up variants answer to one switch, as do the two level-up tutorials below, so
    // turning it off passes over the steps of both.
    case NewTutorialName::AutoSpeedUpTutorial_2: return NewTutorialConfigType::AutoSpeedUpTutorial;
    case NewTutorialName::LevelUpProgressTutorial:
    case NewTutorialName::LevelUpTutorial: return NewTutorialConfigType::LevelUpTutorial;
    case NewTutorialName::InstanceMoneyTutorial: return NewTutorialConfigType::InstanceMoneyTutorial;
    case NewTutorialName::EconomyHoldingTutorial: return NewTutorialConfigType::EconomyHoldingTutorial;
    case NewTutorialName::EquipmentTutorial: return NewTutorialConfigType::EquipmentTutorial;
    case NewTutorialName::MinigameTutorial: return NewTutorialConfigType::MinigameTutorial;
    case NewTutorialName::BattlePassTutorial:
    case NewTutorialName::SubmainTutorial: return NewTutorialConfigType::BattlePassTutorial;
  }
  return std::nullopt;
}

bool GameTutorialManager::IsFinishedByTargetTap(NewTutorialName tutorial, std::string_view stepName) {
  switch (tutorial) {
    case NewTutorialName::FirstBossTutorial:        // the boss fight's own tap
    case NewTutorialName::ManualSpeedUpTutorial:    // 3 s after the first tap, at most 8 s after the step
    case NewTutorialName::LevelUpProgressTutorial:  // its 4 s wait
    case NewTutorialName::LevelUpTutorial:          // the level-up button records and continues it
    case NewTutorialName::EconomyHoldingTutorial:   // the upgrade button held long enough
      return false;
    case NewTutorialName::UpgradeTapTutorial:  // the fifth Weight, then Power, upgrade
      // These two steps end by count in CountIncreaseEconomyUpgrade. Other steps of this tutorial,
      // such as S3-3, do end on the tap.
      return stepName != "S3-1" && stepName != "S3-2";
    default: return true;
  }
}

void GameTutorialManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  ++remoteConfigUpdateCalls;
  engine::SettingsStore& settings = engine::Engine::Current().settings();
  nlohmann::json list;
  if (isOnline) {
    // Cleared before the document is read, so an online update without a usable list leaves no
    // entries, and with no entries every switch reads as on. Offline, the entries in memory are
    // replaced only if the kept text parses as a list.
    NewTutorialConfigItemLst.clear();
    const GameManager* gm = GameManager::Instance();
    const nlohmann::json doc =
        engine::ParseJson(gm && gm->GameConfigManager ? gm->GameConfigManager->GetValueString("config_tutorial_v2", "") : "");
    if (doc.is_object() && doc.contains("EnableTutorial")) list = doc["EnableTutorial"];
    // The list is kept as received, before its entries are checked, so an offline start runs it
    // through the same parsing below.
    settings.SetString(kEnableTutorialCacheKey, list.is_null() ? std::string() : list.dump());
    settings.Save();
  } else {
    list = engine::ParseJson(settings.GetString(kEnableTutorialCacheKey, ""));
  }
  if (list.is_array()) {
    NewTutorialConfigItemLst.clear();
    for (const auto& item : list) {
      // A malformed entry is dropped alone; the rest of the list still applies.
      if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) continue;
      NewTutorialConfigItem entry;
      entry.name = item["name"].get<std::string>();
      // Names may come with their quotation marks.
      while (!entry.name.empty() && entry.name.front() == '"') entry.name.erase(0, 1);
      while (!entry.name.empty() && entry.name.back() == '"') entry.name.pop_back();
      // Only a real boolean false turns a switch off. A missing "enable", or the text "false" in
      // quotes, leaves the entry on.
      entry.enable = !item.contains("enable") || !item["enable"].is_boolean() || item["enable"].get<bool>();
      NewTutorialConfigItemLst.push_back(std::move(entry));
    }
  } else if (!list.is_null() && !list.is_discarded()) {
    engine::Log::Warning("[Tutorial] \"EnableTutorial\" is not a list; every tutorial switch stays on");
  }
  if (finish) finish();
}

// The first entry with the name decides, so later duplicates have no effect.
bool GameTutorialManager::IsNewTutorialEnable(NewTutorialConfigType type) const {
  const std::string_view name = ToString(type);
  for (const auto& item : NewTutorialConfigItemLst)
    if (item.name == name) return item.enable;
  return true;
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void GameTutorialManager::Awake() {
  Singleton<GameTutorialManager>::Awake();
  if (m_tutorial) tapTutorial = m_tutorial->GetComponent<TapTutorial>();
}

void GameTutorialManager::OnDestroy() {
  // Input is switched off on the game manager, not here, so the lock would outlast this object. It
  // is released before the base class tears the singleton down.
  if (inputLockedByTutorial_) SetInput(true);
  Singleton<GameTutorialManager>::OnDestroy();
}

void GameTutorialManager::Update() {
  // The bound on every input lock the tutorial makes: a routine that lost its way (a hidden box,
  // a replaced step) never leaves the game without touch input.
  if (!inputLockedByTutorial_) return;
  if (!IsNewTutorialPlaying) {
    SetInput(true);  // the step that took input has ended, however it ended
    return;
  }
  // Unscaled time keeps the bound running even when the game's time scale is zero.
  inputLockedFor_ += engine::Time::unscaledDeltaTime();
  if (inputLockedFor_ >= kInputLockBound) {
    engine::Log::Warning("[Tutorial] Touch input was off for {} s at step {}; switched back on", kInputLockBound,
                         CurrentStepName());
    SetInput(true);
  }
}

// Each call restarts the timer, so locking again during a lock grants a full new kInputLockBound.
// The flag records only locks made through here, which is why Update and OnDestroy leave other
// switch-offs alone.
void GameTutorialManager::SetInput(bool on) {
  if (GameManager* gm = GameManager::Instance()) gm->SetActiveEventSystem(on);
  inputLockedByTutorial_ = !on;
  inputLockedFor_ = 0;
}

// ---- Queries ------------------------------------------------------------------------------------

bool GameTutorialManager::IsReady() const {
  const GameRoomManager* room = GameRoomManager::Instance();
  // Without a room manager no level-up can be running, so a missing one does not block readiness.
  return !(room && room->IsLevelUpInProgress()) && !GameMiniManager::SceneLoadingNow();
}

bool GameTutorialManager::PassAllTutorialBeginningBoss() const {
  const GameState* state = State();
  return state && state->PassedTutorialBossesCount >= maxTutorialBossAmount;
}

std::string GameTutorialManager::CurrentStepName() const {
  return CurrentTutorialStep ? CurrentTutorialStep->StepName : std::string();
}

// ---- Step engine --------------------------------------------------------------------------------

bool GameTutorialManager::StartNewTutorial(NewTutorialName name) {
  // All refusals come before any state changes, so a rejected start leaves the tutorial that is
  // playing untouched.
  GameState* state = State();
  if (!state || state->IsTutorialFinished(name)) return false;
  const auto definition = MainDatabase::GetNewTutorialSystem(name);
  if (!definition) {
    engine::Log::Info("[Tutorial] {} has no definition; not started", ToString(name));
    return false;
  }
  if (state->Progress < definition->Level) return false;
  // A tutorial that was playing is dropped, and its step taken off the screen.
  if (IsNewTutorialPlaying && (IsTutorialShowing || tutorialTransform || inputLockedByTutorial_)) HideNewTutorialStep();
  // The shortcut strip waits only for the minigame tutorial's own step.
  if (IsNewTutorialPlaying && CurrentTutorialName == NewTutorialName::MinigameTutorial && name != CurrentTutorialName)
    if (MenuManager* hub = MenuManager::Instance()) hub->ContinueEnableMinigame();
  engine::Log::Info("[Tutorial] Start {}", ToString(name));
  CurrentTutorialName = name;
  currentTutorialDatabase = definition;
  currentTutorialStepIndex = 0;
  // Step 0 counts as unfinished only with -1 here. With 0, FinishNewTutorialStep would see 0 >= 0
  // and return without doing anything.
  finishedTutorialStepIndex = -1;
  IsNewTutorialPlaying = true;
  // Must come last: if steps are passed over, this call can run through the whole tutorial and
  // even start the next one, overwriting the fields set above. The result is true in that case as
  // well.
  ShowNewTutorialStep();
  return true;
}

void GameTutorialManager::ShowNewTutorialStep() {
  if (!currentTutorialDatabase) return;
  CurrentTutorialStep = currentTutorialDatabase->GetStep(currentTutorialStepIndex);
  if (!CurrentTutorialStep) return;
  // Display routines carry the number of the step they were started for, and StepStillShown
  // compares it with this one. Raising it makes routines of the previous step count as outdated.
  ++stepGeneration_;
  const NewTutorialStep& step = *CurrentTutorialStep;
  if (IsSkipNewTutorialStep(step)) {
    // A step that is passed over still reveals the controls it would have introduced; otherwise
    // they would stay hidden.
    for (const std::string& ui : step.UIDisplay) ShowUIDisplayNeeded(ui, 0.5f);
    // Marked first because IncreaseNewTutorialStep refuses to leave an unfinished step.
    finishedTutorialStepIndex = currentTutorialStepIndex;
    if (GameState* state = State()) state->PassedTutorialBossesCount = maxTutorialBossAmount;
    // This calls back into ShowNewTutorialStep, so consecutive skipped steps nest until one is
    // shown or the tutorial ends. It also replaces CurrentTutorialStep, which `step` refers to, so
    // `step` must not be used afterwards.
    IncreaseNewTutorialStep();
    return;
  }
  engine::Log::Info("[Tutorial] {} step {}", ToString(CurrentTutorialName), step.StepName);
  if (step.IsDialogStep())
    ShowTheDialogueUI();
  else
    ShowTheTutorialUI();
  OnProcessShowTutorial(step);
}

void GameTutorialManager::FinishNewTutorialStep() {
  if (!IsNewTutorialPlaying || !CurrentTutorialStep) return;
  // A second finish of the same step, say from a tap and a timer together, stops here, so the hide
  // hook does not run twice.
  if (finishedTutorialStepIndex >= currentTutorialStepIndex) return;
  // The copied pointer keeps the step alive while the hooks run, even if they replace
  // CurrentTutorialStep, and lets the check below detect that.
  const std::shared_ptr<NewTutorialStep> step = CurrentTutorialStep;
  HideNewTutorialStep();
  OnProcessHideTutorial(*step);
  // The hide hook may have ended or replaced the tutorial.
  if (!IsNewTutorialPlaying || CurrentTutorialStep != step) return;
  finishedTutorialStepIndex = currentTutorialStepIndex;
  // Without AutoShowNextStep the tutorial stays on this finished step until someone calls
  // IncreaseNewTutorialStep.
  if (step->AutoShowNextStep) IncreaseNewTutorialStep();
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
}

void GameTutorialManager::IncreaseNewTutorialStep() {
  if (!IsNewTutorialPlaying || !currentTutorialDatabase) return;
  if (finishedTutorialStepIndex < currentTutorialStepIndex) return;
  ++currentTutorialStepIndex;
  if (currentTutorialDatabase->IsFinishTutorial(currentTutorialStepIndex))
    OnFinishTutorial();
  else
    ShowNewTutorialStep();
}

void GameTutorialManager::OnFinishTutorial() {
  // Cleared before anything is chained, so StartNewTutorial does not treat the ended tutorial as
  // one it has to take off the screen.
  IsNewTutorialPlaying = false;
  // Copied because a chained start overwrites CurrentTutorialName.
  const NewTutorialName name = CurrentTutorialName;
  engine::Log::Info("[Tutorial] {} finished", ToString(name));
  if (GameState* state = State()) state->SaveTutorialProgress(name, [] {
      if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
    });
  GameAdsManager* ads = GameAdsManager::Instance();
  switch (name) {
    case NewTutorialName::Prologue:
      // CurrentTutorialStep is not cleared at the end, so this still names the last step reached.
      // The chain goes on only if that was S2-4.
      if (IsCurrentStep("S2-4")) StartNewTutorial(NewTutorialName::UpgradeTapTutorial);
      break;
    case NewTutorialName::UpgradeTapTutorial:
      if (IsCurrentStep("S3-3")) StartNewTutorial(NewTutorialName::ManualSpeedUpTutorial);
      break;
    case NewTutorialName::ManualSpeedUpTutorial:
      StartNewTutorial(CheckNextNewTutorialStep(name, ads && ads->EnableAutoTapIncremental));
      break;
    case NewTutorialName::AutoSpeedUpTutorial:
    case NewTutorialName::AutoSpeedUpTutorial_2:
      OpenFooterAndNoAds();
      break;
    case NewTutorialName::LevelUpProgressTutorial: StartNewTutorial(NewTutorialName::LevelUpTutorial); break;
    case NewTutorialName::InstanceMoneyTutorial: StartNewTutorial(NewTutorialName::EconomyHoldingTutorial); break;
    default: break;
  }
}

// Returns true when the step should be passed over, either because its switch is off or because
// the player has already done what it teaches. The boss tutorials have no governing switch and
// leave at once with false.
bool GameTutorialManager::IsSkipNewTutorialStep(const NewTutorialStep& step) {
  const std::optional<NewTutorialConfigType> governing = GoverningSwitch(CurrentTutorialName);
  if (!governing) return false;
  const bool on = IsNewTutorialEnable(*governing);
  // IsSkipAutoTap is set here as a side effect, before the early return, so it follows the switch
  // in both directions.
  if (CurrentTutorialName == NewTutorialName::AutoSpeedUpTutorial || CurrentTutorialName == NewTutorialName::AutoSpeedUpTutorial_2)
    IsSkipAutoTap = !on;
  if (!on) return true;
  const GameState* state = State();
  if (!state) return false;
  if (CurrentTutorialName == NewTutorialName::EquipmentTutorial) {
    const EquipmentManager* rules = EquipmentManager::Instance();
    const int freeItem = rules ? rules->First_unlock_item() : -1;
    const EquipmentItemProperty* owned = state->GetEquipmentItem(freeItem);
    // Each of these steps is passed over once the saved state shows its result: a second item
    // owned, the free item at level 2 or higher, the free item equipped.
    if (Is(step, "S10-2")) return state->EquipmentItems.size() >= 2;
    if (Is(step, "S10-4")) return owned && owned->CurrentLevel >= 2;
    if (Is(step, "S10-5")) {
      const auto row = EquipmentDatabase::GetEquipmentItem(freeItem);
      // The equipped item is saved under its thumbnail name, so the comparison goes through the
      // database row and not the numeric id.
      return row && state->CurrentEquipItem == row->Thumbnail;
    }
  }
  if (CurrentTutorialName == NewTutorialName::SubmainTutorial &&
      (Is(step, "S13-4") || Is(step, "S13-5") || Is(step, "S13-6")))
    return state->Submain.IsPurchased(12);
  return false;
}

// Ends the Prologue without OnFinishTutorial, which would chain only from step S2-4. Progress is
// therefore recorded and the next tutorial started here, whatever step the player was on.
void GameTutorialManager::SkipPrologueDialogue() {
  if (!IsPlayingTutorial(NewTutorialName::Prologue)) return;
  if (skipTutorialBtn) skipTutorialBtn->SetActive(false);
  HideNewTutorialStep();
  IsNewTutorialPlaying = false;
  if (GameState* state = State()) state->SaveTutorialProgress(NewTutorialName::Prologue, [] {
      if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
    });
  StartNewTutorial(NewTutorialName::UpgradeTapTutorial);
}

// ---- Upgrade counting and the manual speed-up timer ---------------------------------------------

void GameTutorialManager::CountIncreaseEconomyUpgrade(const std::string& id) {
  int* counter = nullptr;
  int analyticsStep = 0;
  std::string_view stepName;
  if (id == "Weight") {
    counter = &weightUpgradeCounter;
    analyticsStep = 30;
    stepName = "S3-1";
  } else if (id == "Power") {
    counter = &powerUpgradeCounter;
    analyticsStep = 32;
    stepName = "S3-2";
  } else {
    return;
  }
  // c is the count before this upgrade. The first upgrade has c = 0 and the hint shows 4 still to
  // do; the fifth has c = 4, shows 0 and raises the counter to 5, which passes the test below.
  const int c = (*counter)++;
  if (CurrentTutorialStep) {
    if (IsCurrentStep(stepName)) UpdateTutorialConversion(FillCount(CurrentTutorialStep->Conversion, 4 - c));
  }
  ReportStep(analyticsStep);
  if (*counter > 4 && IsCurrentStep(stepName) && IsNewTutorialPlaying) {
    FinishNewTutorialStep();
    // Needed when the step does not advance by itself. If it did, this is harmless: with step 0
    // finished and the index already at 1, the call sees 0 < 1 and returns.
    IncreaseNewTutorialStep();
  }
}

// The first call fixes a deadline, and a later tap may shorten the wait but not extend it past
// that. The time left is cut to whole seconds: after an automatic call of 8 s, a tap 6.5 s later
// asking for 3 s finds 1.5 s left, cut to 1, and waits 1 s.
void GameTutorialManager::StartWaitToFinishManualSpeedUpTapTutorial(float delayTime, bool isAutoCall) {
  const std::int64_t now = DateTime::Now().Ticks();
  float wait = delayTime;
  if (isAutoCall) {
    // Repeated automatic calls neither move the deadline nor restart the running wait.
    if (timeCallAutoHideSpeedUpTutorial) return;
    timeCallAutoHideSpeedUpTutorial = now + static_cast<std::int64_t>(delayTime * TimeSpan::TicksPerSecond);
  } else if (timeCallAutoHideSpeedUpTutorial) {
    const std::int64_t left = (*timeCallAutoHideSpeedUpTutorial - now) / TimeSpan::TicksPerSecond;
    wait = std::min<float>(delayTime, static_cast<float>(left < 0 ? -left : left));
  } else {
    timeCallAutoHideSpeedUpTutorial = now + static_cast<std::int64_t>(delayTime * TimeSpan::TicksPerSecond);
  }
  if (wait < 0) wait = 0;
  // Drops the earlier wait, so at most one timer is pending.
  StopWaitToFinishManualSpeedUpTapTutorial();
  manualSpeedUpWait_ = StartRoutine(C_ManualSpeedUpWait(wait));
}

void GameTutorialManager::StopWaitToFinishManualSpeedUpTapTutorial() {
  if (manualSpeedUpWait_.Valid()) StopRoutine(manualSpeedUpWait_);
  manualSpeedUpWait_ = {};
}

engine::Routine GameTutorialManager::C_ManualSpeedUpWait(float seconds) {
  co_await engine::WaitSeconds{seconds};
  // Cleared before finishing, so a stop request made while the step is being hidden does not try
  // to stop this very routine.
  manualSpeedUpWait_ = {};
  FinishManualSpeedUpTapTutorial();
}

void GameTutorialManager::FinishManualSpeedUpTapTutorial() {
  // The timer can fire after the tutorial has ended or been replaced; without this check it would
  // finish a step of another tutorial.
  if (!IsPlayingTutorial(NewTutorialName::ManualSpeedUpTutorial)) return;
  FinishNewTutorialStep();
  IncreaseNewTutorialStep();
}

// ---- The opening's ad-free tickets --------------------------------------------------------------

void GameTutorialManager::SetTempAdFreeTickets(int count) {
  GameState* state = State();
  UserProperty* wallet = state ? state->GetUserProperty() : nullptr;
  if (!wallet) return;
  engine::SettingsStore& settings = engine::Engine::Current().settings();
  const int lent = std::max(0, settings.GetInt(kTempAdFreeTicketKey, 0));
  const int own = std::max(0, settings.GetInt(kOwnAdFreeTicketKey, 0));
  // Only what the opening lent is taken back, lent tickets counting as used first: the player
  // keeps the tickets owned before the loan and any got since.
  const int wallet0 = std::max(0, wallet->AdFreeTicket);
  // With 3 own and 2 lent tickets, an untouched wallet of 5 gives max(3, 3) = 3. After one is
  // used, 4 gives max(2, 3) = 3, the used one counting as lent. After two more are gained, 7 gives
  // max(5, 3) = 5.
  const int kept = lent > 0 ? std::max(wallet0 - lent, std::min(wallet0, own)) : wallet0;
  wallet->AdFreeTicket = kept + count;
  settings.SetInt(kTempAdFreeTicketKey, count);
  // The settled amount becomes the player's own share when the next call settles this loan.
  settings.SetInt(kOwnAdFreeTicketKey, kept);
  settings.Save();
}

void GameTutorialManager::AddRWTicketForPassSecondBossTutorial() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* state = State();
  if (ads && ads->activeAdFreeTicket && state && !state->IsTutorialFinished(NewTutorialName::SecondBossTutorial))
    SetTempAdFreeTickets(2);
}

void GameTutorialManager::AddRWTicketForAutoTapTutorial(std::function<void()> finish) {
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (ads && ads->activeAdFreeTicket) SetTempAdFreeTickets(1);
  // Runs whether or not a ticket was lent, so the caller's flow continues when ad-free tickets are
  // inactive.
  if (finish) finish();
}

void GameTutorialManager::CheckClearTempRewardForBeginningTutorial() {
  const GameState* state = State();
  if (!state) return;
  if (state->IsFinishBeginningTutorial() || state->Progress > 2) return;
  const GameAdsManager* ads = GameAdsManager::Instance();
  // Only one of the two auto speed-up tutorials belongs to the current configuration, so its
  // completion is the one that ends the loan.
  const NewTutorialName autoTap = ads && ads->EnableAutoTapIncremental ? NewTutorialName::AutoSpeedUpTutorial_2
                                                                       : NewTutorialName::AutoSpeedUpTutorial;
  // The loan survives only between the end of the second boss tutorial and the end of the auto
  // speed-up tutorial. Outside that span it is taken back.
  if (state->IsTutorialFinished(autoTap) || !state->IsTutorialFinished(NewTutorialName::SecondBossTutorial))
    SetTempAdFreeTickets(0);
}
