/*
 * Runs the alternating blows of a boss fight, from the tap to the result. TurnAction starts an
 * attack, ClickedCallback plays the combo after a delay, and animation events return through
 * AlertObservers to land blows and close the attack. BattleCheck then passes the turn on or, with
 * the defender out of HP, lets RunResult end the fight, unless a finishing move is already due to
 * do so. IsMe tells whose attack is being judged. Delayed steps capture a Ref and stop if the
 * fight object is gone.
 */
#include "fights/boss.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "fights/game_mini_manager.h"
#include "progression/game_tutorial_manager.h"
#include "room/character_face_handler.h"
#include "room/cutscene_manager.h"
#include "room/cutscene_type.h"
#include "services/game_analytics_manager.h"
#include "ui/game_pooling_manager.h"
#include "ui/menu_manager.h"

bool Boss::Init(int id, engine::GameObject* area, engine::Animator* characterAnimator,
                CharacterFaceHandler* charFaceHandler, bool isTakeControlShowFightingPopup, bool isPlayerIntro) {
  Id = std::string(ToString(MinigameType::Boss));
  const GameState* state = GameManager::CurrentState();
  // Below progress 2 the id is looked up among the tutorial bosses. With no state loaded the
  // regular table is used.
  const auto row = state && state->Progress < 2 ? MainDatabase::GetTutorialBoss(id) : MinigameDatabase::GetBoss(id);
  if (!row) return false;
  // Without band weights FindTargetAttack would have nothing to start from, so the fight is
  // refused before Dataset is replaced.
  if (!row->TargetAttackRatio) {
    engine::Log::Error("[Boss] Boss {} has no TargetAttackRatio", id);
    return false;
  }
  // The fight holds its own copy of the row, so nothing done to it reaches the table.
  Dataset = std::make_shared<BossDataSet>(*row);
  lastHitPlaying_ = false;
  InitFight(area, characterAnimator, charFaceHandler, isTakeControlShowFightingPopup, isPlayerIntro);
  return true;
}

void Boss::SetRowForTest(std::shared_ptr<BossDataSet> row) {
  Dataset = std::move(row);
  const std::vector<int>* ratio = AttackRatio();
  _targetAttackRatio = ratio ? *ratio : std::vector<int>{};
}

// The pointer leads into Dataset and is valid only while that row is held; callers copy the list
// or use it at once.
const std::vector<int>* Boss::AttackRatio() const {
  const BossDataSet* row = Row();
  return row && row->TargetAttackRatio ? &*row->TargetAttackRatio : nullptr;
}

const std::vector<int>* Boss::AttackDelta() const {
  const BossDataSet* row = Row();
  return row && row->TargetAttackDelta ? &*row->TargetAttackDelta : nullptr;
}

// The caller's intro callback is unnamed and not used. The base gets startMoving in its place,
// which is left empty when the area has no "LookingTarget" to circle around.
void Boss::TurnSetup(engine::GameObject* area, engine::Animator* characterAnimator, bool isTakeControlShowFightingPopup,
                     CharacterFaceHandler* charFaceHandler, bool isPlayIntro, std::function<void()>) {
  engine::Transform* looking = area ? area->transform().Find("LookingTarget") : nullptr;
  lookingTarget = looking ? &looking->gameObject() : nullptr;
  engine::Ref<Boss> self(this);
  std::function<void()> startMoving;
  if (looking)
    startMoving = [self] {
      if (self) self->StartMoving();
    };
  _Minigame::TurnSetup(area, characterAnimator, isTakeControlShowFightingPopup, charFaceHandler, isPlayIntro,
                       startMoving);
  // A private copy is needed because FindTargetAttack erases weights from the front as it uses
  // them, while the row must keep its full list.
  const std::vector<int>* ratio = AttackRatio();
  _targetAttackRatio = ratio ? *ratio : std::vector<int>{};
}

