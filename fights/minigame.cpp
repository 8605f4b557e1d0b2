/*
 * Runs the shared part of a turn-based fight: scoring the timing bar, splitting an attack into
 * blows, tracking HP and coins, and reporting the result. Show starts a fight, Ready opens the
 * player's turn, BeginAttack fixes accuracy and damage, LandBlow applies one blow at a time, and
 * EndAttack settles the turn. ShowResult then leads to a finish callback, a restart or an extra
 * turn. Two serials guard delayed work: fightSerial_ changes on Show and Hide, attemptSerial_ on
 * each NewGameSetup, and callbacks holding an old number drop out. IsMe names the attacking side
 * throughout.
 */
#include "fights/minigame.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <sstream>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/submain_database.h"
#include "core/timer.h"
#include "engine/log.h"
#include "fights/game_mini_manager.h"
#include "progression/daily_mission_manager.h"
#include "room/character_face_handler.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "services/game_review_manager.h"
#include "ui/game_pooling_manager.h"
#include "ui/menu_manager.h"

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---- Rules ----

float _Minigame::AcceptedBarSpeed(float speed) { return speed > 0 && speed <= kMaxBarSpeed ? speed : 1.0f; }

// Accuracy is 1 at angle 0 and falls linearly to 0 at 30 degrees on either side. Angles above 30
// are taken as negative turns: 345 becomes -15, which gives (30 - 15) / 30 = 0.5, while 180
// becomes -180 and is cut off at 0.
float _Minigame::GetPercentFromAnimation(float rotation) {
  float a = rotation;
  if (a > 30) a -= 360;
  const float p = (30 - std::fabs(a)) / 30;
  return p > 0 ? p : 0;
}

// Maps accuracy 0..1 to a combo of 1..5. Ties go to the even number: 0.375 gives 2.5 and so 2,
// while 0.625 gives 3.5 and so 4.
int _Minigame::ComboOf(float percentage) {
  // Round half to even, whatever rounding mode the process runs in.
  const double x = static_cast<double>(Clamp01(percentage)) * 4 + 1;
  const double down = std::floor(x);
  const double frac = x - down;
  if (frac > 0.5) return static_cast<int>(down) + 1;
  if (frac < 0.5) return static_cast<int>(down);
  return static_cast<int>(down) % 2 == 0 ? static_cast<int>(down) : static_cast<int>(down) + 1;
}

// Accuracy is clamped, so the result stays between the two ends of the range: 10..20 at 0.25 gives
// 12.5.
float _Minigame::DamageOf(engine::Vec2 range, float percentage) {
  return range.x + (range.y - range.x) * Clamp01(percentage);
}

// Total damage dealt once this many blows have landed. With damage 100, hitCount 4 and delta 1
// there are 5 parts, so the totals are 20, 40, 60 and then 100, the last blow taking the
// remainder. A fifth blow beyond the count adds another part and gives 120.
float _Minigame::DealtAfter(float damage, int hitCount, int blows, int delta) {
  const float parts = static_cast<float>(delta + hitCount);
  if (parts <= 0 || blows <= 0) return 0;
  // The attack's own blows end on exactly its damage, whatever float rounding the shares carry.
  if (hitCount > 0 && blows == hitCount) return damage;
  if (hitCount > 0 && blows > hitCount) return damage + damage * static_cast<float>(blows - hitCount) / parts;
  return damage * static_cast<float>(blows) / parts;
}

// One blow's damage is the difference of two running totals, so the shares add up to the total. In
// the example of 100 over 4 blows with delta 1, blow 3 is worth 20 and blow 4 is worth 40.
float _Minigame::BlowShare(float damage, int hitCount, int current, int delta) {
  return DealtAfter(damage, hitCount, current, delta) - DealtAfter(damage, hitCount, current - 1, delta);
}

// Rounding up keeps a fighter with 0.2 HP left at a shown 1, so 0 appears only when nothing
// remains.
int _Minigame::ShownHP(float remaining) { return std::max(0, static_cast<int>(std::ceil(remaining))); }

// Animator value for the idle pose: 1 for the middle band with both marks included, 2 below the
// low mark, 0 above the medium mark. With HP poses switched off it is 1 whatever the ratio.
float _Minigame::HPStateOf(bool poseByHp, float ratio) {
  if (!poseByHp || (ratio >= HP_CHECK_MARK_LOW && ratio <= HP_CHECK_MARK_MEDIUM)) return 1;
  if (ratio >= 0 && ratio < HP_CHECK_MARK_LOW) return 2;
  return 0;
}

