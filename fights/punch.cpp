/*
 * Runs a fight in which only the player attacks, as a loop of click, delayed punch, animation
 * events and check. Init loads the row and sets up the target; Clicked starts TurnAction, whose
 * animation reports "Target" when the blow lands and "Finished" when it ends. BattleCheck then
 * either readies the next punch or starts the result. The number of punches used, _turn, drives
 * both the indicators and the end of the fight.
 */
#include "fights/punch.h"

#include <sstream>

#include "core/minigame_database.h"
#include "engine/engine.h"
#include "engine/timeline.h"
#include "ui/button_handler.h"

bool Punch::Init(int id, engine::GameObject* area, engine::Animator* characterAnimator,
                 CharacterFaceHandler* charFaceHandler, bool isTakeControlShowFightingPopup, bool isPlayerIntro) {
  Id = std::string(ToString(MinigameType::Punch));
  // An unknown id stops here, before any fight state is set up. Dataset has to be filled before
  // PunchSetup, which reads the row without a null test.
  const auto row = MinigameDatabase::GetPunch(id);
  if (!row) return false;
  Dataset = std::make_shared<PunchDataSet>(*row);
  InitFight(area, characterAnimator, charFaceHandler, isTakeControlShowFightingPopup, isPlayerIntro);
  PunchSetup();
  InitPlayableDirector();
  return true;
}

int Punch::Turns() const { return Row() ? Row()->Turns : 0; }

void Punch::PunchSetup() {
  // Also used for a new game on the same target: the count restarts, while the models and
  // indicators already collected are reused.
  _turn = 0;
  if (_targetOption.empty() && Target.GO)
    for (std::size_t i = 0; i < Row()->Destroy.size(); ++i)
      if (engine::Transform* model = Target.GO->transform().Find("Model_" + std::to_string(i)))
        _targetOption.emplace_back(&model->gameObject());
  // The index is a position in the collected list, so it matches the stage number as long as the
  // models are named Model_0, Model_1 and so on without a gap.
  ShowTargetOption(0);
  InitPunchItems();
  UpdatePunchItems();
}

void Punch::NewGameSetup() {
  _Minigame::NewGameSetup();
  // The first set-up runs from Init once the target exists.
  if (Target.GO) PunchSetup();
}

void Punch::ShowTargetOption(int index) {
  for (std::size_t i = 0; i < _targetOption.size(); ++i)
    if (engine::GameObject* model = _targetOption[i].Get()) model->SetActive(static_cast<int>(i) == index);
}

int Punch::FindTargetOption(const std::vector<int>& destroy, float percent) {
  // Searching from the end finds the most damaged stage reached. With thresholds 0, 40 and 80 and
  // 55 percent, 80 is too high and 40 fits, so the result is 1.
  for (int i = static_cast<int>(destroy.size()) - 1; i >= 0; --i)
    if (static_cast<float>(destroy[static_cast<std::size_t>(i)]) <= percent) return i;
  return 0;
}

int Punch::FindTargetOption() const { return Row() ? FindTargetOption(Row()->Destroy, DestroyPercent()) : 0; }

void Punch::InitPunchItems() {
  // Existing indicators are kept, so repeated set-ups do not add a second row of them.
  if (!Row() || !_items.empty() || !m_content) return;
  for (int i = 0; i < Row()->Turns; ++i) {
    engine::GameObject* item = engine::Engine::Current().resources().Instantiate(m_item, m_content.Get());
    if (!item) continue;
    item->SetName("Punch_" + std::to_string(i));
    item->SetActive(true);
    _items.emplace_back(item);
  }
}

void Punch::UpdatePunchItems() {
  // Indicators go out from the end: with 5 turns and 2 used, 3 are left, so items 0 to 2 stay
  // active and 3 and 4 do not.
  const int left = Turns() - _turn;
  for (std::size_t i = 0; i < _items.size(); ++i) {
    engine::GameObject* item = _items[i].Get();
    ButtonHandler* handler = item ? item->GetComponent<ButtonHandler>() : nullptr;
    if (handler) handler->Active(static_cast<int>(i) < left);
  }
}