void Boss::Clicked() {
  TurnAction(true);
  if (GameTutorialManager* tutorial = GameTutorialManager::Instance())
    if (tutorial->IsPlayingTutorial(NewTutorialName::FirstBossTutorial)) tutorial->ForceContinueTutorial();
}

void Boss::TurnAction(bool isMe) {
  // BeginAttack decides whether an attack may start now; when it refuses, nothing below runs.
  if (!BeginAttack(isMe)) return;
  TurnBase& attacker = isMe ? Me : Target;
  TurnBase& defender = isMe ? Target : Me;
  const bool wait = (isMe && IsPlayerUpdateLookingDir) || IsTargetUpdateLookingDir;
  if (wait) {
    engine::Ref<Boss> self(this);
    // The attack is parked until the turning movement ends. The sides are looked up again at that
    // moment through the Ref, because the references passed in are ignored and the fight may have
    // gone.
    movingFinishAction = [self](bool me, TurnBase&, TurnBase&) {
      if (self) self->ClickedCallback(me, me ? self->Me : self->Target, me ? self->Target : self->Me);
    };
  } else {
    ClickedCallback(isMe, attacker, defender);
  }
  if (isMe && Id == ToString(MinigameType::Boss)) CheckBattleBossEvent_FTUE();
}

void Boss::ClickedCallback(bool isMe, TurnBase&, TurnBase&) {
  StopMoving();
  engine::Ref<Boss> self(this);
  // The side is carried as a flag and resolved when the delay is over, so no reference to a
  // fighter is held across the wait.
  After(m_ClickActionDelay, [self, isMe] {
    if (!self) return;
    TurnBase& attacker = isMe ? self->Me : self->Target;
    self->TimingActive(false, 0);
    // The upper bound is left out, as the slot draw in FindTargetAttack also relies on, so the
    // style is 1 to 5.
    const int style = engine::Engine::Current().random().Range(1, 6);
    // Set before the animator is told about the combo, as both must use the same count;
    // AlertObservers later compares against it to recognise the last blow.
    self->Hit.HitCount = ComboOf(attacker.Percentage);
    self->Approach(isMe);
    self->attackRunning_ = true;
    UpdateStyleCombo(attacker.Animator.Get(), style, self->Hit.HitCount);
    // The base is named explicitly: a plain TurnAction would come back to Boss::TurnAction and try
    // to begin a second attack.
    self->_Minigame::TurnAction(isMe);
  });
}

void Boss::Fill(int start, int length, int value) {
  // Both ends are clamped to the table: Fill(90, 30, 4) writes slots 90 to 99, and Fill(-5, 10, 1)
  // writes 0 to 4.
  const int end = std::min(start + length, kSlots);
  for (int i = std::max(start, 0); i < end; ++i) _randomValues[static_cast<std::size_t>(i)] = value;
}

// Picks the boss's accuracy by weight. A list of ten weights serves two calls, five at a time;
// from the third call on, the deltas are added to the second set, so the odds keep shifting
// through a long fight.
float Boss::FindTargetAttack() {
  if (_targetAttackRatio.size() >= kBands) {
    std::copy_n(_targetAttackRatio.begin(), kBands, _targetAttack.begin());
    _targetAttackRatio.erase(_targetAttackRatio.begin(), _targetAttackRatio.begin() + kBands);
  } else {
    const std::vector<int> none;
    const std::vector<int>& delta = AttackDelta() ? *AttackDelta() : none;
    for (std::size_t i = 0; i < kBands; ++i) _targetAttack[i] += i < delta.size() ? delta[i] : 0;
  }
  int start = 0;
  for (int band = 0; band < kBands && start < kSlots; ++band) {
    // A weight that deltas have pushed below zero takes no slots, but the stored value stays
    // negative and later deltas add to it.
    const int length = std::max(0, _targetAttack[static_cast<std::size_t>(band)]);
    // Bands are laid end to end. Weights 10, 20, 40, 20, 10 give band 0 slots 0-9, band 1 slots
    // 10-29, band 2 slots 30-69, band 3 slots 70-89 and band 4 slots 90-99. Weights adding up to
    // 100 thus act as percentages; beyond that the last bands are cut off.
    Fill(start, length, band);
    start += length;
  }
  auto& random = engine::Engine::Current().random();
  const int slot = random.Range(0, kSlots);
  const int band = _randomValues[static_cast<std::size_t>(slot)];
  // A band spans a fifth of the accuracy range: slot 47 in the table above holds band 2, so the
  // result is drawn between 0.40 and 0.60.
  return random.Range(static_cast<float>(band * 20) / 100.0f, static_cast<float>(band * 20 + 20) / 100.0f);
}