// The attack's coins are floored, then divided by the blow count with the remainder dropped. A
// range of 10..20 at accuracy 0.5 gives 15, and over 4 blows that is 3 each, 12 in total. Both
// ends of the range must be positive or nothing is paid.
int _Minigame::CoinsPerBlow(engine::Vec2 coinRandom, float percentage, int hitCount) {
  if (!(coinRandom.x > 0 && coinRandom.y > 0) || hitCount <= 0) return 0;
  const float lerp = coinRandom.x + (coinRandom.y - coinRandom.x) * Clamp01(percentage);
  return static_cast<int>(std::floor(lerp)) / hitCount;
}

// The bonus is a share of the maximum HP, not of what is left, and is cut to a whole number. With
// hp 200 and 15 percent it is 30, so 100 becomes 130, while 180 stops at 200.
float _Minigame::HealthBoosted(float remaining, int hp, int percent) {
  const int bonus = hp * percent / 100;
  return std::min(remaining + static_cast<float>(bonus), static_cast<float>(hp));
}

// ---- Host side ----

void _Minigame::Show(int minigameID, const std::string& level, int coin, engine::GameObject* area,
                     engine::Animator* characterAnimator, engine::Animator* timingAnimator,
                     engine::GameObject* timingArrow, float speed, engine::Text* timingTxt, FinishAction finish,
                     CharacterFaceHandler* charFaceHandler) {
  TimingAnimator = timingAnimator;
  TimingArrow = timingArrow;
  TimingTxt = timingTxt;
  Coin = coin;
  _speed = speed;
  IsMe = true;
  finish_ = std::move(finish);
  // Taking a new number here makes delayed callbacks of the previous fight drop out when they
  // compare theirs.
  ++fightSerial_;
  inProgress_ = true;
  attackRunning_ = false;
  playerAttacks_ = 0;
  levelText_ = level;
  if (!Init(minigameID, area, characterAnimator, charFaceHandler, false, true)) {
    // No row (or an unusable one): the fight does not start and ends as a loss that pays nothing.
    engine::Log::Error("[_Minigame] {} fight {} has no usable data row; it ends without a fight", Id, minigameID);
    inProgress_ = false;
    engine::Ref<_Minigame> self(this);
    // The loss is raised at the end of the frame rather than inside Show, so the caller gets
    // control back before its finish callback runs. Hiding the fight before then clears finish_
    // and the call does nothing.
    Timer::AtEndOfFrame([self] {
      if (self) self->RaiseFinish(false, false, 0);
    }, this, /*forceEvenIfObjectIsInactive=*/true);
    return;
  }
  SetLevel(level);
  if (engine::Animator* bar = TimingAnimator.Get()) {
    // The bar's object is switched off between turns, and its animator has to keep its state
    // across that.
    bar->keepAnimatorStateOnDisable = true;
    bar->speed = AcceptedBarSpeed(_speed);
  }
}

void _Minigame::Hide() {
  StopAllSpecialMove();
  // Dropping the callback means that hiding a fight reports no result. Code that wants one must
  // call RaiseFinish before Hide.
  finish_ = nullptr;
  heldStart_ = nullptr;
  if (CharacterFaceHandler* face = Me.CharFaceHandler.Get()) face->ResetFace();
  Cleanup();
  StopMoving();
  // Ads, timers and flying coins may still call back after the fight is hidden; the new number
  // makes them return early.
  ++fightSerial_;
  inProgress_ = false;
  attackRunning_ = false;
  if (DailyMissionManager* missions = DailyMissionManager::Instance(); missions && Id == "BossBattlePass")
    missions->CheckingUpdateMissionProgress(DailyMissionType::TOURNAMENT);
}

void _Minigame::RaiseFinish(bool isWin, bool showFullScreenAd, int coinReward) {
  // Raised at most once per fight.
  if (!finish_) return;
  // The callback is moved out and the member cleared before the call, so a finish that calls back
  // into this object cannot raise it a second time, and one that starts a new fight does not have
  // its new callback wiped.
  auto finish = std::move(finish_);
  finish_ = nullptr;
  inProgress_ = false;
  finish(isWin, showFullScreenAd, coinReward);
}

// Runs the action later only if the same fight is still current. With sameAttempt it must also be
// the same attempt, so a restart cancels it; without it the action survives a restart.
void _Minigame::After(float delay, std::function<void()> action, bool sameAttempt) {
  engine::Ref<_Minigame> self(this);
  const int fight = fightSerial_;
  const int attempt = attemptSerial_;
  Timer::DelayedCall(delay, [self, fight, attempt, sameAttempt, action = std::move(action)] {
    if (!self || self->fightSerial_ != fight || (sameAttempt && self->attemptSerial_ != attempt)) return;
    action();
  }, this);
}

