#pragma once
// The minigame shortcut strip of the main screen: after a pause the icon of one unlocked
// minigame shows for a few seconds with a draining bar, then the next unlocked one is chosen.
// It owns the list of minigames with their unlock levels ("config_minigames") that the tab bar
// and the Minigames popup ask, and the league-up notices of the two machines.
#include <string>
#include <vector>

#include "core/leader_board_database.h"
#include "engine/ref.h"
#include "engine/ui/slider.h"
#include "ui/menu.h"

class MenuTabBtnUiHandler;

class MinigamesMenu : public Menu {
 public:
  struct Item {
    engine::Ref<engine::GameObject> GO;
    engine::Ref<engine::Slider> Progress;
  };
  struct Minigame {
    std::string Name;
    int Level = 0;
  };
  static constexpr const char* minigamesSettingDefault =
      R"([{"name":"Trivia","level":2},{"name":"PunchMachine","level":5},{"name":"HammerMachine","level":5},{"name":"Submain","level":11}])";
  // A minigame the list does not name.
  static constexpr int kUnlistedLevel = 100;

  // In this order: trivia, punch machine, hammer machine, dress-up room; each icon is named after
  // its minigame in the list.
  std::vector<Item> m_minigames;
  engine::Ref<engine::GameObject> punchTutorialGO;
  bool isCanShowMinigameIcon = true;

  static MinigamesMenu* Instance() { return instance_; }

  void RemoteConfigUpdate(bool isOnline);
  bool MinigameSupported() const;
  bool MinigameSupported(const std::string& minigameName) const;
  int MinigameLevelSupported(const std::string& minigameName) const;
  void HideMinigames(bool isAutoHide);
  void ForceShowPunchTutorial();
  void ContinueEnableMinigame();
  void CheckNotification();
  void ResetNotificationTrigger();
  bool IsEnoughPowerToLeagueIncrease(LeaderBoardTitleIndex minigameName) const;
  void OnMiniGamePunch();
  void OnMiniGameHammer();

  bool IsActivePunchNotification() const { return _isActivePunchNotification; }
  bool IsActiveHammerNotification() const { return _isActiveHammerNotification; }
  const std::vector<Minigame>& Minigames() const { return _minigames; }
  int Current() const { return _current; }
  float Countdown() const { return _countdown; }
  float Duration() const { return _duration; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void DisplayMinigame();
  [[gnu::noinline]] void ShowIcon(engine::GameObject* icon);
  void HideMinigame(bool isAutoHide);
  void IncreaseMinigame();
  void Increase();
  void RestartTimers();
  bool ApplyList(const std::string& text);

  std::vector<Minigame> _minigames;
  float _countdown = 15;
  float _remaining = 15;
  float _duration = 5;
  float _durationRemaining = 5;
  int _current = 0;
  engine::Ref<MenuTabBtnUiHandler> _miniGamesBtn;
  bool _isActivePunchNotification = false;
  bool _isActiveHammerNotification = false;
  int _notificationAmount = 0;

  static inline MinigamesMenu* instance_ = nullptr;
};