void Boss::CheckBattleBossEvent_FTUE() {
  const GameState* state = GameManager::CurrentState();
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  // Reports are limited to progress 1 with the prologue unfinished, so ordinary boss fights send
  // none.
  if (!state || !analytics || state->Progress != 1 || state->IsTutorialFinished(NewTutorialName::Prologue)) return;
  switch (state->PassedTutorialBossesCount) {
    case 0: analytics->FTUE_Events(5); break;
    case 1:
      // The second tutorial boss has three steps taken in order: 9 until it is finished, then 14,
      // then 17.
      if (!state->IsFinishFTUEStep(9))
        analytics->FTUE_Events(9);
      else if (state->IsFinishFTUEStep(14))
        analytics->FTUE_Events(17);
      else
        analytics->FTUE_Events(14);
      break;
    case 2: analytics->FTUE_Events(21); break;
    default: break;
  }
}

// The number in the key is one more than the bosses passed: at progress 1 with one passed, the
// fight is the second and the key is "LastHit_tutorial_2".
std::string Boss::LastHitKey(int progress, int passedTutorialBosses) {
  if (progress > 1) return "LastHit";
  switch (passedTutorialBosses) {
    case 0: return "LastHit_tutorial_1";
    case 1: return "LastHit_tutorial_2";
    case 2: return "LastHit_tutorial_3";
    default: return "LastHit";
  }
}

bool Boss::HasParameter(const std::string& paramName, const engine::Animator* animator) {
  return animator && animator->HasParameter(paramName);
}

// The value "Target" marks a blow connecting and "Finished" the end of the attack; other values
// are ignored.
void Boss::AlertObservers(const std::string&, const std::string& value) {
  if (value == "Target") {
    if (!LandBlow()) return;
    // The kill waits for the combo's last blow. If the second of three blows empties the boss's
    // HP, that one only shakes the camera and the third brings KillBlow.
    if (IsMe && Hit.Current == Hit.HitCount && Target.Remaining <= 0)
      KillBlow();
    else
      ShakeCam();
  } else if (value == "Finished") {
    if (!EndAttack()) return;
    BattleCheck();
    if (FightingPopupMenu* hud = m_fightingPopup.Get()) hud->StopHitCount();
  }
}

