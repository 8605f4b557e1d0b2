/*
 * Drives one upgrade row: taps and holds become calls of the bound upgrade action, and the values
 * handed back by the generator become the cost, progress bar, button look and coin icon. The
 * action must be bound through Set before input has any effect. BuyLookHolds repeats the
 * conditions of the methods that write the look so that its caller can skip them, which means the
 * two sides have to change together. A level's coin reward also puts a hold on the menu's top bar,
 * tracked per row so that disabling the row can release it.
 */
#include "room/economy_item.h"

#include <algorithm>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/currency_positions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "engine/log.h"
#include "engine/log_guard.h"
#include "engine/time.h"
#include "progression/game_tutorial_manager.h"
#include "room/economy_database.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {
}  // namespace

// The amount counts only when the first value is true; false covers a missing room, rewards
// switched off and a level absent from the table.
std::pair<bool, int> EconomyItem::GetCoinRewardDetail(int level) {
  const GameRoomManager* room = GameRoomManager::Instance();
  if (!room || !room->EconomyCoinRewardEnable()) return {false, 0};
  const auto& table = room->EconomyCoinRewardDetailDict();
  const auto it = table.find(level);
  if (it == table.end()) return {false, 0};
  return {true, it->second};
}

void EconomyItem::CheckActiveAddCoinReward(int taskLevel) {
  if (coinIcon) coinIcon->SetActive(GetCoinRewardDetail(taskLevel).first);
}

bool EconomyItem::CurrentLevelHasReward() const { return _info && GetCoinRewardDetail(_info->ID).first; }

// ---- Tap and hold ----

void EconomyItem::OnPointerDown() {
  // A press only arms the timers and buys nothing itself; the repeats come from Update.
  Holding = true;
  holdDeltaTime = m_HoldDelay;
  upgradeDeltaTime = m_UpgradeCycle;
  holdingTutorialTimeCounter = timeToFinishHoldingTutorial;
}

void EconomyItem::OnPointerClick() {
  // Cleared before the action runs, because the refresh it causes considers an ad offer only for a
  // row that is not held.
  Holding = false;
  upgradeDeltaTime = m_UpgradeCycle;
  if (upgradeTask) upgradeTask();
}

void EconomyItem::UpgradeProcess() {
  upgradeDeltaTime = m_UpgradeCycle;
  if (upgradeTask) upgradeTask();
}

