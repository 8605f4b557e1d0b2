// The main screen's daily cells: the calendar icon with its dot, the daily-mission cell that
// folds itself away, the anchors that rewards fly to, and the developer overlays.
#include <fmt/format.h>

#include <cmath>

#include "core/culture_info.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "fights/game_mini_manager.h"
#include "progression/daily_event_manager.h"
#include "progression/daily_mission_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

// An unset reference gives null instead of a dereference, so whoever flies a reward to one of the
// targets below must be ready for a null rect.
engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& go) {
  return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// ---- The calendar icon -------------------------------------------------------------------------

void MainMenu::CheckShowDailyReward(bool isActive) {
  // The callback works on its own copies of the reference and of isActive, so it applies the value
  // passed in this call, whatever has changed in the 0.1 s since. The icon is tested again inside
  // because it may be gone by then.
  engine::Ref<engine::GameObject> icon = _dailyRewardContainer;
  Timer::DelayedCall(0.1f, [icon, isActive] {
    if (icon) icon->SetActive(isActive);
  }, this);
}

void MainMenu::CheckShowNotiDailyReward() {
  const DailyEventManager* calendar = DailyEventManager::Instance();
  // With no calendar manager the dot goes off, so an earlier "on" doesn't linger.
  if (_dailyRewardNotiDot) _dailyRewardNotiDot->SetActive(calendar && calendar->CheckHasRewardNotReceive());
}

void MainMenu::OnDailyRewardClicked() {
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayDailyRewardPopup(nullptr);
}

// ---- The mission cell --------------------------------------------------------------------------

void MainMenu::ActiveDailyMission(bool isActive, bool isInit, const std::string& fullTitle,
                                  const std::string& fullContent, const std::string& minimizedTitle,
                                  const std::string& minimizedContent, const std::string& reward, bool autoHide) {
  // Hiding needs none of the texts, so the call returns right after switching the cell off. While
  // showing, the titles, the reward and the completed look are written on isInit alone, but both
  // contents are rewritten on every showing call, which lets a caller refresh the progress without
  // setting the cell up again.
  if (dailyMissionRect) dailyMissionRect->gameObject().SetActive(isActive);
  if (!isActive) return;
  if (isInit) {
    if (dailyMissionTitle) dailyMissionTitle->SetText(fullTitle);
    if (dailyMissionRewardDiamond) dailyMissionRewardDiamond->SetText(reward);
    if (dailyMissionMinimizedTitle) dailyMissionMinimizedTitle->SetText(minimizedTitle);
    UpdateDailyMissionCompletedState();
  }
  if (dailyMissionContent) dailyMissionContent->SetText(fullContent);
  if (dailyMissionMinimizedContent) dailyMissionMinimizedContent->SetText(minimizedContent);
  // Enabled before the optional fold, which is asked with false and so leaves the button
  // clickable. This also rescues a button that an earlier fold disabled: the new animation drops
  // that fold's callback, which would have enabled it.
  if (dailyMissionBtn) dailyMissionBtn->SetInteractable(true);
  if (autoHide) MinimizedDailyMissionCell(false);
}

// Sets the cell's resting look and is run again after each fold or unfold clip, because those
// clips play on the same animation component as the completed idle clip. A missing manager counts
// as a mission not yet completed.
void MainMenu::UpdateDailyMissionCompletedState() {
  const DailyMissionManager* missions = DailyMissionManager::Instance();
  if (missions && missions->IsCompleteCurrentMission) {
    if (dailyMissionImg) dailyMissionImg->color = dailyMissionCompletedColor;
    if (dailyMissionAnim) dailyMissionAnim->Play(DAILY_MISSION_COMPLETED_IDLE_CLIP);
    return;
  }
  if (dailyMissionImg) dailyMissionImg->color = dailyMissionNormalColor;
  if (dailyMissionAnim) dailyMissionAnim->Stop();
  // Once the animation is stopped, nothing else here restores the size, so the scale is written
  // back by hand.
  if (dailyMissionRect)
    dailyMissionRect->transform().SetLocalScale({dailyMissionNormalSize.x, dailyMissionNormalSize.y, 0});
}

// With isResetButtonStatus the button is blocked for the length of the clip and released in the
// callback. That matters because IsMinimizedState changes when the clip has ended: a click in
// between would still find the cell marked as open.
void MainMenu::MinimizedDailyMissionCell(bool isResetButtonStatus) {
  if (isResetButtonStatus && dailyMissionBtn) dailyMissionBtn->SetInteractable(false);
  if (cellArrow) cellArrow->transform().SetLocalScale(cellArrowLeftDir);
  engine::Ref<MainMenu> self(this);
  PlayDailyMissionCellAnim(DAILY_MISSION_MINIMIZED_CLIP, [self, isResetButtonStatus] {
    MainMenu* screen = self.Get();
    // The screen may have gone while the clip ran, in which case there is nothing left to update.
    if (!screen) return;
    if (DailyMissionManager* missions = DailyMissionManager::Instance()) missions->IsMinimizedState = true;
    screen->UpdateDailyMissionCompletedState();
    if (isResetButtonStatus && screen->dailyMissionBtn) screen->dailyMissionBtn->SetInteractable(true);
  });
}

void MainMenu::PlayDailyMissionCellAnim(const std::string& clipName, std::function<void()> finish) {
  // Stays 0 when the animation or the clip is missing. The finish callback still runs after a zero
  // wait, so the state flips and a blocked button is released even without an animation.
  float length = 0;
  if (engine::Animation* anim = dailyMissionAnim.Get()) {
    if (engine::AnimationClipPtr clip = anim->GetClip(clipName)) {
      anim->SetClip(clip);
      anim->Play(clipName);
      length = clip->length;
    }
  }
  // One callback is pending at a time. Stopping the old routine discards its finish without
  // running it, so the new finish has to leave the cell and its button in a complete state by
  // itself.
  if (c_AnimCallback.Valid()) StopRoutine(c_AnimCallback);
  c_AnimCallback = StartRoutine(C_DailyMissionAnimCallback(length, std::move(finish)));
}

// The callback is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by the time it is called.
engine::Routine MainMenu::C_DailyMissionAnimCallback(float seconds, std::function<void()> finish) {
  co_await engine::WaitSeconds{seconds};
  if (finish) finish();
}

void MainMenu::ScheduleDailyMissionFold() {
  // Restarting instead of adding a routine gives the open cell its full time again, counted from
  // the latest call.
  if (c_AutoMinimizedDailyMissionCell.Valid()) StopRoutine(c_AutoMinimizedDailyMissionCell);
  c_AutoMinimizedDailyMissionCell = StartRoutine(C_AutoMinimizedDailyMissionCell());
}

engine::Routine MainMenu::C_AutoMinimizedDailyMissionCell() {
  co_await engine::WaitSeconds{timeToShowFullDailyMission};
  MinimizedDailyMissionCell(true);
}

void MainMenu::DailyMissionClicked() {
  // The pending fold is cancelled first, or it could start in the middle of the animation this
  // click begins. The branches that leave the cell open schedule a new one.
  if (c_AutoMinimizedDailyMissionCell.Valid()) StopRoutine(c_AutoMinimizedDailyMissionCell);
  DailyMissionManager* missions = DailyMissionManager::Instance();
  if (!missions) return;
  // A folded cell unfolds, an open cell with an unfinished mission folds, and an open cell with a
  // finished mission hands the completion to the manager and folds later.
  if (missions->IsMinimizedState) {
    if (dailyMissionBtn) dailyMissionBtn->SetInteractable(false);
    if (cellArrow) cellArrow->transform().SetLocalScale(cellArrowRightDir);
    engine::Ref<MainMenu> self(this);
    PlayDailyMissionCellAnim(DAILY_MISSION_MAXIMIZED_CLIP, [self] {
      MainMenu* screen = self.Get();
      if (!screen) return;
      if (DailyMissionManager* m = DailyMissionManager::Instance()) m->IsMinimizedState = false;
      screen->UpdateDailyMissionCompletedState();
      // Scheduled from the callback, so the time to read the full cell starts after the unfold
      // clip and isn't shortened by it.
      screen->ScheduleDailyMissionFold();
      if (screen->dailyMissionBtn) screen->dailyMissionBtn->SetInteractable(true);
    });
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
      analytics->EventIconClick("daily_mission", MenuTabRoute::Home);
  } else if (!missions->IsCompleteCurrentMission) {
    MinimizedDailyMissionCell(true);
  } else {
    missions->SetMissionCompleted();
    ScheduleDailyMissionFold();
  }
}

void MainMenu::StartDailyMissionIconShow() {
  if (_dailyMissionIconEvenShow.Valid()) StopRoutine(_dailyMissionIconEvenShow);
  _dailyMissionIconEvenShow = StartRoutine(C_DailyMissionIconEvenShow());
}

engine::Routine MainMenu::C_DailyMissionIconEvenShow() {
  // The show event waits until analytics exists, no level-up is in progress and no scene is
  // loading. A missing room manager doesn't hold it back.
  co_await engine::WaitUntil{[] {
    const GameRoomManager* room = GameRoomManager::Instance();
    return GameAnalyticsManager::Instance() && !(room && room->IsLevelUpInProgress()) &&
           !GameMiniManager::SceneLoadingNow();
  }};
  co_await engine::WaitSeconds{0.4};
  // Asked for again because the manager seen by the wait may be gone 0.4 s later.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->EventIconShow("daily_mission");
}

// ---- Fly targets -------------------------------------------------------------------------------

engine::RectTransform* MainMenu::SubMainExpTransform() const { return RectOf(subMainExpAvatar); }
engine::RectTransform* MainMenu::ShopTransform() const { return RectOf(shopAvatar); }
engine::RectTransform* MainMenu::EquipmentTransform() const { return RectOf(equipmentAvatar); }
engine::RectTransform* MainMenu::DailyMissionRewardTransform() const {
  return dailyMissionRewardDiamond ? dailyMissionRewardDiamond->GetComponent<engine::RectTransform>() : nullptr;
}

// ---- Developer overlays ------------------------------------------------------------------------

void MainMenu::ActiveDebugMCStatsPanel() {
  if (!debugMCPointsPanel) return;
  debugMCPointsPanel->SetActive(!debugMCPointsPanel->activeSelf());
  // Read back from the panel after the toggle, so the flag that LateUpdate tests follows what the
  // panel reports.
  isActiveDebugMCStats = debugMCPointsPanel->activeSelf();
}

void MainMenu::ActiveDebugScreenGrid() {
  if (screenGridDebug) screenGridDebug->SetActive(!screenGridDebug->activeSelf());
}

std::string MainMenu::DebugMCStatsText() const {
  const GameState* state = GameManager::CurrentState();
  if (!state) return "";
  const auto [incomeAddOn, speedAddOn] = state->GetTotalEquipmentAddOn();
  // Without a room manager the tap delta is printed as 0 and the other figures are unaffected.
  const GameRoomManager* room = GameRoomManager::Instance();
  return "Base Income: " + Currency::KiloFormat(state->BaseIncome()) + "\n" + "Equipment Add-on Income: " +
         CultureInfo::FormatN1(incomeAddOn) + "%\n" + "Total Income: " + Currency::KiloFormat(state->TotalMoneyPerSecond()) + "\n" +
         fmt::format("Base Speed Earn Money: {}\n", state->BaseSpeedFactor()) +
         fmt::format("Auto Tap Delta: {}\n", room ? room->TapIncomeDelta() : 0.0f) + "Equipment Add-on Earn Speed: " +
         CultureInfo::FormatN1(speedAddOn) + "%\n" + fmt::format("Total Speed Earn Money: {}", state->TotalSpeedFactor());
}

void MainMenu::LateUpdate() {
  // The text is built anew on each call while the panel is open; the flag spares that work when it
  // is closed.
  if (isActiveDebugMCStats && debugMCPointsText) debugMCPointsText->SetText(DebugMCStatsText());
}