void Boss::KillBlow() {
  if (engine::Animator* animator = Target.Animator.Get()) {
    animator->SetBool("isWin", false);
    animator->SetBool("isLose", true);
  }
  engine::Ref<Boss> self(this);
  GameMiniManager* host = GameMiniManager::Instance();
  if (host && host->isUseNewFinishMove && host->CanPlayFinishMove()) {
    // The fight's serial is remembered so that a timeline ending after another fight has begun on
    // the same object does not end that one.
    const int fight = fightSerial_;
    host->PlayFinishMoveTimeline([self, fight] {
      if (self && self->fightSerial_ == fight) self->RunResult();
    });
    return;
  }
  const GameState* state = GameManager::CurrentState();
  // Raised before the move starts, so that the "Finished" event arriving meanwhile makes
  // BattleCheck leave the result to this move's callback.
  lastHitPlaying_ = true;
  PlaySpecialMoveLastHit_Boss(LastHitKey(state ? state->Progress : 1, state ? state->PassedTutorialBossesCount : 0), true,
                              [self](engine::Transform* characterParent, engine::Transform* bossParent) {
                                if (!self) return;
                                self->lastHitPlaying_ = false;
                                // Returns an avatar to the parent the callback supplies, with its
                                // local position and rotation reset so that it stands exactly on
                                // it; a missing avatar or parent is passed over.
                                auto home = [](engine::GameObject* avatar, engine::Transform* parent) {
                                  if (!avatar || !parent) return;
                                  avatar->transform().SetParent(parent, false);
                                  avatar->transform().SetLocalPosition({});
                                  avatar->transform().SetLocalRotation(engine::Quat::Identity());
                                };
                                home(self->Me.Avatar.Get(), characterParent);
                                home(self->Target.Avatar.Get(), bossParent);
                                if (engine::GameObject* avatar = self->Target.Avatar.Get()) avatar->SetActive(false);
                                self->RunResult();
                              });
}

void Boss::RunResult() {
  if (!TryStartResult()) return;
  // The side that struck last is the winner. It is copied now because the callback runs later,
  // when IsMe may have changed.
  const bool win = IsMe;
  engine::Ref<Boss> self(this);
  PlayResult(win, [self, win] {
    if (!self) return;
    if (win) self->SetRating(self->RatingContext());
    self->ShowResult(win);
  });
}

void Boss::BattleCheck() {
  engine::Ref<Boss> self(this);
  const TurnBase& defender = IsMe ? Target : Me;
  if (defender.Remaining > 0) {
    // Copied before the delay for the same reason: the branch must follow the attack that just
    // ended.
    const bool playerAttacked = IsMe;
    After(m_BattleCheckDelay, [self, playerAttacked] {
      if (!self) return;
      // After the player's attack the timing bar and camera are put away, and after a further
      // delay the boss is made ready and strikes.
      if (playerAttacked) {
        self->TimingActive(false, 0);
        self->CamActive(false);
        self->ShowBooster(self->Me.IsTheLastChance, false);
        self->After(self->m_BossFightDelay, [self] {
          if (!self) return;
          self->Target.Ready = true;
          self->TurnAction(false);
        });
        return;
      }
      // After the boss's attack the bar and camera return first; the new turn is set up only in
      // the bar's callback.
      self->CamActive(true);
      self->TimingActive(true, 0.7f, [self] {
        if (!self) return;
        self->NewTurnSetup();
        const GameState* state = GameManager::CurrentState();
        if (state && state->Progress > 1) self->ShowBooster(self->Me.IsTheLastChance, true);
        GameTutorialManager* tutorial = GameTutorialManager::Instance();
        if (self->Id == ToString(MinigameType::Boss) && state && tutorial &&
            state->Progress == tutorial->BossTutorialLevel && state->PassedTutorialBossesCount == 1) {
          // The ticket is granted before the boosters are offered, because a held ticket can make
          // them available without a loaded ad. The badges are refreshed last so that they reflect
          // it.
          tutorial->AddRWTicketForPassSecondBossTutorial();
          self->ShowBooster(true, true);
          tutorial->StartNewTutorial(NewTutorialName::SecondBossTutorial);
          self->CheckBoosterFreeAdsStatus();
        }
        if (self->m_MeReadyDelay <= 0)
          self->Me.Ready = true;
        else
          self->After(self->m_MeReadyDelay, [self] {
            if (self) self->Me.Ready = true;
          });
        self->StartMoving();
      });
    });
    return;
  }
  // The kill blow's move brings the result when it ends.
  const GameMiniManager* host = GameMiniManager::Instance();
  // Either kind of finishing move will call RunResult itself; going on here would bring the result
  // up over the running move.
  if ((host && host->isPlayFinishMove && host->isUseNewFinishMove) || lastHitPlaying_) return;
  RunResult();
}

