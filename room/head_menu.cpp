/*
 * Keeps the top bar in step with the game state and starts a level-up from its button.
 * LoadingStartGame fills the bar and subscribes to earned money, which MoneyAdded turns into
 * experience. From then on Update polls: it passes the room's progress to ShowProgress, and
 * UpdateMapUIProcess then reads the slider that was just written, so the level strip follows the
 * bar in the same frame. LevelUp hands control to the room, whose callback puts the percent label
 * back to its starting look. Remembered values hold back writes that would change nothing.
 */
#include "room/head_menu.h"

#include <algorithm>
#include <cmath>

#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/save_manager.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_popup.h"
#include "progression/game_tutorial_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {
// The fill starts a little past the current node so the node reads as reached.
constexpr float kFillStartOffset = 0.044f;

// Out of the frame's path: the badge's text is asked only while it shows.
[[gnu::noinline]] void ShowMultiplier(CachedText<GameState::Multiplier>& text, engine::Text* label,
                                      const GameState::Multiplier& multiplier) {
  text.Show(label, multiplier, &GameState::MultiplierText);
}
}  // namespace

// Here beside ShowProgress, which calls it every frame while the bar is full.
inline void HeadMenu::ShowProgressImages(int state, engine::Color labelTint) {
  if (ImageState* icon = _userProgressIconImg.Get()) icon->SetState(state);
  if (ImageState* label = _userProgressPercentImg.Get()) {
    label->SetState(state);
    label->SetColor(labelTint);
  }
}

void HeadMenu::LoadingStartGame() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  UpdateCharProfileLevel();
  if (imgBar && imgBarDefaultBG) imgBar->sprite = imgBarDefaultBG;
  UpdateMap(state->Progress, true, false);
  // The double check is off here, so the count is written even when it equals the one last shown.
  UpdateCoinValue(state->GetCoin(), false, false, 0.5f, true);
  state->ExpCount(m_ExpType);
  // Subscribes only when no state is attached yet. A second listener after a repeated call would
  // count the same money twice as experience.
  if (!state_.State())
    state_.Listen(*state, &GameState::MoneyAdded, [this](bool addExp, double value) { MoneyAdded(addExp, value); });
  UpdateMoneyTxtUI(false);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
    analytics->EventIAPButtonShow("main_screen", "money_shop");
    analytics->EventIAPButtonShow("main_screen", "coin_shop");
  }
}

void HeadMenu::OnDestroy() {
  // The listener holds a bare pointer to this object, so the subscription goes before the base
  // class tears down.
  state_.Reset();
  Singleton<HeadMenu>::OnDestroy();
}

void HeadMenu::MoneyAdded(bool addExp, double value) {
  // Written as a negated test so that NaN is turned away together with zero and negative amounts.
  if (!(value > 0) || !addExp) return;
  const MainMenu* screen = MainMenu::Instance();
  const bool shop = screen && screen->currentOpenRoute == MenuTabRoute::Shop;
  if ((m_userProgress && m_userProgress->activeInHierarchy()) || shop)
    if (GameState* state = GameManager::CurrentState()) state->AddExp(value);
}

void HeadMenu::OnEnable() { UpdateMoneyTxtUI(false); }

// The strip's fill toward the next node, here so the frame's update takes it in.
inline void HeadMenu::UpdateMapUIProcess() {
  const GameState* state = GameManager::CurrentState();
  if (!state || !imgEmptyBar) return;
  // Strip fill for a slot. The upper clamp matters because UpdateMap may leave the range one or
  // two past the last node: with five entries, slot 6 reads entry 4. An empty list gives 0.
  const auto fill = [&](int slot) {
    return lsFillRangeMapItems.empty()
               ? 0.0f
               : lsFillRangeMapItems[std::clamp<std::size_t>(slot, 0, lsFillRangeMapItems.size() - 1)];
  };
  if (state->Progress >= 100) {
    // The flag lets the final fill be written once; later frames at this level return without
    // touching the image.
    if (!triggerUpdateMapUIWhenReachMaxLevel) {
      triggerUpdateMapUIWhenReachMaxLevel = true;
      imgEmptyBar->SetFillAmount(fill(4));
    }
    return;
  }
  MapItem* next = nextMapItemChecking.Get();
  // A node already marked ready stops the fill until UpdateMap clears its mark and picks the next
  // pair of nodes.
  if (!next || next->IsReady) return;
  const float a = fill(fillRangeVector2.first) + kFillStartOffset;
  const float b = fill(fillRangeVector2.second);
  const float p = GetProgress();
  // Linear between the two slots, with the offset added only to the start so a full bar still ends
  // on the next node. With slot fills 0.2 and 0.4 and the bar at half: a is 0.244, b is 0.4, and
  // the fill is 0.244 + 0.5 * 0.156 = 0.322.
  imgEmptyBar->SetFillAmount(a + p * (b - a));
  if (p >= 1) {
    next->IsReady = true;
    next->ActiveReadyEffect(true);
  }
}