void EconomyItem::Update() {
  // OnPointerDown refills this counter, so the tutorial is finished by one unbroken hold, not by
  // several short ones added up.
  if (Holding && holdingTutorialTimeCounter > 0) {
    holdingTutorialTimeCounter -= engine::Time::deltaTime();
    GameTutorialManager* tutorial = GameTutorialManager::Instance();
    if (holdingTutorialTimeCounter <= 0 && tutorial && tutorial->IsPlayingTutorial(NewTutorialName::EconomyHoldingTutorial)) {
      holdingTutorialTimeCounter = timeToFinishHoldingTutorial;
      if (GameRoomManager* room = GameRoomManager::Instance()) room->TurnOffAllEconomyHolding();
      tutorial->ForceContinueTutorial();
    }
  }
  if (!m_HoldToUpgrade || !Holding || !upgradeTask) return;
  // Both timers run down side by side. With a delay of 0.5 s and a cycle of 0.1 s, the first
  // repeat comes after about 0.5 s and later ones about 0.1 s apart, rounded up to whole frames.
  if (holdDeltaTime <= 0 && upgradeDeltaTime <= 0) {
    // A firing frame counts nothing down: at most one repeat a frame.
    upgradeDeltaTime = m_UpgradeCycle;
    upgradeTask();
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (holdDeltaTime > 0) holdDeltaTime -= dt;
  if (upgradeDeltaTime > 0) upgradeDeltaTime -= dt;
}

// ---- What the generator shows ----

void EconomyItem::Set(std::function<void()> call) {
  upgradeTask = call;
  for (auto& button : m_TaskStatus) {
    if (!button) continue;
    // InitWith binds again each time it runs; without clearing, the listeners would pile up and
    // one tap would run the action several times.
    button->onClick.Clear();
    button->onClick.Add([this] {
      upgradeDeltaTime = m_UpgradeCycle;
      if (upgradeTask) upgradeTask();
    });
  }
}

void EconomyItem::Set(double cost) {
  costText_.Show(m_TaskCost.Get(), cost,
                 [](double c) { return Currency::KiloFormat(c) + " <size=50><sprite=5></size>"; });
}

void EconomyItem::Set(const InfoDatabase& info, bool isMaxLevel, double cost, const std::string& progress,
                      float amount, bool tween) {
  Set(cost);
  // Text that already contains "Level", such as "Level 3 (2/5)", is shown as it is; anything else
  // gets the prefix.
  if (m_Level) m_Level->SetText(progress.find("Level") != std::string::npos ? progress : "Level " + progress);
  if (isMaxLevel) {
    UpdateExpMaxLevelStatus(true);
  } else if (m_Exp) {
    // Nothing is drawn, so the tween and the end-of-frame set both land on the value.
    (void)tween;
    m_Exp->SetValueWithoutNotify(amount);
  }
  // Must run before _info is replaced, since the reward is found by comparing the old level with
  // the new one.
  CheckToRewardCoin(info);
  currentExpProgressValue = amount;
  _info = info;
  // During the coin effect the icon stays hidden; the effect's end decides whether it returns.
  if (!isCoinEffectPlaying && coinIcon) coinIcon->SetActive(GetCoinRewardDetail(info.ID).first);
}

void EconomyItem::CheckToRewardCoin(const InfoDatabase& info) {
  // The first Set has no earlier level, so opening a saved row pays nothing. Going from level 3 to
  // 4 pays the reward listed for 3, the level just completed.
  if (!_info || _info->ID >= info.ID) return;
  const auto [found, diamonds] = GetCoinRewardDetail(_info->ID);
  if (!found) return;
  if (MenuManager* hub = MenuManager::Instance()) {
    // Raised before AddCoin, so the flag is already in place when the balance changes.
    hub->IsPreventUpdateTopUI = true;
    holdsTopUI_ = true;
  }
  if (GameState* state = GameManager::CurrentState()) state->AddCoin(diamonds);
  StartCoinEffect(diamonds);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventCoinReceive(CoinReceivePosition::economy_upgrade, diamonds);
}

void EconomyItem::StartCoinEffect(int quantity) {
  if (coinIcon) coinIcon->SetActive(false);
  if (coinJumpEffect) coinJumpEffect->SetActive(true);
  StopRoutine(coinRoutine_);
  if (isActiveAndEnabled()) {
    // Only the effect is limited to 50: a reward of 120 has already been added in full by the
    // caller.
    coinRoutine_ = StartRoutine(C_DelayPlayCoinEffect(std::min(quantity, 50)));
  } else if (holdsTopUI_) {
    // An inactive row plays no flight: the hold ends here.
    holdsTopUI_ = false;
    if (MenuManager* hub = MenuManager::Instance()) hub->IsPreventUpdateTopUI = false;
  }
}

engine::Routine EconomyItem::C_DelayPlayCoinEffect(int quantity) {
  isCoinEffectPlaying = true;
  if (coinIcon) coinIcon->SetActive(false);
  co_await engine::WaitSeconds{coinJumpEffectDuration};
  if (coinJumpEffect) coinJumpEffect->SetActive(false);
  engine::Ref<EconomyItem> self(this);
  // Runs when the flight ends, possibly after the row is gone, hence the Ref. By then _info holds
  // the new level, so the icon reflects that level's reward and not the one just paid.
  auto finish = [self] {
    EconomyItem* row = self.Get();
    if (!row) return;
    row->isCoinEffectPlaying = false;
    row->holdsTopUI_ = false;
    if (row->coinIcon) row->coinIcon->SetActive(row->CurrentLevelHasReward());
  };
  MenuManager* hub = MenuManager::Instance();
  if (hub) {
    hub->ShowCoinRewardEconomyUpgradeEffect(transform().position(), quantity, finish);
  } else {
    finish();
  }
}

void EconomyItem::OnDisable() {
  Holding = false;
  // Whatever the level's reward, a pending flight's hold on the top bar ends with the row.
  const bool pending = isCoinEffectPlaying || holdsTopUI_ || (coinJumpEffect && coinJumpEffect->activeSelf());
  StopRoutine(coinRoutine_);
  if (!pending) return;
  isCoinEffectPlaying = false;
  // The flag on the menu is shared, so it is lowered only if this row raised it.
  if (holdsTopUI_) {
    holdsTopUI_ = false;
    if (MenuManager* hub = MenuManager::Instance()) hub->IsPreventUpdateTopUI = false;
  }
  if (coinJumpEffect) coinJumpEffect->SetActive(false);
  if (coinIcon) coinIcon->SetActive(CurrentLevelHasReward());
}

void EconomyItem::Start() {
  // The stored level starts at 0, so a stored 2 looks up the reward of level 3.
  if (_economyDatabase) CheckActiveAddCoinReward(_economyDatabase->Level() + 1);
}

void EconomyItem::OnEnable() {
  if (_economyDatabase && _economyDatabase->isActiveAndEnabled()) CheckActiveAddCoinReward(_economyDatabase->Level() + 1);
}

void EconomyItem::SetEnoughMoney(bool enough, bool isMaxLevel) {
  if (taskCostMax) taskCostMax->SetActive(isMaxLevel);
  if (m_TaskCost) m_TaskCost->gameObject().SetActive(!isMaxLevel);
  if (!isMaxLevel && m_TaskCost)
    m_TaskCost->color = (enough || _isOfferAdState) ? m_TextUpgradeEnough : m_TextUpgradeNotEnough;
  if (upgradeableIconArrow) upgradeableIconArrow->SetActive(!isMaxLevel && (enough || _isOfferAdState));
}

void EconomyItem::ShowLook(CurrentSpriteOfUpdateBtn look) {
  // Remembered even without an image, since SetInteractable compares against it to detect a
  // change.
  _currentSpriteOfUpdateBtn = look;
  if (!m_upgrade) return;
  switch (look) {
    case CurrentSpriteOfUpdateBtn::Interactable: m_upgrade->sprite = engine::Sprite{m_UpgradeInteractable}; break;
    case CurrentSpriteOfUpdateBtn::OfferAds: m_upgrade->sprite = engine::Sprite{m_UpgradeOfferAds}; break;
    case CurrentSpriteOfUpdateBtn::Uninteractable: m_upgrade->sprite = engine::Sprite{m_UpgradeUninteractable}; break;
  }
}

void EconomyItem::SetInteractable(bool interactable, bool isMaxLevel, bool isOfferAds, int offerRWValue) {
  engine::Button* button = nullptr;
  for (auto& b : m_TaskStatus)
    if (b) { button = b.Get(); break; }
  WIRING_GUARD(button, "EconomyItem", "the row has no upgrade button");
  const GameAdsManager* ads = GameAdsManager::Instance();
  CurrentSpriteOfUpdateBtn look = CurrentSpriteOfUpdateBtn::Uninteractable;
  // An offer whose video is not ready falls through to the uninteractable look.
  if (interactable && !isOfferAds) {
    look = CurrentSpriteOfUpdateBtn::Interactable;
  } else if (!interactable && isOfferAds && ads && ads->IsRewardedReady()) {
    look = CurrentSpriteOfUpdateBtn::OfferAds;
  }
  // Acting only on a change means the offer event and the countdown check happen once per
  // appearance, not at every refresh.
  if (look != _currentSpriteOfUpdateBtn) {
    ShowLook(look);
    if (look == CurrentSpriteOfUpdateBtn::OfferAds) {
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
        analytics->VideoAdOfferEvent("power_weight", "main_gameplay");
      if (MainMenu* screen = MainMenu::Instance()) screen->CheckCountdownShowIntervalEconomyAdsNoClick();
    }
  }
  // The button takes taps in every look but the plain not-affordable one, so a refused tap can
  // still show why (not enough money, or the limit hints).
  button->SetInteractable(true);
  _isOfferAdState = look == CurrentSpriteOfUpdateBtn::OfferAds;
  if (normalAdsObj) normalAdsObj->SetActive(!_isOfferAdState);
  if (offerAdsObj) offerAdsObj->SetActive(_isOfferAdState);
  // The full-bar look is withheld while an ad is offered, so the offer keeps its own appearance.
  UpdateExpMaxLevelStatus(isMaxLevel && look == CurrentSpriteOfUpdateBtn::Uninteractable);
  if (_isOfferAdState && offerAdsRWTxt)
    offerAdsRWTxt->SetText("+" + std::to_string(offerRWValue) + (offerRWValue > 1 ? " Levels" : " Level"));
}

// A false answer costs just a redraw, while a wrong true would leave an outdated row on screen, so
// unclear cases answer false.
bool EconomyItem::BuyLookHolds(double cost, bool enough, bool isMaxLevel, bool interactable, bool isOfferAds) const {
  // Mirrors Set(cost), SetEnoughMoney and SetInteractable with UpdateExpMaxLevelStatus, write by write.
  if (!costText_.Shows(m_TaskCost.Get(), cost) && m_TaskCost) return false;
  if (taskCostMax && taskCostMax->activeSelf() != isMaxLevel) return false;
  if (m_TaskCost) {
    if (m_TaskCost->gameObject().activeSelf() == isMaxLevel) return false;
    if (!isMaxLevel && m_TaskCost->color != ((enough || _isOfferAdState) ? m_TextUpgradeEnough : m_TextUpgradeNotEnough))
      return false;
  }
  const bool arrowShown = !isMaxLevel && (enough || _isOfferAdState);
  engine::Button* button = nullptr;
  for (auto& b : m_TaskStatus)
    if (b) { button = b.Get(); break; }
  if (!button || !button->interactable()) return false;
  // The offer look is left to the full path: its readiness question and its label text.
  if (isOfferAds || _isOfferAdState) return false;
  const CurrentSpriteOfUpdateBtn look = interactable ? CurrentSpriteOfUpdateBtn::Interactable : CurrentSpriteOfUpdateBtn::Uninteractable;
  if (look != _currentSpriteOfUpdateBtn) return false;
  if (normalAdsObj && !normalAdsObj->activeSelf()) return false;
  if (offerAdsObj && offerAdsObj->activeSelf()) return false;
  if (isMaxLevel && look == CurrentSpriteOfUpdateBtn::Uninteractable) {
    if (!isActiveMaxState) return false;
    // The limit state borrows the offer sprite although the recorded look is Uninteractable, so
    // the sprite is checked by name.
    if (m_upgrade && (!m_upgrade->sprite || m_upgrade->sprite->name != m_UpgradeOfferAds)) return false;
    if (m_ExpFillImg && m_ExpFillImg->color != expSliderMaxColor) return false;
    if (upgradeableIconArrow && upgradeableIconArrow->activeSelf()) return false;
    if (m_Exp && m_Exp->value() != 1) return false;
    return true;
  }
  if (upgradeableIconArrow && upgradeableIconArrow->activeSelf() != arrowShown) return false;
  if (m_ExpFillImg && m_ExpFillImg->color != expSliderNormalColor) return false;
  return !isActiveMaxState;
}

void EconomyItem::UpdateExpMaxLevelStatus(bool on) {
  if (on) {
    if (m_upgrade) m_upgrade->sprite = engine::Sprite{m_UpgradeOfferAds};
    if (m_ExpFillImg) m_ExpFillImg->color = expSliderMaxColor;
    if (upgradeableIconArrow) upgradeableIconArrow->SetActive(false);
    if (m_Exp) m_Exp->SetValueWithoutNotify(1);
    isActiveMaxState = true;
    return;
  }
  if (m_ExpFillImg) m_ExpFillImg->color = expSliderNormalColor;
  // The bar is restored only when leaving the limit state, from the value the last Set stored;
  // repeated calls with false leave it alone.
  if (isActiveMaxState) {
    if (m_Exp) m_Exp->SetValueWithoutNotify(currentExpProgressValue);
    isActiveMaxState = false;
  }
}

void EconomyItem::SetComplete(bool interactable) {
  _status = Status::Complete;
  for (auto& b : m_TaskStatus) {
    if (!b) continue;
    const bool complete = b->gameObject().name() == "Complete";
    b->gameObject().SetActive(complete);
    if (complete) b->SetInteractable(interactable);
  }
  // With no action bound, presses, holds and leftover click listeners do nothing until Set binds a
  // new one.
  upgradeTask = nullptr;
}