void _Minigame::SetCoinReward(int value) {
  _coinReward = value;
  UpdateCoin();
}

void _Minigame::UpdateCoin() {
  // The HUD shows the coins passed to Show plus those earned in this attempt. Coins still in
  // flight are left out until they land.
  if (FightingPopupMenu* hud = m_fightingPopup.Get()) hud->SetCoin(Currency::KiloFormat(Coin + _coinReward));
}

void _Minigame::SetLevel(const std::string& level) {
  if (FightingPopupMenu* hud = m_fightingPopup.Get()) hud->SetLevel(level);
}

// Without an arrow the angle is 0, which GetPercentFromAnimation scores as full accuracy.
float _Minigame::ArrowAngle() const { return TimingArrow ? TimingArrow->transform().localEulerAngles().z : 0; }

std::string _Minigame::Describe() const {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(3);
  out << "fight " << (Id.empty() ? "-" : Id) << (inProgress_ ? " running" : " ended") << "\n";
  out << "turn " << playerAttacks_ << (IsMe ? " player" : " opponent") << (Me.Ready ? " ready" : "")
      << (attackRunning_ ? " attacking" : "") << "\n";
  out << "arrow " << ArrowAngle() << " accuracy " << GetPercentFromAnimation(ArrowAngle()) << "\n";
  out << "me hp " << ShownHP(Me.Remaining) << "/" << playerHP_ << " remaining " << Me.Remaining << " damage "
      << Me.Damage.x << ".." << Me.Damage.y << "\n";
  out << "target hp " << ShownHP(Target.Remaining) << "/" << (Dataset ? Dataset->TargetHP : 0) << " remaining "
      << Target.Remaining << " damage " << Target.Damage.x << ".." << Target.Damage.y << "\n";
  const TurnBase& attacker = IsMe ? Me : Target;
  out << "attack accuracy " << attacker.Percentage << " damage " << Hit.Damage << " combo " << Hit.HitCount << " hits "
      << Hit.Current << "\n";
  out << "coins " << _coinReward << (pendingCoins_ > 0 ? " (+" + std::to_string(pendingCoins_) + " flying)" : "")
      << " reward " << (Dataset ? Dataset->CoinReward : 0) << " fails " << bossFailCount << "\n";
  return out.str();
}

// ---- Start ----

void _Minigame::InitFight(engine::GameObject* area, engine::Animator* characterAnimator,
                          CharacterFaceHandler* charFaceHandler, bool isTakeControlShowFightingPopup,
                          bool isPlayerIntro) {
  // Dataset must be set before this point, since its fields are read below without a check.
  if (Booster* booster = m_booster.Get()) booster->Init();
  const GameState* state = GameManager::CurrentState();
  const int bonusHP = state ? state->GetBonusHPPlayer() : 0;
  const int bonusDamage = state ? state->GetBonusDamagePlayer() : 0;
  // The bonuses are added once here and kept. Later resets and HP percentages use playerHP_ and
  // playerDamage_, not the raw row.
  playerHP_ = Dataset->HP + bonusHP;
  playerDamage_ = {Dataset->Damage.x + static_cast<float>(bonusDamage), Dataset->Damage.y + static_cast<float>(bonusDamage)};
  const std::string customer = state ? state->CurrentCustomer() : std::string();
  if (FightingPopupMenu* hud = m_fightingPopup.Get()) {
    hud->Init();
    hud->SetMe(customer, playerHP_, 1);
    hud->SetTarget(Dataset->Avatar, Dataset->TargetHP, 1);
  }
  if (charFaceHandler) charFaceHandler->Init(HP_CHECK_MARK_MEDIUM, HP_CHECK_MARK_LOW);
  if (area) {
    // The offset is looked up under the player's camera first, then directly under the area. If
    // neither exists, the bar offset is left as it was.
    engine::Transform* offset = area->transform().Find(std::string(ME_CAM_PATH) + "/TimingBarOffset");
    if (!offset) offset = area->transform().Find("TimingBarOffset");
    if (offset) UpdateTimingBarOffset(offset);
  }
  SetCoinReward(0);
  // The count is cleared per fight and not in NewGameSetup, so it keeps growing over restarts of
  // the same fight.
  bossFailCount = 0;
  TurnSetup(area, characterAnimator, isTakeControlShowFightingPopup, charFaceHandler, isPlayerIntro, nullptr);
  NewGameSetup();
  // The idle poses come last because they depend on Remaining, which NewGameSetup has just filled.
  CheckIdleFightingState(Me, PlayerHPPercentage());
  CheckIdleFightingState(Target, TargetHPPercentage());
}

