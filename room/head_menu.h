#pragma once
// The top bar: the level bar with its percent label and the level-up button, money with the
// income per cycle, diamonds, the multiplier badge and the Power/Weight balance bar. Earned money
// becomes level experience here, while the level block shows or the shop tab is open.
#include <memory>
#include <string>

#include "core/game_state.h"
#include "core/singleton.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class HeadMenu : public Singleton<HeadMenu> {
 public:
  // ---- Set with the scene ----
  // Seconds a press must last to count for the hidden console gesture.
  float m_MinimumCheatPressDuration = 2;
  ExpCountType m_ExpType = ExpCountType::WITHOUT_OFFER;
  engine::Ref<engine::GameObject> m_userProgress;
  engine::Ref<engine::Slider> m_userProgressSlider;
  engine::Ref<engine::Text> _userProgressPercent;
  engine::Ref<engine::Button> _btnLevelUp;
  engine::Ref<engine::Text> _moneyValue;
  engine::Ref<engine::Text> _moneySecondValue;
  engine::Ref<engine::GameObject> _multiplierIconContainer;
  engine::Ref<engine::Text> _multiplierIconTxt;
  engine::Ref<engine::Text> _coinValue;
  engine::Ref<engine::Text> _charMainLevel;
  engine::Ref<engine::GameObject> m_balanceBar;
  engine::Ref<engine::GameObject> m_powerAlert;
  engine::Ref<engine::GameObject> m_weightAlert;
  engine::Ref<engine::GameObject> m_pivot;
  float m_duration = 2;
  engine::Ref<engine::Text> debugTargetTxt;

  void LoadingStartGame();
  void UpdateProgress(float value);
  bool AutoUpdateProgressBar() const { return _autoUpdateProgressBar; }
  void SetAutoUpdateProgressBar(bool on) { _autoUpdateProgressBar = on; }
  // The level bar is full and the table has a next level.
  bool IsReadyToLevelUp() const;
  float GetProgress() const { return m_userProgressSlider ? m_userProgressSlider->value() : 0; }
  void UpdateMoneyTxtUI(bool tween);
  void UpdateMoneyValue(double oldValue, double newValue, bool tween, float tweenDuration);
  void UpdateCoinValue(int endValue, bool tween, bool isDoubleCheck, float tweenDuration, bool isCheckingUpdateEquipment);
  // Rewrites the diamond count from the state.
  void RefreshCoinText();
  void UpdateCharProfileLevel();
  void DisplayBalanceBar(bool value, float rotationZ, float alert);
  bool IsAlertShown() const;
  // The level-up button; nothing unless ready.
  void LevelUp();
  void ActiveDebugTargetUI(bool on);
  void SetDebugTargetText(double earned, double target);
  // The hidden console gesture (room/head_menu_console.cpp): three presses in a row, each
  // released after more than m_MinimumCheatPressDuration seconds, open the console when cheats
  // are on.
  void OnPointerDown();
  void OnPointerUp();
  int HoldCheatNumber() const { return _holdCheatNumber; }

  int saveCount = 0;  // saves made by a filling bar (tests read it)

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void MoneyAdded(bool addExp, double value);
  void UpdateBalanceBar();
  void UpdateMultiplierIcon();

  bool _autoUpdateProgressBar = true;
  double _endHoldInputTime = 0;
  int _holdCheatNumber = 0;
  int _holdNumberToDisplayCheatMenu = 3;
  bool isFlagSaveGame = true;
  bool isChangePercentAnchor = true;
  float _waitToHideBalanceBar = -1;
  int _oldCoinValue = 0;
  bool coinShown_ = false;
  engine::ListenerId moneyListener_ = 0;
  // The state listened to and its token: the removal at teardown reaches it only while it lives.
  GameState* listenedState_ = nullptr;
  std::shared_ptr<engine::LifeToken> listenedStateToken_;
};
