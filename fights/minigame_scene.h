#pragma once
// The machine scene "Mini_Hammer": one blow at the punch machine or the hammer machine. The
// player taps once while the timing bar's arrow swings; the character strikes, the machine shows
// the score, a new best is kept, the league board and the win popup follow, and leaving pays the
// reward once the host's loading fade is over.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/text.h"

#include "fights/machines.h"
#include "fights/minigame_machine_data.h"
#include "room/exercise.h"

enum class _MinigameCameraStep { OPEN = 0, ZOOM = 1, SCORE = 2 };

class _MinigameScene : public engine::Component {
 public:
  static constexpr float kTapDelaySeconds = 1.5f;
  static constexpr float kBoosterCheckSeconds = 2.0f;
  static constexpr float kDefaultBarSpeed = 0.25f;
  static constexpr float kMaxBarSpeed = 3.0f;
  // Arrow angles (degrees) from upright at which a tap scores nothing above the lowest score.
  static constexpr float kTimingWindow = 30.0f;
  static constexpr const char* kDamageBooster = "DamageBooster";

  // The open scene; none once the player leaves (animation events then no longer reach it).
  static _MinigameScene* Instance() { return instance_.Get(); }
  // Which machine the scene shows: Mini_Punch, or Mini_Hammer (set by the training room).
  static inline ::Exercise Exercise = ::Exercise::Mini_Punch;
  // The reward of the current blow.
  static inline double _rewardValue = 0;

  // ---- Set in the scene ----
  std::vector<engine::Ref<engine::GameObject>> camerasPunch, camerasHammer;  // one per camera step
  float slowMotion = 1;
  engine::Ref<engine::Text> bestScoreText;
  engine::Ref<engine::GameObject> tapButton;
  engine::Ref<engine::GameObject> characterPlaceholder;
  engine::Ref<engine::GameObject> characterStandPoint;
  engine::Ref<engine::GameObject> punchMachine, hammerMachine;
  engine::Ref<engine::GameObject> timingBar;
  engine::Ref<engine::GameObject> timingArrow;
  engine::Ref<engine::Animator> timingAnimator;
  engine::Ref<engine::Text> timingText;
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<engine::GameObject> leaderBoardButton;
  engine::Ref<engine::GameObject> damageBoosterButton;

  // ---- The rules ----
  // The timing fraction of an arrow angle: 1 upright, 0 at 30 degrees or more to either side.
  static float GetPercentFromAnimation(float rotation);
  // The blow's score: max(lowest, perfect * fraction), its magnitude capped by the machine.
  static float ScoreOf(const _MinigameMachineLocalData& data, float percentage);
  // The bar speed of a row: its own when above 0 and at most 3, else 0.25.
  static float BarSpeed(float timingSpeed);
  // The perfect score as the bar writes it: rounded to two decimals (half to even), in hundredths.
  static int PerfectScoreText(float perfect);
  // A score in hundredths as the best-score text shows it ("0000").
  static std::string FormatScore(int hundredths);

  // ---- Flow ----
  // The host has loaded the scene: aiming starts; taps are taken 1.5 s later.
  void Init(engine::GameObject* character);
  void OnClicked();
  // Leaves without a reward, only before the blow.
  void OnBack();
  void DamageClicked();
  void OnClickLeaderBoard();
  // Spins the punch machine's reels to 69.69, nothing after.
  void OnTestSpin();
  void AlertObservers(const std::string& key, const std::string& value);
  void Result();
  void ShowPopupWin();
  void BackToHome(double rewardExtraValue);
  void InitMachine();
  // Hides the main-screen objects of every group of the popup hub.
  void InitUI();
  void TimingPlay(bool value, bool damage);
  void HideTimingText();

  // ---- What the scene shows (the driver prints it) ----
  int BestScore() const;
  void SetBestScore(int value);
  _MinigameCameraStep CameraStep() const { return cameraStep_; }
  void SetCameraStep(_MinigameCameraStep step);
  Machines* machine() const { return machine_.Get(); }
  const _MinigameMachineLocalData& machineData() const { return _machineData; }
  bool HasRow() const { return hasRow_; }
  float ArrowAngle() const;
  float TimingPercentage() const { return _timingPercentage; }
  float Score() const { return _score; }
  bool IsPlay() const { return _isPlay; }
  bool IsInteract() const { return _isInteract; }
  bool IsBestScore() const { return _isBestScore; }
  bool ResultStarted() const { return resultStarted_; }
  // The machine's score in hundredths once its reels have stopped, else nothing.
  std::optional<int> MachineScore() const { return machineScore_; }
  std::string Describe() const;
  // Pays the machine reward the player state owes (a round's score known, not yet paid), once.
  static void PayOwedReward();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool IsHammer() const { return !showsPunch_; }
  const std::vector<engine::Ref<engine::GameObject>>* Cameras() const;
  void GetMachineData();
  void InitCharacter(engine::GameObject* character);
  void InitTimingBar();
  void UpdateTimingTextValue();
  void Punch();
  void OnMachineComplete();
  void OnReelsStopped();
  // Records `amount` as owed by this machine and saves, with the best score set beside it.
  void OweReward(double amount);
  void LeaderBoardStep();
  void HideCanvas();
  engine::Routine C_ShowBooster();

  static inline engine::Ref<_MinigameScene> instance_;

  // The machine shown, taken from `Exercise` when the scene wakes.
  ::Exercise exercise_ = ::Exercise::Mini_Punch;
  bool showsPunch_ = true;
  engine::Ref<Machines> machine_;
  engine::Ref<engine::Animator> characterAnimator_;
  bool hasRow_ = false;
  _MinigameMachineLocalData _machineData;
  float _timingPercentage = 0;
  float _timingValue = 0;
  float _score = 0;
  bool _isPlay = false;
  bool _isInteract = false;
  bool _isBestScore = false;
  bool resultStarted_ = false;
  bool left_ = false;
  std::optional<int> machineScore_;
  _MinigameCameraStep cameraStep_ = _MinigameCameraStep::OPEN;
  engine::RoutineId boosterCheck_{};
};