// Puts both fighters back to full HP and base damage and clears the coins. It serves the first
// attempt and each restart after a loss, so it leaves fightSerial_ alone and the fight's finish
// callback stays in place.
void _Minigame::NewGameSetup() {
  const GameState* state = GameManager::CurrentState();
  if (FightingPopupMenu* hud = m_fightingPopup.Get()) {
    hud->SetMe(state ? state->CurrentCustomer() : std::string(), playerHP_, 1);
    hud->SetTarget(Dataset->Avatar, Dataset->TargetHP, 1);
  }
  // Coins still flying from the previous attempt carry the old number and are dropped when they
  // land.
  ++attemptSerial_;
  resultStarted_ = false;
  pendingCoins_ = 0;
  attackRunning_ = false;
  SetCoinReward(0);
  Me.Remaining = static_cast<float>(playerHP_);
  Me.Damage = playerDamage_;
  Target.Remaining = static_cast<float>(Dataset->TargetHP);
  Target.Damage = Dataset->TargetDamage;
  if (FightingPopupMenu* hud = m_fightingPopup.Get()) {
    hud->UpdateMeRemaining(PlayerHPPercentage());
    hud->UpdateTargetRemaining(TargetHPPercentage());
  }
  // Zero makes the bar text show Me.Damage.y, so the damage has to be assigned before this call.
  TimingText(0);
}

// Restores base damage, which ends a damage boost from an earlier turn. HP is left untouched.
void _Minigame::NewTurnSetup() {
  Me.Damage = playerDamage_;
  Target.Damage = Dataset->TargetDamage;
  TimingText(0);
}

void _Minigame::Ready() {
  // BeginAttack refuses a fighter whose flag is not set, and clears it again, so each call here
  // allows one player attack.
  Me.Ready = true;
  TimingActive(true, 0);
  CamActive(true);
  ShowBooster(false, true);
  NewTurnSetup();
  for (TurnBase* fighter : {&Me, &Target})
    if (engine::Animator* animator = fighter->Animator.Get()) {
      animator->SetBool("isWin", false);
      animator->SetBool("isLose", false);
    }
  CheckIdleFightingState(Me, PlayerHPPercentage());
  CheckIdleFightingState(Target, TargetHPPercentage());
  if (CharacterFaceHandler* face = Me.CharFaceHandler.Get()) face->SetFaceBehaviourBaseOnHp(PlayerHPPercentage());
}

// ---- Timing bar ----

void _Minigame::TimingActive(bool isActive, float delayTime, std::function<void()> finish) {
  engine::Animator* bar = TimingAnimator.Get();
  if (bar) {
    bar->speed = AcceptedBarSpeed(_speed);
    // The animator is switched at once, while the bar's object may follow after the delay.
    bar->SetEnabled(isActive);
  }
  engine::Ref<engine::Animator> ref(bar);
  auto show = [ref, isActive, finish = std::move(finish)] {
    if (engine::Animator* b = ref.Get(); b && b->gameObject().activeSelf() != isActive) b->gameObject().SetActive(isActive);
    if (finish) finish();
  };
  // Only showing can be delayed; hiding takes effect at once. The finish callback runs with the
  // switch, even when there is no bar.
  if (isActive && delayTime > 0)
    After(delayTime, std::move(show), /*sameAttempt=*/false);
  else
    show();
}

void _Minigame::TimingPlay(bool timingAnimatorEnable, float damage) {
  if (engine::Animator* bar = TimingAnimator.Get()) bar->SetEnabled(timingAnimatorEnable);
  // Zero damage means that only the bar's animation is being started or stopped, with no number to
  // show.
  if (damage == 0) return;
  TimingText(damage);
  engine::Animator* bar = TimingAnimator.Get();
  if (bar && bar->gameObject().activeSelf() && TimingTxt)
    if (GamePoolingManager* pool = GamePoolingManager::Instance())
      pool->AddTimingEffect(std::to_string(static_cast<int>(damage)), TimingTxt->gameObject().transform().position());
}

void _Minigame::TimingText(float value) {
  engine::Text* text = TimingTxt.Get();
  if (!text) return;
  // Zero stands for the most the player can deal this turn, the upper end of the range including a
  // boost. The text is floored, so 27.9 reads 27.
  const float shown = value == 0 ? Me.Damage.y : value;
  text->SetText(std::to_string(static_cast<long long>(std::floor(shown))));
}

// ---- Boosters ----

void _Minigame::ShowBooster(bool health, bool damage) {
  if (Booster* booster = m_booster.Get()) booster->Show(health, damage);
}

void _Minigame::CheckBoosterFreeAdsStatus() {
  if (Booster* booster = m_booster.Get()) booster->CheckBoosterFreeAds();
}

