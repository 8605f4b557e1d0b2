// The tutorial director's start-up decision, the older progress's mapping, the opening sequence
// and the per-step hooks.
#include "ads/game_ads_manager.h"
#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/save_manager.h"
#include "core/timer.h"
#include "core/tutorial_states.h"
#include "engine/log.h"
#include "fights/game_mini_manager.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_popup.h"
#include "progression/game_tutorial_manager.h"
#include "room/cutscene_manager.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "ui/top_and_footer_view.h"

namespace {

// Chooses the tutorial a player resumes at start-up, plays the opening, and supplies the side
// effects run around a step's display. CheckingToStart reads the saved state, carries older
// progress over where needed, then either restarts the boss sequence or starts the next tutorial.
// The boss sequence calls itself once per defeated boss and ends in the cutscene, whose end starts
// the Prologue. The show, before-show and hide hooks switch on CurrentTutorialName and then on the
// step's name, so that name must be current when they run. What a before-show hook turns on is
// often turned off again by the hide hook, so change such pairs together.
GameState* State() { return GameManager::CurrentState(); }

bool Is(const NewTutorialStep& step, std::string_view name) { return step.StepName == name; }

// A prefix test: rfind may match at position 0 alone, so "S10-4" passes while "S10" and "S1-0" do
// not.
bool IsEquipmentStep(const NewTutorialStep& step) { return step.StepName.rfind("S10-", 0) == 0; }

// Besides the direct calls, this is handed to SaveTutorialProgress as its callback, so it has to
// stay callable without arguments.
void SaveGame() {
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
}

// Gives the first popup found under the root, or null when the root or the popup is absent, so
// callers test the result.
EquipmentPopup* EquipmentScreen(engine::GameObject* root) {
  if (!root) return nullptr;
  const auto all = root->GetComponentsInChildren<EquipmentPopup>(true);
  return all.empty() ? nullptr : all.front();
}

void SetTutorialCanvasOrder(engine::GameObject* canvas, int order) {
  if (engine::Canvas* c = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr) c->sortingOrder = order;
}

}  // namespace

void GameTutorialManager::ReportStep(int step) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->FTUE_Events(step);
}

// ---- Start-up decision --------------------------------------------------------------------------

NewTutorialName GameTutorialManager::MapOldTutorial(std::int32_t old) const {
  const GameState* state = State();
  if (old >= 11 && old <= 15) {
    const EquipmentManager* rules = EquipmentManager::Instance();
    // The -1 stands for no item when the manager is absent; the lookups below then decide the
    // outcome through their null checks.
    const int freeItem = rules ? rules->First_unlock_item() : -1;
    const EquipmentItemProperty* owned = state ? state->GetEquipmentItem(freeItem) : nullptr;
    const auto row = EquipmentDatabase::GetEquipmentItem(freeItem);
    // The equipped item is stored by its thumbnail, so the comparison goes through the database
    // row and not the id. A non-null owned implies a non-null state, which is why it is tested
    // first.
    const bool equipped = owned && row && state->CurrentEquipItem == row->Thumbnail;
    // Numbers 11 to 15 alone don't settle the result; the free item does. Owned, equipped and at
    // level 2 it gives EquipmentTutorial; at level 1, or unequipped, it gives
    // EconomyHoldingTutorial.
    return owned && owned->CurrentLevel > 1 && equipped ? NewTutorialName::EquipmentTutorial
                                                        : NewTutorialName::EconomyHoldingTutorial;
  }
  if (old == 16) return NewTutorialName::EquipmentTutorial;
  if (old == 17) return NewTutorialName::MinigameTutorial;
  if (old >= 18 && old <= 24) return NewTutorialName::BattlePassTutorial;
  if (old == 25 || old == static_cast<std::int32_t>(TutorialStates::EndTutorial)) return NewTutorialName::SubmainTutorial;
  // Catches whatever the ranges above leave, including 10 and below and the 0 passed when there is
  // no game state.
  return NewTutorialName::LevelUpTutorial;
}

// Without a game state the mapping is still returned, but nothing is recorded.
NewTutorialName GameTutorialManager::CheckAndSyncWithNewTutorial() {
  GameState* state = State();
  const NewTutorialName mapped = MapOldTutorial(state ? static_cast<std::int32_t>(state->LastViewedTutorial()) : 0);
  if (!state) return mapped;
  // The loop includes the mapped value itself and relies on the enum's numeric order: inserting a
  // name in the middle changes which tutorials count as finished.
  for (int t = 0; t <= static_cast<int>(mapped); ++t) state->SaveTutorialProgress(static_cast<NewTutorialName>(t), SaveGame);
  return mapped;
}

