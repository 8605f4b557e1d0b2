#pragma once
// The top bar: the level bar with its percent label and the level-up button, money with the
// income per cycle, diamonds, the multiplier badge and the Power/Weight balance bar. Earned money
// becomes level experience here, while the level block shows or the shop tab is open. It also
// holds the strip of level nodes of the current map and the hidden console gesture.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/cached_text.h"
#include "ui/counting_text.h"
#include "core/currency.h"
#include "core/game_state_types.h"
#include "core/singleton.h"
#include "core/state_subscriptions.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "room/image_state.h"
#include "room/map_item.h"

class HeadMenu : public Singleton<HeadMenu>, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // ---- Set with the scene ----
  // Seconds a press must last to count for the hidden console gesture.
  float m_MinimumCheatPressDuration = 2;
  ExpCountType m_ExpType = ExpCountType::WITHOUT_OFFER;
  engine::Ref<engine::GameObject> m_userProgress;
  engine::Ref<engine::Slider> m_userProgressSlider;
  engine::Ref<engine::Text> _userProgressPercent;
  // Label background and bar icon: state 0 in progress, 1 full; the label's tint in progress.
  engine::Ref<ImageState> _userProgressPercentImg, _userProgressIconImg;
  engine::Color _userColorProgressIcon = engine::Color::White();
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
  // The level strip of the current map (room/head_menu_map.cpp).
  engine::Ref<engine::Image> _currentMap, _nextMap;
  engine::Ref<engine::GameObject> _content;  // parent of the strip's nodes
  std::string _mapItemDefault;               // template path of the plain node
  // Node templates by kind: "Punch", "Boss", "Battle", "Transformation".
  using MapDictionary = std::map<std::string, std::string>;
  MapDictionary _mapItem;
  std::vector<int> lsPositionMapItems;      // x of each slot; its length is the slot count
  std::vector<float> lsFillRangeMapItems;   // strip fill at each slot
  engine::Ref<engine::Image> imgBar;
  std::optional<engine::Sprite> imgBarDefaultBG, imgBarEndMapBG;
  engine::Ref<engine::Image> imgEmptyBar;
  float timerZoomMapItem = 0.5f;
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
  // The upgrade tutorial's hint: the balance bar stays on screen while it is on.
  void ActiveBalancerBarTutorial(bool isActive);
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
  void OnPointerDown(engine::PointerEventData&) override { OnPointerDown(); }
  void OnPointerUp(engine::PointerEventData&) override { OnPointerUp(); }
  int HoldCheatNumber() const { return _holdCheatNumber; }

  // ---- The level strip (room/head_menu_map.cpp) ----
  void UpdateMap(int progress, bool reinit, bool isPlayAnim);
  void InitMap();
  // The strip's nodes by level id, in slot order.
  const std::vector<std::pair<int, engine::Ref<MapItem>>>& MapItems() const { return _mapItems; }
  MapItem* CurrentMapItem() const { return currentMapItemChecking.Get(); }
  MapItem* NextMapItem() const { return nextMapItemChecking.Get(); }
  bool IsFinishUpdateProgressBar() const { return isFinishUpdateProgressBar; }

  int saveCount = 0;  // saves made by a filling bar (tests read it)

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void MoneyAdded(bool addExp, double value);
  // The bar and its label at `value`; `ready` shows the level-up button.
  void ShowProgress(float value, bool ready);
  CachedText<long long> percentText_;
  // The bar's last write: the value given and the slider as that left it. The same value given
  // again to the slider as it was left (value, range, rounding) changes nothing.
  struct BarWrite {
    const engine::Slider* slider = nullptr;
    float given = 0, value = 0, min = 0, max = 0;
    bool whole = false;
    bool operator==(const BarWrite&) const = default;
  };
  BarWrite barWrite_;
  KiloFormatted moneyText_;
  CountingText moneyCount_, coinCount_;
  CachedText<double> incomeText_;
  CachedText<IncomeMultiplier> multiplierText_;
  void UpdateBalanceBar();
  void UpdateMultiplierIcon();

  bool _autoUpdateProgressBar = true;
  double _endHoldInputTime = 0;
  int _holdCheatNumber = 0;
  int _holdNumberToDisplayCheatMenu = 3;
  void UpdateMapUIProcess();
  void ShowProgressImages(int state, engine::Color labelTint);
  MapItem* MakeMapItem(const std::string& templatePath, int slot);
  void ShowPassLevelEffect(MapItem* item);
  std::vector<std::pair<int, engine::Ref<MapItem>>> _mapItems;
  bool isFinishUpdateProgressBar = false;
  std::pair<int, int> fillRangeVector2{0, 1};
  engine::Ref<MapItem> currentMapItemChecking, nextMapItemChecking;
  bool triggerUpdateMapUIWhenReachMaxLevel = false;
  int passLevelRun_ = 0;
  bool isFlagSaveGame = true;
  bool isChangePercentAnchor = true;
  float _waitToHideBalanceBar = -1;
  bool _balanceBarTutorial = false;
  int _oldCoinValue = 0;
  bool coinShown_ = false;
  StateSubscriptions state_;
};