void HeadMenu::Update() {
  const GameManager* gm = GameManager::Instance();
  GameState* state = GameManager::CurrentState();
  if (!gm || !state || !gm->LoadingStartGameFinished || !state->IsTutorialFinished(NewTutorialName::Prologue)) return;
  if (_autoUpdateProgressBar)
    if (GameRoomManager* room = GameRoomManager::Instance()) {
      // One level-row lookup a frame: the bar's value is the room's progress.
      const float progress = room->GetProgressValue();
      ShowProgress(progress, progress >= 1 && room->HasNextLevel());
    }
  // The bar is not updated while a level-up runs; its button must not offer a second one.
  if (GameRoomManager* room = GameRoomManager::Instance(); room && room->IsLevelUpInProgress() && _btnLevelUp)
    _btnLevelUp->gameObject().SetActive(false);
  const MenuManager* hub = MenuManager::Instance();
  if (!(hub && hub->IsPreventUpdateTopUI)) {
    // The double check, made here: an unchanged count costs no call.
    if (const int coin = state->GetCoin(); !(coinShown_ && coin == _oldCoinValue)) UpdateCoinValue(coin, false, true, 0.5f, true);
    const MainMenu* screen = MainMenu::Instance();
    if (screen && screen->IsOpenFullTabMenuPopup()) UpdateMoneyTxtUI(false);
  }
  if (_waitToHideBalanceBar >= 0 && !_balanceBarTutorial) UpdateBalanceBar();  // its own first check
  UpdateMultiplierIcon();
  UpdateMapUIProcess();
}

bool HeadMenu::IsReadyToLevelUp() const {
  GameRoomManager* room = GameRoomManager::Instance();
  // At the last level of the table a full bar has nowhere to go: no button.
  return room && room->GetProgressValue() >= 1 && room->HasNextLevel();
}

// The value only sets what the bar draws. Readiness is asked from the room, so passing 1 does not
// by itself bring up the level-up button.
void HeadMenu::UpdateProgress(float value) { ShowProgress(value, IsReadyToLevelUp()); }

void HeadMenu::ShowProgress(float value, bool ready) {
  GameState* state = GameManager::CurrentState();
  // A latch makes one save for each filling of the bar, though this runs every frame. For the
  // values 0.9, 1, 1, 0, 1 it saves at the first and the last 1; the drop below 1 arms it again.
  if (value >= 1 && isFlagSaveGame) {
    isFlagSaveGame = false;
    ++saveCount;
    if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
    GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
    if (state && analytics) {
      if (state->Progress == 3) analytics->FTUE_Events(56);
      if (state->Progress == 2) analytics->FTUE_Events(47);
    }
    // ProgressTemp remembers the last level reported as ready, so filling the bar again at the
    // same level sends no second report.
    if (state && state->ProgressTemp != state->Progress) {
      state->ProgressTemp = state->Progress;
      if (analytics) analytics->LevelUpReady();
    }
  } else if (value < 1) {
    isFlagSaveGame = true;
  }
  if (m_userProgressSlider && _userProgressPercent) {
    engine::Slider& bar = *m_userProgressSlider;
    // The comparison includes the slider's present value and range, so a change made elsewhere
    // forces a new write even when the given value is the same.
    if (const BarWrite now{&bar, value, bar.value(), bar.minValue(), bar.maxValue(), bar.wholeNumbers()}; !(now == barWrite_)) {
      bar.SetValueWithoutNotify(value);
      // Read back after the write because the slider may clamp or round. If 0.4 is given and a
      // whole-number slider keeps 0, the record holds both, and the next 0.4 is seen as already
      // written.
      barWrite_ = {&bar, value, bar.value(), bar.minValue(), bar.maxValue(), bar.wholeNumbers()};
    }
    // From 30% on, the label hangs 45 units inside its parent's right edge. This is done once; the
    // level-up callback moves the anchor back to the left and sets the flag again.
    if (value >= 0.3f && isChangePercentAnchor) {
      isChangePercentAnchor = false;
      engine::RectTransform& label = engine::RectOf(_userProgressPercent->gameObject());
      label.SetAnchors({1, 0.5f}, {1, 0.5f});
      label.SetAnchoredPosition({-45, 0});
      ShowProgressImages(0, _userColorProgressIcon);
    }
    // In single precision, half-way values going to the even whole percent (0.125 reads 12%).
    const long long percent = value >= 1 ? 100 : static_cast<long long>(std::nearbyintf(value * 100.0f));
    // Rounding lets the label run ahead of the bar: 0.996 already reads 100%, while the full look
    // and the button wait for a value of 1.
    percentText_.Show(_userProgressPercent.Get(), percent, [](long long p) { return std::to_string(p) + "%"; });
    // Only the full look is set here. The in-progress look returns through the anchor switch above
    // or the level-up callback.
    if (value >= 1) ShowProgressImages(1, engine::Color::White());
  }
  // The tutorials are asked only when the bar is ready: both uses need ready.
  const bool readyAfterAutoTap = ready && state && state->IsTutorialAutoTapFinished();
  // A finished tutorial is not started again: asked here first, as the start would.
  if (readyAfterAutoTap && state->Progress == 1 && !state->IsTutorialFinished(NewTutorialName::LevelUpProgressTutorial))
    if (GameTutorialManager* tutorial = GameTutorialManager::Instance())
      if (!tutorial->IsPlayingTutorial(NewTutorialName::LevelUpProgressTutorial))
        tutorial->StartNewTutorial(NewTutorialName::LevelUpProgressTutorial);
  // This hides the button as well as showing it: without a full bar, a next level and the finished
  // auto-tap tutorial, it goes off. The comparison avoids a redundant SetActive every frame.
  if (engine::Button* button = _btnLevelUp.Get(); button && button->gameObject().activeSelf() != readyAfterAutoTap)
    button->gameObject().SetActive(readyAfterAutoTap);
}