void _Minigame::ShowFightingAndBoosterPopup(bool) {
  ShowBooster(SupportHealthBooster(), true);
  if (FightingPopupMenu* hud = m_fightingPopup.Get()) hud->gameObject().SetActive(true);
  if (CharacterFaceHandler* face = Me.CharFaceHandler.Get()) face->SetFaceBehaviourBaseOnHp(PlayerHPPercentage());
}

void _Minigame::StartUncovered() {
  if (!inProgress_) return;
  ShowFightingAndBoosterPopup(true);
  StartMoving();
  // The held start is emptied before it runs, so it runs once even if uncovering happens again.
  if (auto start = std::move(heldStart_)) {
    heldStart_ = nullptr;
    start();
  }
}

namespace {
int SubmainBoost(bool health) {
  const GameState* state = GameManager::CurrentState();
  // A boost of 0 percent leaves HP and damage as they are.
  if (!state) return 0;
  return health ? SubmainDatabase::HealthBoosterPercent(state->Submain.Level)
                : SubmainDatabase::DamageBoosterPercent(state->Submain.Level);
}
}  // namespace

void _Minigame::HealthClicked() {
  const GameState* state = GameManager::CurrentState();
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  if (state && analytics && state->Progress == 1 && state->PassedTutorialBossesCount == 1 &&
      !state->IsTutorialFinished(NewTutorialName::Prologue) && state->IsFinishFTUEStep(14))
    analytics->FTUE_Events(16);
  RequestBooster("Health", [](_Minigame* self) {
    // This runs only after the ad's reward. The boost changes Remaining, so the HUD number, the
    // bar, the pose and the face must all be refreshed from it.
    self->Me.Remaining = HealthBoosted(self->Me.Remaining, self->playerHP_, SubmainBoost(true));
    if (FightingPopupMenu* hud = self->m_fightingPopup.Get()) {
      hud->UpdateMeHP(ShownHP(self->Me.Remaining), false);
      hud->UpdateMeRemaining(self->PlayerHPPercentage());
    }
    self->CheckIdleFightingState(self->Me, self->PlayerHPPercentage());
    if (CharacterFaceHandler* face = self->Me.CharFaceHandler.Get())
      face->SetFaceBehaviourBaseOnHp(self->PlayerHPPercentage());
    if (Booster* booster = self->m_booster.Get()) booster->ShowHealth(false);
    if (GameRoomManager* room = GameRoomManager::Instance()) room->PlayHealthBooster(HEALTH_BOOSTER, 2);
  });
}

void _Minigame::DamageClicked() {
  const GameState* state = GameManager::CurrentState();
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  if (state && analytics && state->Progress == 1 && !state->IsTutorialFinished(NewTutorialName::Prologue)) {
    if (state->PassedTutorialBossesCount == 2) analytics->FTUE_Events(20);
    if (state->PassedTutorialBossesCount == 1) {
      if (!state->IsFinishFTUEStep(9))
        analytics->FTUE_Events(8);
      else if (state->IsFinishFTUEStep(14))
        analytics->FTUE_Events(15);
    }
  }
  RequestBooster("Damage", [](_Minigame* self) {
    // Only the upper end of the range grows. With 10..20 and 50 percent it becomes 10..30, so
    // accuracy 0.5 deals 20 instead of 15, while accuracy 0 still deals 10. The next NewTurnSetup
    // takes the boost away.
    self->Me.Damage.y += self->Me.Damage.y * static_cast<float>(SubmainBoost(false)) / 100.0f;
    self->TimingText(self->Me.Damage.y);
    if (Booster* booster = self->m_booster.Get()) booster->ShowDamage(false);
    if (GameRoomManager* room = GameRoomManager::Instance()) room->PlayDamageBooster(DAMAGE_BOOSTER, 2);
  });
}

void _Minigame::RequestBooster(const char* type, std::function<void(_Minigame*)> apply) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigameBooster(Lower(Id), type);
  GameAdsManager* ads = GameAdsManager::Instance();
  // Without an ads manager there is no reward, so the booster is not applied.
  if (!ads) return;
  engine::Ref<_Minigame> self(this);
  // The ad can outlast the fight, and the reward must not reach a later one. The attempt number is
  // not compared.
  const int fight = fightSerial_;
  // An ad without reward changes nothing.
  ads->ShowRewardedVideo([self, fight, apply = std::move(apply)] {
    if (self && self->fightSerial_ == fight) apply(self.Get());
  }, nullptr);
}

// ---- Attack ----

