#pragma once
// The timing fight shared by the punch practice, the story boss and the battle-pass boss: a
// swinging arrow stopped by a tap gives the attack's accuracy, the accuracy its damage and its
// number of blows, and the blows arrive as the attack clip's "Target" events, split the damage
// between them and end with "Finished". One controller per kind lives on the fight's 2-D panel and
// serves every fight of its kind; every pause runs on the shared timer with the controller as
// owner, so hiding the panel drops what a fight still had pending.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/minigame_database.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/text.h"
#include "fights/booster.h"
#include "fights/fighting_popup_menu.h"
#include "fights/minigame_type.h"
#include "fights/turn_base.h"

class CharacterFaceHandler;

class _Minigame : public engine::Component {
 public:
  using FinishAction = std::function<void(bool isWin, bool showFullScreenAd, int coinReward)>;

  static constexpr float HP_CHECK_MARK_MEDIUM = 0.6667f;
  static constexpr float HP_CHECK_MARK_LOW = 0.3333f;
  static constexpr float kMaxBarSpeed = 2.25f;
  static constexpr const char* DAMAGE_BOOSTER = "DamageBooster";
  static constexpr const char* HEALTH_BOOSTER = "HealthBooster";

  engine::Ref<Booster> m_booster;
  engine::Ref<FightingPopupMenu> m_fightingPopup;
  float m_ClickActionDelay = 0.5f;
  float m_BattleCheckDelay = 0.25f;
  float m_BossFightDelay = 1.0f;
  float m_MeReadyDelay = 0.2f;
  float m_resultDelay = 1.0f;
  float FinishCutSceneTime = 3.8f;

  std::string Id;
  int Coin = 0;
  float _speed = 1;
  TurnBase Me, Target;
  bool IsMe = true;
  ::Hit Hit;
  std::shared_ptr<MinigameDataSet> Dataset;  // the fight's own copy of its row
  int bossFailCount = 0;

  engine::Ref<engine::Animator> TimingAnimator;
  engine::Ref<engine::GameObject> TimingArrow;
  engine::Ref<engine::Text> TimingTxt;

  // ---- Staging fields ----
  static constexpr const char* OUTRO_WIN_PATH = "SpecialMove/OutroWin";
  static constexpr const char* ME_CAM_PATH = "Stage/CM CamP1";
  static constexpr const char* TARGET_CAM_PATH = "Stage/CM CamP2";
  static constexpr const char* P_OutroWinKey = "OutroWin";
  engine::Ref<engine::GameObject> minigame3D;
  engine::Ref<engine::GameObject> parentCamera, meCamera, targetCamera;
  engine::Ref<engine::VirtualCamera> meVirtualCam, targetVirtualCam;
  engine::Vec3 targetCamPos{-4.299988f, 4.039978f, -4.469978f};
  engine::Vec3 targetCamRot{9.694f, 33.812f, 0.641f};
  std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> SpecialMove;
  engine::Ref<engine::GameObject> lookingTarget;
  bool IsPlayerUpdateLookingDir = false, IsTargetUpdateLookingDir = false;
  bool isMoveLeft = false;
  float stepMove = 1.5f;
  float distanceInCombatTurn = 1.7f;
  float movingSpeedInCombatTurn = 0.5f;
  std::function<void(bool, TurnBase&, TurnBase&)> movingFinishAction;
  engine::Ref<engine::GameObject> EnemyTrans;
  engine::Vec3 TargetOriginPosition{}, TargetOriginRotation{};