void HeadMenu::LevelUp() {
  // A tap that cannot start a level-up leaves the bar as it is; so does one while a level-up runs.
  if (!IsReadyToLevelUp()) return;
  if (GameRoomManager* room = GameRoomManager::Instance(); room && room->IsLevelUpInProgress()) return;
  if (MenuManager* hub = MenuManager::Instance()) hub->HideMiniGame();
  // Hidden before the room is asked to level up, because the callback is what shows the label
  // again, reset to 0%.
  if (_userProgressPercent) _userProgressPercent->gameObject().SetActive(false);
  GameState* state = GameManager::CurrentState();
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance(); analytics && state) {
    if (state->Progress == 3) analytics->FTUE_Events(57);
    if (state->Progress == 2) analytics->FTUE_Events(48);
  }
  // The level-up tutorial's tap: recorded before the level-up's checks ask for the latest tutorial.
  if (GameTutorialManager* tutorial = GameTutorialManager::Instance();
      tutorial && state && tutorial->IsPlayingTutorial(NewTutorialName::LevelUpTutorial) && tutorial->IsCurrentStep("S7")) {
    state->SaveTutorialProgress(NewTutorialName::LevelUpTutorial);
    tutorial->ForceContinueTutorial();
  }
  GameRoomManager* room = GameRoomManager::Instance();
  if (!room) return;
  // The callback may run after this bar is destroyed, so it holds a reference it can test instead
  // of a bare pointer.
  engine::Ref<HeadMenu> self(this);
  room->LevelUp([self] {
    HeadMenu* me = self.Get();
    if (!me) return;
    engine::Log::Debug("Callback Level Up");
    // Lets ShowProgress move the label to the right again once the new level's bar passes 30%.
    me->isChangePercentAnchor = true;
    if (engine::Text* label = me->_userProgressPercent.Get()) {
      engine::RectTransform& rect = engine::RectOf(label->gameObject());
      rect.SetAnchors({0, 0.5f}, {0, 0.5f});
      label->gameObject().SetActive(true);
      label->SetText("0%");
      me->ShowProgressImages(0, me->_userColorProgressIcon);
    }
  });
  // Until the level-up flow exists nothing hides the bar, so the label comes back at once.
  if (_userProgressPercent && !room->IsLevelUpInProgress()) _userProgressPercent->gameObject().SetActive(true);
}

void HeadMenu::UpdateMoneyTxtUI(bool tween) {
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  const double money = state->GetMoney();
  // Both ends are the current amount, so there is no distance to count across.
  UpdateMoneyValue(money, money, tween, 0.5f);
}

void HeadMenu::UpdateMoneyValue(double oldValue, double newValue, bool tween, float tweenDuration) {
  engine::Text* label = _moneyValue.Get();
  moneyCount_.ShowMoney(label, oldValue, newValue, tween, tweenDuration, [&] {
    // Money moves with every payout while its short text mostly stays: written only when it changes.
    if (!label) return;
    const std::string& text = moneyText_.Of(newValue);
    if (!SameText(label->text, text)) label->SetText(text);
  });
  const GameState* state = GameManager::CurrentState();
  if (_moneySecondValue && state)
    incomeText_.Show(_moneySecondValue.Get(), state->TotalMoneyPerSecond(), [](double v) { return Currency::MPSFormatAdding(v); });
}