bool _Minigame::BeginAttack(bool isMe) {
  TurnBase& attacker = isMe ? Me : Target;
  // A tap outside a running fight or before the attacker is ready is turned down without changing
  // anything.
  if (!inProgress_ || !attacker.Ready) return false;
  if (Booster* booster = m_booster.Get()) {
    booster->ShowHealth(false);
    booster->ShowDamage(false);
  }
  // Later steps take attacker and defender from IsMe, so it has to be set before a blow can land.
  IsMe = isMe;
  Hit.Reset();
  attacker.Ready = false;
  // The arrow is read before TimingPlay stops the bar below. Accuracy and damage are fixed here
  // for the whole attack; the blows only divide them.
  attacker.Percentage = isMe ? GetPercentFromAnimation(ArrowAngle()) : FindTargetAttack();
  Hit.Damage = DamageOf(attacker.Damage, attacker.Percentage);
  TimingPlay(false, Hit.Damage);
  if (isMe) ++playerAttacks_;
  return true;
}

void _Minigame::TurnAction(bool isMe) {
  if (!isMe) return;
  // Reports Hit.Damage, so BeginAttack must have set it already.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->MinigameTap(Lower(Id), Hit.Damage, DestroyPercent());
}

void _Minigame::ClickedCallback(bool, TurnBase&, TurnBase&) {}

void _Minigame::UpdateStyleCombo(engine::Animator* animator, int style, int combo) {
  if (!animator) return;
  animator->SetFloat("Style2", static_cast<float>(style));
  animator->SetInteger("Combo", combo);
}

bool _Minigame::LandBlow() {
  // A blow event arriving when no attack runs, for instance after EndAttack, changes nothing.
  if (!attackRunning_) return false;
  TurnBase& attacker = IsMe ? Me : Target;
  TurnBase& defender = IsMe ? Target : Me;
  if (engine::Animator* animator = defender.Animator.Get()) {
    // The same 1..5 scale as ComboOf, but unrounded: accuracy 0.625 gives 3.5.
    animator->SetFloat("Hit", Clamp01(attacker.Percentage) * 4 + 1);
    animator->SetTrigger("Hited");
  }
  // The counter goes up before the damage step, which expects the first blow to be number 1 when
  // it saves the defender's starting HP.
  ++Hit.Current;
  if (FightingPopupMenu* hud = m_fightingPopup.Get()) hud->PlayHitCount(Hit.Current);
  engine::Transform* at = defender.GO ? &defender.GO->transform() : nullptr;
  DamageCheckLive(GetFXTransform(at));
  return true;
}

void _Minigame::DamageCheckLive(engine::Vec3 hitPosition) {
  TurnBase& defender = IsMe ? Target : Me;
  // The share is used only for the floating number. HP comes from the running total instead, so
  // rounding in single shares cannot build up.
  const float share = BlowShare(Hit.Damage, Hit.HitCount, Hit.Current, Hit.Delta);
  // HP is taken from what the defender had before the attack, so an attack dealing exactly the
  // remaining HP leaves exactly 0 and the shown HP agrees with the bar.
  if (Hit.Current == 1) Hit.DefenderStart = defender.Remaining;
  // Starting at 90 HP, an attack of 100 over 4 blows with delta 1 leaves 70, 50, 30 and then 0,
  // where the last value would be -10 without the lower limit.
  defender.Remaining = std::max(0.0f, Hit.DefenderStart - DealtAfter(Hit.Damage, Hit.HitCount, Hit.Current, Hit.Delta));
  const int shown = ShownHP(defender.Remaining);
  FightingPopupMenu* hud = m_fightingPopup.Get();
  GamePoolingManager* pool = GamePoolingManager::Instance();
  if (IsMe) {
    if (hud) hud->SetTarget("", shown, TargetHPPercentage());
    // The blow's coins are valued now and added when their icon lands.
    FlyCoins(CoinsPerBlow(Dataset->CoinRandom, Me.Percentage, Hit.HitCount), hitPosition);
  } else {
    if (hud) hud->SetMe("", shown, PlayerHPPercentage());
    if (CharacterFaceHandler* face = Me.CharFaceHandler.Get()) face->SetFaceBehaviourBaseOnHp(PlayerHPPercentage());
  }
  // The number is cut to a whole one, so a share of 16.7 shows as 16.
  if (pool) pool->AddHitDamageEffect(std::to_string(static_cast<int>(share)), hitPosition);
  if (CharacterFaceHandler* face = Me.CharFaceHandler.Get()) face->SetHitFace();
  if (hud) hud->SetHited(!IsMe);
}