  // ---- Rules (pure) ----
  // The bar's playback speed: `speed` when 0 < speed <= 2.25, else 1.
  static float AcceptedBarSpeed(float speed);
  // Accuracy of the arrow's local z angle: 1 at the centre, 0 from 30 degrees on either side.
  static float GetPercentFromAnimation(float rotation);
  // Number of blows: round-half-to-even(4p + 1), p clamped to 0..1.
  static int ComboOf(float percentage);
  static float DamageOf(engine::Vec2 range, float percentage);
  // What the first `blows` blows of an attack of `hitCount` blows dealing `damage` deal together:
  // damage / (hitCount + delta) a blow, the last adding delta shares; exactly `damage` after them all.
  static float DealtAfter(float damage, int hitCount, int blows, int delta = 2);
  // The share of blow `current` (1-based) of such an attack.
  static float BlowShare(float damage, int hitCount, int current, int delta = 2);
  // HP shown: the smallest whole number not below `remaining`, at least 0.
  static int ShownHP(float remaining);
  // "HPState": 1 with the switch off or in the middle band, 2 below it, 0 above.
  static float HPStateOf(bool poseByHp, float ratio);
  // Coins of one blow: floor(lerp(min, max, p)) div hitCount; 0 unless both ends are above 0.
  static int CoinsPerBlow(engine::Vec2 coinRandom, float percentage, int hitCount);
  // HP after the health booster: + hp x percent / 100 (integer), at most hp.
  static float HealthBoosted(float remaining, int hp, int percent);

  // ---- Host side ----
  void Show(int minigameID, const std::string& level, int coin, engine::GameObject* minigame3D,
            engine::Animator* characterAnimator, engine::Animator* timingAnimator, engine::GameObject* timingArrow,
            float speed, engine::Text* timingTxt, FinishAction finish, CharacterFaceHandler* charFaceHandler);
  void Hide();
  virtual void AlertObservers(const std::string& key, const std::string& value) = 0;
  virtual void OneMoreTurn() = 0;
  virtual std::string Info() const { return {}; }
  virtual bool SupportLocalMove() const { return false; }
  virtual bool SupportHealthBooster() const { return false; }
  // The battle-pass fight's 3-D arena, which the finishing move hands to its timeline.
  virtual engine::GameObject* Battle3DObj() const { return nullptr; }
  void ShowFightingAndBoosterPopup(bool isActive);
  // A screen over the fight (the versus screen) is closed: the HUD, the boosters and the
  // circling come up, and a start held behind the screen goes on (the bar, then the first turn).
  void StartUncovered();
  // The tap area's action.
  virtual void Clicked() = 0;
  void HealthClicked();
  void DamageClicked();

  int CoinReward() const { return _coinReward; }
  void SetCoinReward(int value);
  FightingPopupMenu* FightingPopup() const { return m_fightingPopup.Get(); }
  int PlayerHP() const { return playerHP_; }
  engine::Vec2 PlayerDamage() const { return playerDamage_; }
  bool InProgress() const { return inProgress_; }
  bool AttackRunning() const { return attackRunning_; }
  // The arrow's local z angle now (0 to 360), 0 without an arrow.
  float ArrowAngle() const;
  // What the driver's `fight` prints.
  virtual std::string Describe() const;

  // ---- Shared operations ----
  void Ready();
  void TimingActive(bool isActive, float delayTime, std::function<void()> finish = nullptr);
  void TimingPlay(bool timingAnimatorEnable, float damage);
  void TimingText(float value);
  void ShowBooster(bool health, bool damage);
  void CheckBoosterFreeAdsStatus();
  static void UpdateStyleCombo(engine::Animator* animator, int style, int combo);
  void CheckIdleFightingState(TurnBase& fighter, float healthRemaining);
  float TargetHPPercentage() const;
  float PlayerHPPercentage() const;
  float DestroyPercent() const;
  void UpdateCoin();
  void SetLevel(const std::string& level);