// Mostly the numeric successor, with exceptions for the two auto speed-up variants. A player gets
// one variant, chosen by the ads setting, and both lead on to LevelUpProgressTutorial.
NewTutorialName GameTutorialManager::CheckNextNewTutorialStep(NewTutorialName last, bool autoTapIncremental) {
  switch (last) {
    case NewTutorialName::ManualSpeedUpTutorial:
      return autoTapIncremental ? NewTutorialName::AutoSpeedUpTutorial_2 : NewTutorialName::AutoSpeedUpTutorial;
    case NewTutorialName::AutoSpeedUpTutorial:
    case NewTutorialName::AutoSpeedUpTutorial_2: return NewTutorialName::LevelUpProgressTutorial;
    // The clamp keeps the cast from producing a value above AutoSpeedUpTutorial_2.
    default: return static_cast<NewTutorialName>(std::min(static_cast<int>(last) + 1, static_cast<int>(NewTutorialName::AutoSpeedUpTutorial_2)));
  }
}

void GameTutorialManager::CheckingToStart() {
  GameState* state = State();
  if (!state) return;
  const auto old = state->LastViewedTutorial();
  const GameAdsManager* ads = GameAdsManager::Instance();
  const bool incremental = ads && ads->EnableAutoTapIncremental;
  // The else branch is for players who viewed the old EndTutorial but still have new tutorials
  // open: their progress is recorded and no tutorial is started.
  if (!state->IsTutorialIDViewed(TutorialStates::EndTutorial) || state->IsAllNewTutorialFinish()) {
    TutorialFinishInit.Invoke();
    const bool bossOn = IsNewTutorialEnable(NewTutorialConfigType::BossTutorial);
    // With bosses switched off, an unfinished Prologue is enough for a new start; with them on,
    // the boss count must also be below the maximum.
    const bool newStart = !state->IsTutorialFinished(NewTutorialName::Prologue) &&
                          (!bossOn || state->PassedTutorialBossesCount < maxTutorialBossAmount);
    if (newStart && static_cast<int>(old) <= static_cast<int>(TutorialStates::S9)) {
      // An opening broken off midway starts over: with one boss passed, the lists are cleared, the
      // count returns to 0 and the first boss comes again.
      if (UserProperty* wallet = state->GetUserProperty()) wallet->ClearTutorialList();
      state->PassedTutorialBossesCount = 0;
      state->ClearAllNewTutorialList();
      StartTutorialBossSequence(0);
    } else {
      std::optional<NewTutorialName> last;
      // Older progress is carried over while the new list is still empty; once something is
      // recorded there, the new list decides.
      if (static_cast<int>(old) > static_cast<int>(TutorialStates::S9) && state->FinishedNewTutorial.empty())
        last = CheckAndSyncWithNewTutorial();
      else
        last = state->LatestStepNewTutorial();
      // Nothing recorded (the opening's bosses passed without their names): the Prologue is next.
      const NewTutorialName next = last ? CheckNextNewTutorialStep(*last, incremental) : NewTutorialName::Prologue;
      if (!last) engine::Log::Info("[Tutorial] No finished tutorial recorded; resuming at the Prologue");
      // A recorded Prologue or later implies the opening is over, so the boss count is raised to
      // match, even if those bosses were never fought.
      if (last && static_cast<int>(*last) >= static_cast<int>(NewTutorialName::Prologue))
        state->PassedTutorialBossesCount = maxTutorialBossAmount;
      if (GameRoomManager* room = GameRoomManager::Instance()) room->CheckShowPunchTutorial();
      // Asked again because the sync above may just have recorded further tutorials as finished.
      if (!state->IsAllNewTutorialFinish()) {
        // Before LevelUpTutorial the progress tutorial is cleared and replayed, so its timed step
        // leads in again. If the progress tutorial is itself next, nothing is started here.
        if (next == NewTutorialName::LevelUpTutorial) {
          state->ClearNewTutorial(NewTutorialName::LevelUpProgressTutorial);
          StartNewTutorial(NewTutorialName::LevelUpProgressTutorial);
        } else if (next != NewTutorialName::LevelUpProgressTutorial) {
          StartNewTutorial(next);
        }
        if (skipTutorialBtn) skipTutorialBtn->SetActive(IsPlayingTutorial(NewTutorialName::Prologue));
      }
    }
  } else {
    CheckAndSyncWithNewTutorial();
  }
  // Comes last so that the controls are refreshed from the progress recorded above.
  UpdateUIDisplay();
}