void HeadMenu::UpdateCoinValue(int endValue, bool tween, bool isDoubleCheck, float tweenDuration,
                               bool isCheckingUpdateEquipment) {
  // coinShown_ tells a count that was really shown from the initial 0 in _oldCoinValue. Without
  // it, a player with no coins would have the first checked update skipped and the label left
  // unwritten.
  if (isDoubleCheck && coinShown_ && endValue == _oldCoinValue) return;
  _oldCoinValue = endValue;
  coinShown_ = true;
  coinCount_.ShowWhole(_coinValue.Get(), endValue, tween, tweenDuration);
  if (MainMenu* screen = MainMenu::Instance()) screen->CheckEquipmentNotification();
  // Prices on the equipment page follow the diamonds while it is shown.
  if (!isCheckingUpdateEquipment) return;
  const EquipmentManager* rules = EquipmentManager::Instance();
  if (EquipmentPopup* page = rules ? rules->EquipmentPopup.Get() : nullptr; page && page->gameObject().activeInHierarchy())
    page->UpdateEquipmentPopupList();
}

void HeadMenu::RefreshCoinText() {
  if (const GameState* state = GameManager::CurrentState()) UpdateCoinValue(state->GetCoin(), false, false, 0.5f, true);
}

void HeadMenu::UpdateCharProfileLevel() {
  if (const GameState* state = GameManager::CurrentState(); state && _charMainLevel) _charMainLevel->SetText(std::to_string(state->Progress));
}

void HeadMenu::DisplayBalanceBar(bool value, float rotationZ, float alert) {
  if (m_balanceBar) m_balanceBar->SetActive(value);
  // Hiding leaves the countdown and both alerts as they were. IsAlertShown reads the alerts' own
  // active state, so it can still answer true while the bar is hidden.
  if (!value) return;
  if (m_pivot) m_pivot->transform().SetLocalEulerAngles({0, 0, rotationZ});
  _waitToHideBalanceBar = m_duration;
  // Both limits are strict. With an alert of 10, a rotation of -12 lights the weight alert, 12
  // lights the power alert, and exactly 10 or -10 lights neither.
  if (m_weightAlert) m_weightAlert->SetActive(rotationZ < -alert);
  if (m_powerAlert) m_powerAlert->SetActive(rotationZ > alert);
}

void HeadMenu::ActiveBalancerBarTutorial(bool isActive) {
  // While this is on, Update leaves the countdown alone, so it is held and not reset. Turning it
  // off hides the bar at once.
  _balanceBarTutorial = isActive;
  if (m_balanceBar) m_balanceBar->SetActive(isActive);
}

bool HeadMenu::IsAlertShown() const {
  return (m_powerAlert && m_powerAlert->activeSelf()) || (m_weightAlert && m_weightAlert->activeSelf());
}

void HeadMenu::UpdateBalanceBar() {
  // A negative time means no countdown is running, which is also the starting state.
  // DisplayBalanceBar starts one by setting m_duration, so each new call extends the display.
  if (_waitToHideBalanceBar < 0 || _balanceBarTutorial) return;
  _waitToHideBalanceBar -= engine::Time::deltaTime();
  if (_waitToHideBalanceBar <= 0 && m_balanceBar && m_balanceBar->activeSelf()) m_balanceBar->SetActive(false);
}

inline void HeadMenu::UpdateMultiplierIcon() {
  const GameState* state = GameManager::CurrentState();
  engine::GameObject* container = _multiplierIconContainer.Get();
  if (!state || !container) return;
  const GameState::Multiplier multiplier = state->GetMultiplier();
  // Toggled only on a change, since this runs every frame; the badge text is not touched while the
  // badge is hidden.
  if (container->activeSelf() != multiplier.Shown()) container->SetActive(multiplier.Shown());
  if (multiplier.Shown()) ShowMultiplier(multiplierText_, _multiplierIconTxt.Get(), multiplier);
}

void HeadMenu::ActiveDebugTargetUI(bool on) {
  if (debugTargetTxt) debugTargetTxt->gameObject().SetActive(on);
  if (GameRoomManager* room = GameRoomManager::Instance()) room->IsShowTargetDebug = on;
}

void HeadMenu::SetDebugTargetText(double earned, double target) {
  if (debugTargetTxt) debugTargetTxt->SetText(Currency::KiloFormat(earned) + "/" + Currency::KiloFormat(target));
}
