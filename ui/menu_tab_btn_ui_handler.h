#pragma once
// One button of the main screen's tab bar: its look, its lock rules with their hints, its dot
// and its press. The main screen routes the press (MainMenu::OpenTabMenu).
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"
#include "core/new_tutorial_system_database.h"
#include "ui/menu_tab_route.h"

class MenuTabBtnUiHandler : public engine::Component {
 public:
  static constexpr const char* kUnlockHintPrefix = "Unlock at lv.";
  static constexpr const char* kNoInternetHint = "No Internet Connection";
  static constexpr const char* kIAPUnavailableHint = "IAP Unavailable";
  static constexpr float kHintSeconds = 1;
  // A shortcut level that no shortcut list names.
  static constexpr int kNoShortcutLevel = 100;

  // ---- Set with the scene ----
  MenuTabRoute targetRoute = MenuTabRoute::Home;
  engine::Ref<engine::GameObject> selectedBg, iconNormal, iconGrayScale, iconSelected, nameOnSelected;
  engine::Ref<engine::GameObject> lockIcon;
  engine::Ref<engine::GameObject> notiDot, notiDot_Selected;
  engine::Ref<engine::GameObject> unlockHint;
  engine::Ref<engine::Text> unlockHintText;

  // Raised by a press that goes through: the button and its route.
  engine::Event<MenuTabBtnUiHandler*, MenuTabRoute> TabMenuButtonSelected;

  MenuTabRoute TargetRoute() const { return targetRoute; }
  bool IsButtonLocked() const { return isButtonLocked; }
  bool IsSelected() const { return isSelected; }
  bool IsNotiEnable() const { return isNotiEnable; }
  const std::string& CustomHintMessage() const { return customHintMessage; }

  void OnBtnSelected();
  // Unlocked only: Home and None become selected, the others toggle.
  void Select();
  void ForceSelect();
  void Deselect();
  // A locked button only forgets the dot; `quantity` is not shown.
  void SetNotification(bool isEnable, int quantity, bool toggleNotiOnClick);
  void ToggleOffNotiIfNeeded();
  void LockButtonOnNoInternet(bool isLock);
  void LockButtonOnNoIAPAvailable(bool isLock);

  void CheckUnlockCondition();
  bool IsButtonUnlocked() const;
  static bool CheckTutorialToUnlockButtonMenu(NewTutorialName name);
  static int CheckLevelUnlockTutorialButtonMenu(NewTutorialName name);
  static int CheckLevelUnlockButtonMinigame();
  void UnlockButton();
  void LockButton();

  void SetUnlockHintText();
  void ShowUnlockHint();
  void DisableUnlockHint();

  void OnTutorialFinishInit();
  void OnFinishedLevelUp();
  void OnTutorialStateChanged(int state);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateBtnView();
  void TellSponsorSelection();
  void PressThrough();
  engine::Routine C_ShowUnlockHint();

  bool isSelected = false;
  bool isButtonLocked = false;
  bool isNotiEnable = false;
  bool isToggleOffNotiOnClick = false;
  bool noCheckUnlockCondition = false;
  std::string customHintMessage;
  engine::RoutineId hintRoutine_;
  engine::ListenerId tutorialListener_ = 0;
  engine::ListenerId levelUpListener_ = 0;
};