// ---- Opening sequence ---------------------------------------------------------------------------

void GameTutorialManager::StartTutorialBossSequence(int currentBossIndex) {
  const bool bossOn = IsNewTutorialEnable(NewTutorialConfigType::BossTutorial);
  if (currentBossIndex < maxTutorialBossAmount && bossOn) {
    // Indexed by boss, so raising maxTutorialBossAmount above 3 needs more entries here.
    static constexpr int kSteps[] = {3, 7, 19};
    GameRoomManager* room = GameRoomManager::Instance();
    if (currentBossIndex == 2 && room) room->ActiveBattleAreaForTutorialBoss(true);
    ReportStep(kSteps[currentBossIndex]);
    if (!room) return;
    engine::Ref<GameTutorialManager> self(this);
    room->ShowTutorialBeginningBoss(currentBossIndex, [self, currentBossIndex] {
      if (!self) return;
      // The count is stored and saved before the next boss appears, so quitting in between keeps
      // the boss just beaten.
      if (GameState* state = State()) state->PassedTutorialBossesCount = currentBossIndex + 1;
      SaveGame();
      self->StartTutorialBossSequence(currentBossIndex + 1);
    });
    return;
  }
  if (bossOn) {
    LoadOpeningCutscene();
    return;
  }
  engine::Ref<GameTutorialManager> self(this);
  Timer::DelayedCall(1, [self] {
    if (self) self->LoadOpeningCutscene();
  }, this);
}

void GameTutorialManager::LoadOpeningCutscene() {
  GameManager* gm = GameManager::Instance();
  engine::Ref<GameTutorialManager> self(this);
  // The single exit of the opening, shared by the cutscene's end and by the paths where a manager
  // is absent, so the Prologue starts either way. It undoes the boss fight's setup first.
  auto ended = [self] {
    if (!self) return;
    if (GameMiniManager* host = GameMiniManager::Instance()) host->ResetMinigameBoss(false);
    if (GameRoomManager* room = GameRoomManager::Instance()) room->ActiveBattleAreaForTutorialBoss(false);
    self->StartNewTutorial(NewTutorialName::Prologue);
    if (self->skipTutorialBtn) self->skipTutorialBtn->SetActive(self->IsPlayingTutorial(NewTutorialName::Prologue));
  };
  CutsceneManager* cutscenes = CutsceneManager::Instance();
  if (!gm || !cutscenes) {
    ended();
    return;
  }
  // The canvas is started from this callback, not right after the call, and the cutscene manager
  // is fetched afresh because time may have passed.
  gm->SetActiveCutSceneGame(true, [ended] {
    if (CutsceneManager* c = CutsceneManager::Instance())
      c->ActiveCutsceneCanvas2D(CutsceneType::beginningCutscene, 0, 0, 0, 0, ended);
    else
      ended();
  });
}

// ---- Per-step hooks -----------------------------------------------------------------------------

void GameTutorialManager::OnProcessShowTutorial(const NewTutorialStep& step) {
  // Zero means nothing to report. Cases without a step name report on each step of that tutorial,
  // so adding a step there repeats the number.
  int analytics = 0;
  switch (CurrentTutorialName) {
    case NewTutorialName::FirstBossTutorial: analytics = Is(step, "S0-2") ? 4 : 0; break;
    case NewTutorialName::SecondBossTutorial: analytics = Is(step, "S0-4") ? 10 : Is(step, "S0-5") ? 12 : 0; break;
    case NewTutorialName::Prologue: analytics = Is(step, "S2-1") ? 24 : 0; break;
    case NewTutorialName::UpgradeTapTutorial:
      analytics = Is(step, "S3-1") ? 29 : Is(step, "S3-2") ? 31 : Is(step, "S3-3") ? 33 : 0;
      break;
    case NewTutorialName::ManualSpeedUpTutorial: analytics = 34; break;
    case NewTutorialName::AutoSpeedUpTutorial:
    case NewTutorialName::AutoSpeedUpTutorial_2: analytics = 36; break;
    case NewTutorialName::LevelUpTutorial: analytics = 39; break;
    case NewTutorialName::InstanceMoneyTutorial: analytics = 43; break;
    case NewTutorialName::EconomyHoldingTutorial: analytics = 45; break;
    default: break;
  }
  if (analytics) ReportStep(analytics);
}