  // ---- Staging ----
  void UpdateTimingBarOffset(engine::Transform* parent);
  virtual void TurnSetup(engine::GameObject* area, engine::Animator* characterAnimator,
                         bool isTakeControlShowFightingPopup, CharacterFaceHandler* charFaceHandler, bool isPlayIntro,
                         std::function<void()> introFinish);
  virtual void Cleanup();
  void CamActive(bool isMe);
  void ShakeCam();
  void StartMoving();
  void StopMoving();
  static engine::Vec3 CombatDirection(float areaYaw);
  engine::Vec3 CalculateCombatPosition(engine::Transform& targetPos, float distance) const;
  engine::GameObject* GetSpecialObjectWithKey(const std::string& key) const;
  engine::GameObject* PlaySpecialMove(const std::string& key, bool autoHide, std::function<void()> finish);
  void PlaySpecialMoveLastHit_Boss(const std::string& key, bool autoHide,
                                   std::function<void(engine::Transform*, engine::Transform*)> finish);
  void HideSpecialMove(const std::string& key);
  void StopAllSpecialMove();
  static engine::Vec3 GetFXTransform(engine::Transform* transform);
  // The intro special move's key for this fight.
  static std::string IntroKey(int progress, int passedTutorialBosses);

 protected:
  void Update() override;

  // The variant's start: sets `Id` and `Dataset`; false when the fight cannot run.
  virtual bool Init(int id, engine::GameObject* area, engine::Animator* characterAnimator,
                    CharacterFaceHandler* charFaceHandler, bool isTakeControlShowFightingPopup, bool isPlayerIntro) = 0;
  // The common start, after the variant has its row.
  void InitFight(engine::GameObject* area, engine::Animator* characterAnimator, CharacterFaceHandler* charFaceHandler,
                 bool isTakeControlShowFightingPopup, bool isPlayerIntro);
  virtual void NewGameSetup();
  virtual void NewTurnSetup();
  virtual float FindTargetAttack() { return 0; }
  // The common attack steps 1 to 5; false when the attacker is not ready.
  bool BeginAttack(bool isMe);
  // Logs a player's tap.
  virtual void TurnAction(bool isMe);
  virtual void ClickedCallback(bool isMe, TurnBase& me, TurnBase& opponent);
  // The common steps of a blow; false for a stray event outside an attack.
  bool LandBlow();
  void DamageCheckLive(engine::Vec3 hitPosition);
  // The common steps of an attack's end; false for a stray event.
  bool EndAttack();
  void DamageCheck();
  void ResetTurn(TurnBase& fighter);
  void ResetTurn();
  void EndTurn();
  virtual void ShowResult(bool isPlayerWin);
  // Starts the result step once per attempt.
  bool TryStartResult();
  void RaiseFinish(bool isWin, bool showFullScreenAd, int coinReward);
  // Runs `action` after `delay` s while this fight (and attempt) is the current one.
  void After(float delay, std::function<void()> action, bool sameAttempt = true);
  void SetRating(ReviewMinigameType type);
  void MoveHome(TurnBase& fighter);
  // Coins valued now, counted when their icon lands on the HUD (or by the result step).
  void FlyCoins(int coins, engine::Vec3 from);
  // Logs the booster, requests its rewarded ad and applies it when the ad pays.
  void RequestBooster(const char* type, std::function<void(_Minigame*)> apply);
  void Approach(bool isMe);

  engine::Routine Moving();

  int playerHP_ = 0;
  engine::Vec2 playerDamage_{};
  int _coinReward = 0;
  int pendingCoins_ = 0;   // valued at their blows, still flying
  int fightSerial_ = 0;    // a new fight or its end
  int attemptSerial_ = 0;  // a new attempt (restart) of the fight
  bool inProgress_ = false;
  bool attackRunning_ = false;
  bool resultStarted_ = false;
  int playerAttacks_ = 0;
  std::string levelText_;
  // Set by a variant whose start a screen covers: TurnSetup keeps the bar and the first turn
  // until StartUncovered.
  bool holdStartUntilUncovered_ = false;

 private:
  std::function<void()> heldStart_;
  FinishAction finish_;
  engine::RoutineId c_Moving;
  engine::Ref<engine::GameObject> characterRoot_;
};