void _Minigame::FlyCoins(int coins, engine::Vec3 from) {
  if (coins <= 0) return;
  // Coins count as pending until their icon lands, so ShowResult can still add those that have not
  // arrived.
  pendingCoins_ += coins;
  engine::Ref<_Minigame> self(this);
  const int fight = fightSerial_;
  const int attempt = attemptSerial_;
  auto land = [self, fight, attempt, coins] {
    // Besides a changed fight or attempt, too few pending coins also stop the landing: ShowResult
    // has then already counted them, and adding them here would pay twice.
    if (!self || self->fightSerial_ != fight || self->attemptSerial_ != attempt || self->pendingCoins_ < coins) return;
    self->pendingCoins_ -= coins;
    self->SetCoinReward(self->_coinReward + coins);
  };
  FightingPopupMenu* hud = m_fightingPopup.Get();
  engine::RectTransform* icon = hud ? hud->Coin() : nullptr;
  GamePoolingManager* pool = GamePoolingManager::Instance();
  // With no pool or no icon to fly to, the coins are credited immediately.
  if (pool && icon)
    pool->AddCoinEffect(from, icon->gameObject().transform().position(), land);
  else
    land();
}

bool _Minigame::EndAttack() {
  if (!attackRunning_) return false;
  // Cleared first, so a repeated end event returns false and late blows are ignored while the turn
  // is being settled.
  attackRunning_ = false;
  DamageCheck();
  ResetTurn();
  EndTurn();
  return true;
}

void _Minigame::DamageCheck() {
  FightingPopupMenu* hud = m_fightingPopup.Get();
  if (IsMe) {
    if (hud) hud->UpdateTargetRemaining(TargetHPPercentage());
  } else {
    if (hud) hud->UpdateMeRemaining(PlayerHPPercentage());
    if (CharacterFaceHandler* face = Me.CharFaceHandler.Get()) face->SetFaceBehaviourBaseOnHp(PlayerHPPercentage());
  }
  // Checked after both sides' attacks, and the low mark itself already counts as the last chance.
  Me.IsTheLastChance = PlayerHPPercentage() <= HP_CHECK_MARK_LOW;
  if (IsMe)
    CheckIdleFightingState(Target, TargetHPPercentage());
  else
    CheckIdleFightingState(Me, PlayerHPPercentage());
}

void _Minigame::ResetTurn(TurnBase& fighter) {
  if (SupportLocalMove()) MoveHome(fighter);
  if (engine::Animator* animator = fighter.Animator.Get()) {
    // Zero clears the values set for the attack and the hit, so neither fighter carries a combo or
    // hit strength into the next turn.
    animator->SetFloat("Style2", 0);
    animator->SetInteger("Combo", 0);
    animator->SetFloat("Hit", 0);
  }
}

void _Minigame::ResetTurn() {
  ResetTurn(Me);
  ResetTurn(Target);
}

void _Minigame::EndTurn() {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->StopBooster(DAMAGE_BOOSTER);
  // The bar stays hidden until TimingActive shows it again, as Ready does.
  if (engine::Animator* bar = TimingAnimator.Get(); bar && bar->gameObject().activeSelf()) bar->gameObject().SetActive(false);
}

void _Minigame::CheckIdleFightingState(TurnBase& fighter, float healthRemaining) {
  engine::Animator* animator = fighter.Animator.Get();
  if (!animator) return;
  const GameMiniManager* host = GameMiniManager::Instance();
  // With no host, poses follow HP as if the option were on.
  animator->SetFloat("HPState", HPStateOf(!host || host->isUseIdlePoseHP, healthRemaining));
}

float _Minigame::TargetHPPercentage() const {
  // A missing row or zero maximum gives 0 instead of a division by zero.
  return Dataset && Dataset->TargetHP > 0 ? Target.Remaining / static_cast<float>(Dataset->TargetHP) : 0;
}

float _Minigame::PlayerHPPercentage() const {
  return playerHP_ > 0 ? Me.Remaining / static_cast<float>(playerHP_) : 0;
}

float _Minigame::DestroyPercent() const {
  if (!Dataset || Dataset->TargetHP <= 0) return 0;
  const float hp = static_cast<float>(Dataset->TargetHP);
  // Percent of the target's HP already taken: with 200 HP and 50 left it is 75.
  return (hp - Target.Remaining) / hp * 100;
}

// ---- Result ----

bool _Minigame::TryStartResult() {
  // One result step per attempt: a kill blow's move and the attack's "Finished" may both ask.
  if (resultStarted_) return false;
  // NewGameSetup clears this for a restart, and the extra turn clears it itself; otherwise the
  // next end of the fight would show no result.
  resultStarted_ = true;
  // Blocks further taps by the player while the result is on its way.
  Me.Ready = false;
  return true;
}

void _Minigame::SetRating(ReviewMinigameType type) {
  if (GameReviewManager* review = GameReviewManager::Instance()) review->SetPreviousFunction(std::string(ToString(type)));
}