void Punch::InitPlayableDirector() {
  engine::GameObject* enemy = Target.GO.Get();
  engine::Transform* parent = enemy ? enemy->transform().parent() : nullptr;
  // The camera is looked up beside the target, under their common parent, and bound to the first
  // stage model that has a director.
  engine::Transform* cam = parent ? parent->Find("CM_Target") : nullptr;
  if (!cam) return;
  for (auto& model : _targetOption) {
    auto* director = model ? model->GetComponent<engine::PlayableDirector>() : nullptr;
    if (!director) continue;
    director->SetGenericBinding("Activation Track (1)", &cam->gameObject());
    if (auto* animator = cam->gameObject().GetComponent<engine::Animator>())
      director->SetGenericBinding("Animation Track", animator);
    return;
  }
}

void Punch::Clicked() {
  if (Me.Ready) TurnAction(true);
}

void Punch::TurnAction(bool isMe) {
  if (!BeginAttack(isMe)) return;
  engine::Ref<Punch> self(this);
  // A fixed pause, not the click delay of the boss fights.
  After(0.5f, [self] {
    if (!self) return;
    self->TimingActive(false, 0);
    const int style = engine::Engine::Current().random().Range(1, 6);
    self->Hit.HitCount = ComboOf(self->Me.Percentage);
    // The punch is counted when it starts, not when it lands, so by the time "Finished" arrives
    // BattleCheck and the indicators already include it.
    ++self->_turn;
    self->attackRunning_ = true;
    UpdateStyleCombo(self->Me.Animator.Get(), style, self->Hit.HitCount);
    self->_Minigame::TurnAction(true);
  });
}

void Punch::AlertObservers(const std::string&, const std::string& value) {
  if (value == "Target") {
    // A blow that LandBlow refuses changes neither the model nor the camera; otherwise the stage
    // is chosen from the damage after the hit.
    if (!LandBlow()) return;
    ShowTargetOption(FindTargetOption());
    ShakeCam();
  } else if (value == "Finished") {
    if (!EndAttack()) return;
    BattleCheck();
    if (FightingPopupMenu* hud = m_fightingPopup.Get()) hud->StopHitCount();
    UpdatePunchItems();
  }
}

void Punch::BattleCheck() {
  engine::Ref<Punch> self(this);
  // Another punch needs both HP left on the target and a turn left.
  if (Target.Remaining > 0 && _turn < Turns()) {
    After(m_BattleCheckDelay, [self] {
      if (self) self->Ready();
    });
    return;
  }
  if (!TryStartResult()) return;
  // HP decides the outcome, not the turns, so emptying it with the last punch still wins.
  const bool win = Target.Remaining <= 0;
  PlayResult(win, [self, win] {
    if (!self) return;
    if (win) self->SetRating(ReviewMinigameType::Punch);
    self->ShowResult(win);
  });
}

void Punch::PlayResult(bool isWin, std::function<void()> finish) {
  // The reward is added before the delay, so it is set by the time the finish callback shows the
  // result.
  if (isWin) SetCoinReward(_coinReward + Dataset->CoinReward);
  After(m_resultDelay, std::move(finish));
}

void Punch::OneMoreTurn() {
  // One more punch; the indicators keep showing none left until it ends.
  --_turn;
  Ready();
}

void Punch::Cleanup() {
  for (auto& item : _items)
    if (item) engine::Destroy(item.Get());
  // PunchSetup and InitPunchItems fill these lists only when they are empty, so clearing them here
  // and below lets the next target get its own models and indicators.
  _items.clear();
  // The opponent camera goes home before the target it hangs under is destroyed.
  if (targetCamera && parentCamera) targetCamera->transform().SetParent(&parentCamera->transform(), false);
  if (engine::GameObject* enemy = Target.GO.Get()) engine::Destroy(enemy);
  Target.GO = nullptr;
  Target.Avatar = nullptr;
  Target.Animator = nullptr;
  EnemyTrans = nullptr;
  _targetOption.clear();
}

std::string Punch::Describe() const {
  std::ostringstream out;
  out << _Minigame::Describe() << "punches " << _turn << "/" << Turns() << " stage " << FindTargetOption() << "\n";
  return out.str();
}
