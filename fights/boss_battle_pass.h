#pragma once
// The battle-pass boss fight: the story boss's fight against the boss of the player's battle-pass
// rung, with the character's own HP and damage for the level (plus the claimed bonus rewards)
// instead of the row's. Bosses and the arena are built once per name and reused; a win pays no
// coins (the caller moves the ladder on) and a declined loss ends the fight.
#include <map>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "fights/boss.h"

class GameState;

class BossBattlePass : public Boss {
 public:
  static constexpr const char* FullArenaObjName = "FullArena";
  static constexpr const char* CrowdedObjName = "Crowded";
  static constexpr const char* kArenaFolder = "Prefabs/Arena/";

  std::map<std::string, engine::Ref<engine::GameObject>> bossesExist;
  std::map<std::string, engine::Ref<engine::GameObject>> stageExist;
  engine::Ref<engine::GameObject> crowdedObj;
  engine::Ref<engine::GameObject> battle3DObj;

  engine::GameObject* CrowdedSceneObject() const { return crowdedObj.Get(); }
  engine::GameObject* Battle3DObj() const override { return battle3DObj.Get(); }

  void Clicked() override { TurnAction(true); }
  void PlayResult(bool isWin, std::function<void()> finish) override;

  // The boss holder of the row's target under the area's "Target", placed at "Target/BossDummy";
  // false when its template is missing.
  bool InitBoss(engine::GameObject* minigame3D);
  void InitStage(engine::GameObject* minigame3D);
  void LoadFullArena(const std::string& fullArenaObjName, engine::GameObject* minigame3D);
  // The player's HP and damage range at this level with the bonus rewards claimed so far.
  static int PlayerHPFor(const GameState& state);
  static engine::Vec2 PlayerDamageFor(const GameState& state);

 protected:
  bool Init(int id, engine::GameObject* area, engine::Animator* characterAnimator,
            CharacterFaceHandler* charFaceHandler, bool isTakeControlShowFightingPopup, bool isPlayerIntro) override;
  void NewGameSetup() override;
  void NewTurnSetup() override;
  void ShowResult(bool isPlayerWin) override;
  void KillBlow() override;
  const std::vector<int>* AttackRatio() const override;
  const std::vector<int>* AttackDelta() const override;
  ReviewMinigameType RatingContext() const override { return ReviewMinigameType::BattlePass; }

 private:
  const BossBattlePassDataSet* Row() const { return static_cast<const BossBattlePassDataSet*>(Dataset.get()); }
  int fightId_ = 0;
};
