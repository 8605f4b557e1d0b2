#pragma once
// The story boss fight: both sides attack; the boss's accuracy comes from a weighted table of five
// accuracy bands; the attacker steps up to the defender and back, and both circle between turns.
// A won fight ends with the finishing move or a last-hit timeline, the outro and, on four levels,
// a story cutscene.
#include <array>
#include <vector>

#include "fights/minigame.h"
#include "room/cutscene_type.h"

class Boss : public _Minigame {
 public:
  static constexpr int kBands = 5;
  static constexpr int kSlots = 100;

  void AlertObservers(const std::string& key, const std::string& value) override;
  void OneMoreTurn() override;
  std::string Info() const override { return Id; }
  bool SupportLocalMove() const override { return true; }
  void Clicked() override;
  void TurnSetup(engine::GameObject* area, engine::Animator* characterAnimator, bool isTakeControlShowFightingPopup,
                 CharacterFaceHandler* charFaceHandler, bool isPlayIntro, std::function<void()> introFinish) override;

  // Next weights: the next five of the ratio list, else the current ones plus the deltas (missing
  // deltas count 0); then the band table; then a draw. Returns the accuracy.
  float FindTargetAttack() override;
  // Writes `value` into slots start .. min(start + length, 100) - 1.
  void Fill(int start, int length, int value);
  void BattleCheck();
  virtual void PlayResult(bool isWin, std::function<void()> finish);
  void CheckBattleBossEvent_FTUE();
  void PlayCheatFinishMove();
  static bool HasParameter(const std::string& paramName, const engine::Animator* animator);
  // The last-hit key for the level and the beginning bosses passed.
  static std::string LastHitKey(int progress, int passedTutorialBosses);

  const std::array<int, kBands>& TargetAttackWeights() const { return _targetAttack; }
  const std::array<int, kSlots>& RandomValues() const { return _randomValues; }
  // For tests: a controller fighting `row` without a scene.
  void SetRowForTest(std::shared_ptr<BossDataSet> row);

 protected:
  bool Init(int id, engine::GameObject* area, engine::Animator* characterAnimator,
            CharacterFaceHandler* charFaceHandler, bool isTakeControlShowFightingPopup, bool isPlayerIntro) override;
  void TurnAction(bool isMe) override;
  void ClickedCallback(bool isMe, TurnBase& me, TurnBase& opponent) override;
  // The row's band weights and their per-band steps; null when the row has none.
  virtual const std::vector<int>* AttackRatio() const;
  virtual const std::vector<int>* AttackDelta() const;
  virtual ReviewMinigameType RatingContext() const { return ReviewMinigameType::Boss; }
  // The last blow of a player attack that leaves the boss without HP.
  virtual void KillBlow();
  void RunResult();

  std::vector<int> _targetAttackRatio;
  std::array<int, kBands> _targetAttack{};
  std::array<int, kSlots> _randomValues{};
  bool lastHitPlaying_ = false;

 private:
  static constexpr float kStoryRetrySeconds = 0.25f;
  const BossDataSet* Row() const { return dynamic_cast<const BossDataSet*>(Dataset.get()); }
  // The story of a won boss, `delay` seconds on, once no win popup or other cutscene is open.
  static void PlayStoryWhenFree(float delay, CutsceneType type, int index, float r, float g, float b);
};
