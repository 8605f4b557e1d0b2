#pragma once
// The practice fight against a punching target that never strikes back: a fixed number of
// punches to empty its HP, indicators counting the punches left, and stage models as it breaks.
#include <vector>

#include "fights/minigame.h"

class Punch : public _Minigame {
 public:
  std::string m_item = "Prefabs/Fights/PunchItem";  // template of one punch indicator, with a ButtonHandler
  engine::Ref<engine::GameObject> m_content;  // the indicators' parent

  void AlertObservers(const std::string& key, const std::string& value) override;
  void OneMoreTurn() override;
  std::string Info() const override { return Id; }
  void Clicked() override;
  void Cleanup() override;
  std::string Describe() const override;

  void BattleCheck();
  void PlayResult(bool isWin, std::function<void()> finish);
  void ShowTargetOption(int index);
  int FindTargetOption() const;
  // The highest i whose threshold is at most `percent`, else 0.
  static int FindTargetOption(const std::vector<int>& destroy, float percent);
  void InitPunchItems();
  void UpdatePunchItems();
  void InitPlayableDirector();

  int Turn() const { return _turn; }
  int Turns() const;
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return _items; }

 protected:
  bool Init(int id, engine::GameObject* area, engine::Animator* characterAnimator,
            CharacterFaceHandler* charFaceHandler, bool isTakeControlShowFightingPopup, bool isPlayerIntro) override;
  void NewGameSetup() override;
  void TurnAction(bool isMe) override;

 private:
  void PunchSetup();
  const PunchDataSet* Row() const { return static_cast<const PunchDataSet*>(Dataset.get()); }

  std::vector<engine::Ref<engine::GameObject>> _items;
  std::vector<engine::Ref<engine::GameObject>> _targetOption;
  int _turn = 0;
};