// Called by the pointer routine once the target is found, before the overlay appears and the
// target is lifted. The result tells that routine whether to close the open popup when it brings
// up the overlay.
bool GameTutorialManager::OnProcessBeforeShowTutorial(const NewTutorialStep& step) {
  MenuManager* hub = MenuManager::Instance();
  // The equipment steps and S13-1-1 work inside a popup, so closing it would take their target
  // away.
  bool closeTabPopup = !IsEquipmentStep(step) && !Is(step, "S13-1-1");
  switch (CurrentTutorialName) {
    case NewTutorialName::FirstBossTutorial:
      // The pointer routine has locked input by now and would unlock it after its closing delay;
      // this step gives it back early.
      if (Is(step, "S0-2")) SetInput(true);
      break;
    case NewTutorialName::UpgradeTapTutorial:
      if (Is(step, "S3-1")) weightUpgradeCounter = 0;
      if (Is(step, "S3-2")) {
        powerUpgradeCounter = 0;
        if (GameRoomManager* room = GameRoomManager::Instance()) room->ResetUpgradeableIconAnim();
      }
      if (Is(step, "S3-3"))
        if (HeadMenu* head = HeadMenu::Instance()) head->ActiveBalancerBarTutorial(true);
      break;
    case NewTutorialName::ManualSpeedUpTutorial:
      if (Is(step, "S4")) StartWaitToFinishManualSpeedUpTapTutorial(8, true);
      break;
    case NewTutorialName::AutoSpeedUpTutorial:
    case NewTutorialName::AutoSpeedUpTutorial_2:
      if (Is(step, "S5")) {
        OpenFooterAndNoAds();
        AddRWTicketForAutoTapTutorial([] {
          if (MainMenu* screen = MainMenu::Instance()) screen->ManualActiveAutoTap();
        });
      }
      break;
    case NewTutorialName::LevelUpProgressTutorial:
      if (Is(step, "S6")) {
        // Stops a wait left from an earlier showing, so two can't both advance the tutorial. The
        // generation passed along ties the new wait to this showing.
        if (levelUpWait_.Valid()) StopRoutine(levelUpWait_);
        levelUpWait_ = StartRoutine(C_LevelUpProgressWait(stepGeneration_));
      }
      break;
    case NewTutorialName::InstanceMoneyTutorial:
      if (MainMenu* screen = MainMenu::Instance()) screen->ActiveFreeSponsorMoney(true);
      break;
    case NewTutorialName::EquipmentTutorial:
      if (Is(step, "S10-2") && hub) hub->CheckBuyItemTutorial(true);
      // LiftTarget switches off a horizontal layout group alone, so the popup's grid has to be
      // switched off here while its cell is lifted.
      if (Is(step, "S10-3") && hub) hub->EnableEquipmentPopupGridLayout(false);
      if (Is(step, "S10-4")) {
        SetTutorialCanvasOrder(tutorialParentCanvas.Get(), 1000);
        if (hub) hub->CheckUpgradeItemTutorial(true);
        if (EquipmentPopup* popup = EquipmentScreen(rootMenuCanvas.Get())) popup->IsCanDeselectEquipmentItem = true;
      }
      if (Is(step, "S10-5") || Is(step, "S10-6")) SetTutorialCanvasOrder(tutorialParentCanvas.Get(), 1000);
      break;
    case NewTutorialName::SubmainTutorial:
      if (Is(step, "S13-1-1") && hub) hub->SetMinigamePopupScrollToEnd();
      break;
    default: break;
  }
  return closeTabPopup;
}

engine::Routine GameTutorialManager::C_LevelUpProgressWait(std::uint64_t step) {
  co_await engine::WaitSeconds{4};
  // Cleared before the step advances, so that a later S6 doesn't try to stop a routine that is
  // already finishing.
  levelUpWait_ = {};
  // HideNewTutorialStep doesn't stop this routine; it raises the generation, and this check then
  // ends the wait without advancing a different step.
  if (!StepStillShown(step) || !IsPlayingTutorial(NewTutorialName::LevelUpProgressTutorial)) co_return;
  FinishNewTutorialStep();
  IncreaseNewTutorialStep();
}