void _Minigame::ShowResult(bool isPlayerWin) {
  // Coins still flying count now, so the popup shows what the host pays.
  if (pendingCoins_ > 0) {
    const int flying = pendingCoins_;
    // Zeroing the pending count is what makes icons that land later skip their payment.
    pendingCoins_ = 0;
    SetCoinReward(_coinReward + flying);
  }
  // The amount is copied after the flying coins are added, so the popup, the analytics and the
  // finish callback all use the same number.
  const int c = _coinReward;
  const GameState* state = GameManager::CurrentState();
  const int progress = state ? state->Progress : 1;
  MenuManager* hub = MenuManager::Instance();
  engine::Ref<_Minigame> self(this);
  const std::string name = Lower(Id);
  if (isPlayerWin) {
    if (CharacterFaceHandler* face = Me.CharFaceHandler.Get()) face->SetWinnerFace();
    // Early progress or a missing menu manager skips the popup and finishes at once. At progress 1
    // or below the win pays 0; with only the menu missing it pays the full amount.
    if (progress <= 1 || !hub) {
      RaiseFinish(true, false, progress <= 1 ? 0 : c);
      return;
    }
    const int fight = fightSerial_;
    auto ok = [self, fight, c, name] {
      if (!self || self->fightSerial_ != fight) return;
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
        analytics->MinigameWin(name, c, 1);
        analytics->MinigameWinAds(name, c);
      }
      GameAdsManager* ads = GameAdsManager::Instance();
      auto paid = [self, fight, c] {
        if (!self || self->fightSerial_ != fight) return;
        if (GameState* s = GameManager::CurrentState()) s->AddCoin(c);
        // The finish must come before Hide, which clears the callback.
        self->RaiseFinish(true, true, 2 * c);
        self->Hide();
      };
      auto unpaid = [self, fight, c] {
        if (!self || self->fightSerial_ != fight) return;
        self->RaiseFinish(true, true, c);
        self->Hide();
      };
      // With no ads manager the fight ends as if the ad gave no reward, paying the single amount,
      // so the popup's button still leads somewhere.
      if (ads)
        ads->ShowRewardedVideo(paid, unpaid);
      else
        unpaid();
      if (MenuManager* h = MenuManager::Instance()) h->DisplayRating([] {});
    };
    auto back = [self, fight, c, name] {
      if (!self || self->fightSerial_ != fight) return;
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigameWin(name, c, 0);
      self->RaiseFinish(true, true, c);
      self->Hide();
    };
    hub->ShowResultWin(c, ok, back);
    return;
  }
  if (progress <= 1 || !hub) {
    RaiseFinish(false, false, 0);
    return;
  }
  // Only boss fights count losses, and the count includes the loss now being shown.
  if (Id == ToString(MinigameType::Boss)) ++bossFailCount;
  const int fight = fightSerial_;
  // A restart stays within the same fight: fightSerial_ and the finish callback are kept, while
  // HP, coins and the attempt number start anew.
  auto restart = [self, fight] {
    if (!self || self->fightSerial_ != fight) return;
    self->NewGameSetup();
    self->Ready();
  };
  auto ok = [self, fight, c, name, restart] {
    if (!self || self->fightSerial_ != fight) return;
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
      analytics->MinigameLose(name, c, 1);
      analytics->MinigameLoseAds(name, c);
    }
    auto more = [self, fight] {
      if (!self || self->fightSerial_ != fight) return;
      // The extra turn skips NewGameSetup, so the flag has to be cleared here for that turn to end
      // in a result of its own.
      self->resultStarted_ = false;
      self->OneMoreTurn();
    };
    // A watched ad gives one more turn; an unrewarded ad or a missing ads manager starts the
    // attempt over.
    if (GameAdsManager* ads = GameAdsManager::Instance())
      ads->ShowRewardedVideo(more, restart);
    else
      restart();
  };
  // Going back from a loss also restarts the attempt and does not raise the finish callback. Boss
  // and punch fights first ask for their own ad.
  auto back = [self, fight, c, name, restart] {
    if (!self || self->fightSerial_ != fight) return;
    if (GameRoomManager* room = GameRoomManager::Instance()) {
      if (self->Id == ToString(MinigameType::Boss))
        room->PlayISBossLoseIfAvailable(0.2f, nullptr);
      else if (self->Id == ToString(MinigameType::Punch))
        room->PlayISPracticeLoseIfAvailable(0.2f, nullptr);
    }
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigameLose(name, c, 0);
    restart();
  };
  hub->ShowResultLose(c, bossFailCount, ok, back);
}