void Boss::PlayResult(bool isWin, std::function<void()> finish) {
  if (engine::Animator* animator = Me.Animator.Get()) {
    animator->SetBool("isWin", isWin);
    animator->SetBool("isLose", !isWin);
  }
  const GameState* state = GameManager::CurrentState();
  // Read before the outro and captured by value, so the story matches the level that was fought
  // even if progress moves on meanwhile.
  const int progress = state ? state->Progress : 1;
  if (isWin) {
    engine::Ref<Boss> self(this);
    PlaySpecialMove(P_OutroWinKey, false, [self, progress] {
      if (!self) return;
      struct Story {
        int level;
        CutsceneType type;
        int index;
        float r, g, b;
      };
      static constexpr Story kStories[] = {{11, CutsceneType::bossCutscene_1, 2, 94, 94, 94},
                                           {21, CutsceneType::bossCutscene_2, 2, 0, 0, 0},
                                           {31, CutsceneType::bossCutscene_3, 1, 0, 0, 0},
                                           {41, CutsceneType::bossCutscene_4, 1, 0, 0, 0}};
      // The level must match exactly: progress 11 plays bossCutscene_1, while 12 plays none.
      for (const Story& story : kStories)
        if (story.level == progress) PlayStoryWhenFree(self->FinishCutSceneTime, story.type, story.index, story.r, story.g, story.b);
    });
    // Valued now, counted when the icon lands (or by the result step when it is still flying).
    FlyCoins(Dataset->CoinReward, GetFXTransform(Target.GO ? &Target.GO->transform() : nullptr));
  } else if (engine::Animator* animator = Target.Animator.Get()) {
    animator->SetBool("isWin", true);
    animator->SetBool("isLose", false);
  }
  // Tutorial fights, below progress 2, go to the result without the usual pause.
  After(progress < 2 ? 0.0f : m_resultDelay, std::move(finish));
}

void Boss::PlayStoryWhenFree(float delay, CutsceneType type, int index, float r, float g, float b) {
  // Not bound to the fight: the claim hides it, and a prompt claim must not drop the story.
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Tied to the game manager, which outlives the fight. While a win popup or cutscene is open the
  // call reschedules itself every quarter second with the same arguments.
  Timer::DelayedCall(delay, [type, index, r, g, b] {
    const MenuManager* hub = MenuManager::Instance();
    const CutsceneManager* cutscenes = CutsceneManager::Instance();
    // Over the open win popup the story would take the player's claim; it waits for the claim.
    if ((hub && hub->IsResultWinOpen()) || (cutscenes && cutscenes->HasOpenCutScene)) {
      PlayStoryWhenFree(kStoryRetrySeconds, type, index, r, g, b);
      return;
    }
    // Fetched again, since the pointer tested before the delay may no longer hold.
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->SetActiveCutSceneGame(true, [type, index, r, g, b] {
      if (CutsceneManager* c = CutsceneManager::Instance()) c->ActiveCutsceneCanvas2D(type, index, r, g, b, nullptr);
    });
  }, gm, /*forceEvenIfObjectIsInactive=*/true);
}

void Boss::OneMoreTurn() {
  // Gives back one HP without passing the maximum: with a maximum of 3, 0 becomes 1 and 2.5
  // becomes 3.
  Me.Remaining = std::min(Me.Remaining + 1, static_cast<float>(playerHP_));
  if (FightingPopupMenu* hud = m_fightingPopup.Get()) {
    hud->UpdateMeHP(ShownHP(Me.Remaining), false);
    hud->UpdateMeRemaining(PlayerHPPercentage());
  }
  Ready();
}

// Plays the finishing timeline on demand; the outcome follows IsMe as it stands when the timeline
// ends.
void Boss::PlayCheatFinishMove() {
  GameMiniManager* host = GameMiniManager::Instance();
  if (!host) return;
  engine::Ref<Boss> self(this);
  host->PlayFinishMoveTimeline([self] {
    if (self) self->RunResult();
  });
}