void GameTutorialManager::OnProcessHideTutorial(const NewTutorialStep& step) {
  MenuManager* hub = MenuManager::Instance();
  GameAdsManager* ads = GameAdsManager::Instance();
  switch (CurrentTutorialName) {
    case NewTutorialName::SecondBossTutorial:
      if (Is(step, "S0-4")) ReportStep(11);
      if (Is(step, "S0-5")) ReportStep(13);
      break;
    case NewTutorialName::Prologue:
      if (Is(step, "S2-1")) ReportStep(25);
      if (Is(step, "S2-2")) ReportStep(26);
      if (Is(step, "S2-3")) ReportStep(27);
      if (Is(step, "S2-4")) ReportStep(28);
      break;
    case NewTutorialName::UpgradeTapTutorial:
      if (Is(step, "S3-3"))
        if (HeadMenu* head = HeadMenu::Instance()) head->ActiveBalancerBarTutorial(false);
      break;
    case NewTutorialName::ManualSpeedUpTutorial: ReportStep(35); break;
    case NewTutorialName::AutoSpeedUpTutorial:
    case NewTutorialName::AutoSpeedUpTutorial_2:
      // Saves under the current name, so the variant actually played is the one recorded.
      if (GameState* state = State()) state->SaveTutorialProgress(CurrentTutorialName, SaveGame);
      ReportStep(37);
      break;
    case NewTutorialName::LevelUpTutorial: ReportStep(40); break;
    case NewTutorialName::InstanceMoneyTutorial: ReportStep(44); break;
    case NewTutorialName::EconomyHoldingTutorial: ReportStep(46); break;
    case NewTutorialName::EquipmentTutorial:
      if (Is(step, "S10-1")) ReportStep(49);
      if (Is(step, "S10-2")) {
        ReportStep(50);
        if (hub) hub->CheckBuyItemTutorial(false);
      }
      if (Is(step, "S10-3")) {
        ReportStep(51);
        if (hub) hub->EnableEquipmentPopupGridLayout(true);
        if (EquipmentPopup* popup = EquipmentScreen(rootMenuCanvas.Get())) popup->IsCanDeselectEquipmentItem = false;
      }
      if (Is(step, "S10-4")) {
        ReportStep(52);
        // Pairs with the 1000 set when S10-4 is shown. S10-5 raises the order again and leaves it
        // raised; S10-6 restores it.
        SetTutorialCanvasOrder(tutorialParentCanvas.Get(), kTutorialParentCanvasDefaultOrder);
        if (hub) hub->CheckUpgradeItemTutorial(false);
      }
      if (Is(step, "S10-5")) {
        ReportStep(53);
        if (EquipmentManager* rules = EquipmentManager::Instance()) rules->CheckEquipmentNotification();
        // Recorded at S10-5 already, so a player who quits before S10-6 still has the equipment
        // tutorial finished.
        if (GameState* state = State()) state->SaveTutorialProgress(NewTutorialName::EquipmentTutorial, SaveGame);
      }
      if (Is(step, "S10-6")) {
        ReportStep(54);
        SetTutorialCanvasOrder(tutorialParentCanvas.Get(), kTutorialParentCanvasDefaultOrder);
        if (ads) ads->CheckShowBannerAds();
      }
      break;
    case NewTutorialName::MinigameTutorial:
      if (hub) hub->ContinueEnableMinigame();
      break;
    case NewTutorialName::BattlePassTutorial:
      if (Is(step, "S12")) {
        MainMenu* screen = MainMenu::Instance();
        // The tab is null without a main menu, and the selection is skipped while the director
        // isn't ready.
        if (MenuTabBtnUiHandler* tab = screen ? screen->GetTabMenuBtn(MenuTabRoute::Tournament) : nullptr; tab && IsReady())
          tab->ForceSelect();
      }
      break;
    case NewTutorialName::SubmainTutorial:
      if (Is(step, "S13-7") && ads) ads->CheckShowBannerAds();
      break;
    default: break;
  }
}

void GameTutorialManager::OpenFooterAndNoAds() {
  MenuManager* hub = MenuManager::Instance();
  if (TopAndFooterView* footer = hub ? hub->TopAndFooterView() : nullptr) footer->ToggleFooterVerticalLayout(true);
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  if (hub) hub->CheckingNoAdButtonsStatus(true);
}
