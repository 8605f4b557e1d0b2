#pragma once
// The data-driven tutorial: "config_tutorial_v2".
//
// Least behaviour for now: the step director and its pointer overlay are not built yet, so a
// tutorial that starts has nothing to point at and is recorded finished at once (through the
// player state, which saves). The check after a room load starts the opening chain, Prologue to
// the auto speed-up tutorial; the other tutorials start where their callers ask for them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/new_tutorial_system_database.h"
#include "core/remote_config_seam.h"
#include "core/singleton.h"
#include "engine/event.h"

// The remote switches of "config_tutorial_v2" ("EnableTutorial"), by name.
enum class NewTutorialConfigType {
  BossTutorial,
  PrologueDialogue,
  UpgradeTapTutorial,
  ManualSpeedUpTutorial,
  AutoSpeedUpTutorial,
  LevelUpTutorial,
  InstanceMoneyTutorial,
  EconomyHoldingTutorial,
  EquipmentTutorial,
  MinigameTutorial,
  BattlePassTutorial,
  SubmainTutorial,
  AutoSpeedUpTutorial_2,
};
std::string_view ToString(NewTutorialConfigType type);

struct NewTutorialConfigItem {
  std::string name;
  bool enable = true;
};

class GameTutorialManager : public Singleton<GameTutorialManager> {
 public:
  static constexpr const char* kEnableTutorialCacheKey = "GameTutorialManager_EnableTutorial";

  // Online: the switches of "config_tutorial_v2", kept on the device; offline: the kept ones.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // A switch is on unless the configuration turns it off by name.
  bool IsNewTutorialEnable(NewTutorialConfigType type) const;
  std::vector<NewTutorialConfigItem> NewTutorialConfigItemLst;
  int remoteConfigUpdateCalls = 0;

  // Starts the tutorial unless it is finished, has no table entry, or the level is below its entry's.
  void StartNewTutorial(NewTutorialName name);
  // After a room load: the next tutorials the level allows.
  void CheckingToStart();
  // A tutorial is playing and it is that one (never, while tutorials finish as they start).
  bool IsPlayingTutorial(NewTutorialName name) const { return playing_ && current_ == name; }
  bool IsShowingTutorial() const { return false; }
  // The scripted beginning bosses are all passed (both beginning boss tutorials finished).
  bool PassAllTutorialBeginningBoss() const;
  void ForceContinueTutorial() {}
  // Counts generator upgrades for the upgrade tutorial, "Power" and "Weight" apart.
  void CountIncreaseEconomyUpgrade(const std::string& id);
  void StartWaitToFinishManualSpeedUpTapTutorial(float delayTime, bool isAutoCall);

  // Raised when the start-up decision of the tutorial is made (the tab buttons re-check then).
  engine::Event<> TutorialFinishInit;
  // Levels at which the level-up starts the feature tutorials (the tutorial table's levels).
  int FreeSponsorMoneyTutorialLevel = 2;
  int EquipmentTutorialLevel = 3;
  int PunchTutorialLevel = 5;
  // Level of the scripted beginning bosses.
  int BossTutorialLevel = 1;
  int TournamentTutorialLevel = 6;
  // Level of the dress-up tutorial.
  int SubmainTutorialLevel = 11;

  int powerUpgradeCount = 0;
  int weightUpgradeCount = 0;
  bool isSkipAutoTap = false;

 private:
  bool playing_ = false;
  NewTutorialName current_ = NewTutorialName::Prologue;
};
