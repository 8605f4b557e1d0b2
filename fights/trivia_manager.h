#pragma once
// The trivia quiz's manager: its configuration ("config_trivia", "config_trivia_minigame"), the
// trivia shortcut icon's availability, the quiz popup (loaded on first use and kept), the payment
// of a claimed reward and the trivia leaderboard.
#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class TriviaPopMenu;

class TriviaManager : public Singleton<TriviaManager> {
 public:
  static constexpr const char* kPopupName = "Trivia";

  bool enable = true;
  int triviaRewardMultiplier = 10;
  // Configured and cached; nothing here uses them.
  float configRight = 10, configWrong = 1;
  std::string type = "B";
  float countdown = 15;
  // Set from `countdown` on configuration and after a claim; nothing counts it down.
  float timer = 0;
  bool isAutoShow = false;
  bool isSendEvent = false;
  // The trivia shortcut icon (the minigame strip's "Trivia" icon).
  engine::Ref<engine::GameObject> btnTrivia;
  engine::Ref<TriviaPopMenu> triviaPopMenu;
  // Questions answered right during this visit.
  std::vector<int> IDAskedTrivias;

  bool Enable() const { return enable; }
  int TriviaRewardMultiplier() const { return triviaRewardMultiplier; }

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  void LoadingStartGame() {}
  void Init();
  void SetAutoShow(bool value) { isAutoShow = value; }

  // The trivia icon's tap: the training room opens the quiz's scene.
  void TriviaClicked();
  // The icon shows while the quiz is enabled and has questions.
  void CheckTriviaAvailable();
  // The quiz scene became active: a new visit's answered list, the popup on screen.
  void ShowTriviaPopMenu();
  void ShowTriviaLeaderBoard(bool isAutoShow, std::function<void()> onBack);
  void ShowAnswerDebug(bool isActive);

  // The popup's claim: pays `amount` as money.
  void OnClaimed(double amount);
  void OnClose() {}

 private:
  void ShowIcon(bool visible);
};
