#pragma once
// The minigame host: every fight and every minigame scene starts and ends here.
//
// Fights: it puts the character into the fight area, fades the loading screen, creates the timing
// bar once, starts the fight on the 2-D panel's controller, routes the fighters' animation events
// to it, pays the fight's diamonds at its end and returns the room to training.
//
// Minigame scenes ("Room_00" dress-up, "Mini_Trivia" trivia, "Mini_Hammer" both machines) load
// additively over the training room behind the loading screen:
//   open:  ShowSubmain(panel) / ShowTrivia() / ShowMinigame(Punch|Hammer, onLoaded)
//          -> IsMiniGameSceneOpen() is true from here until the close has fully ended
//          -> the scene loads (IsSceneLoading() while it does), the room's SceneMiniToHide
//             objects are switched off, the post-load set-up runs (dress-up and trivia only: the
//             host's own steps, then the owner's hook, then the training room's roots are
//             covered), 0.5 s of game time, the loading screen hides, the game is saved, then
//             `onLoaded` (machines).
//   close: HideSubmain() / HideTrivia() / HideMinigame(pay)
//          -> the room goes back to Training, the scene unloads, the markers come back, the game
//             is saved, the main screen lands on its Minigames tab, the sponsor intro is offered.
//             HideMinigame's `pay` runs exactly once, after its loading fade, whatever the
//             loading bar does meanwhile: pay the machine reward there.
// A scene's content is an ordinary engine scene builder: register yours for the scene's name with
// engine::SceneManager::RegisterBuilder (the host's placeholders in fights/minigame_scenes.* are
// only used while no owner has registered one). A scene owner's post-load set-up is registered
// once with RegisterPostLoadSetUp; see SceneLoad for what it gets.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"

#include "core/date_time.h"
#include "core/singleton.h"
#include "engine/routine.h"
#include "fights/mini_games_item_type.h"

class _Minigame;
class CharacterFaceHandler;
enum class MonetizrOpenRoute;

class GameMiniManager : public Singleton<GameMiniManager> {
 public:
  static constexpr const char* kTimingBarTemplate = "Prefabs/Fights/TimingBar";

  // "config_battlepass_event" and "config_fighting" (cached as "GameMiniManager_<member>"), then
  // the battle-pass event clock: a run whose end has passed gets a new end, now plus
  // countdownDays; its progress and claims carry on. Then `finish`.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // The event clock alone: renews the player state's event end when it has passed.
  void UpdateBattlePassEventClock();
  static constexpr int kMaxCountdownDays = 3650;

  // The battle pass runs as a time-limited event ("enable").
  bool isBattlePassEvent = true;
  // Days of one event run ("countdown").
  int countdownDays = 30;
  // The battle pass shows its intro popup ("showIntroPopup"; off when a fetched document lacks it).
  bool showBattlePassIntroPopup = false;
  // End of the current event run: the player state's, copied by the clock.
  DateTime timeEndBattlePass;
  bool IsBattlePassEvent() const { return isBattlePassEvent; }
  const DateTime& TimeEndBattlePass() const { return timeEndBattlePass; }
  bool ShowBattlePassIntroPopup() const { return showBattlePassIntroPopup; }
  bool IsUseNewFinishMove() const { return isUseNewFinishMove; }
  bool IsUseIdleMoving() const { return isUseIdleMoving; }
  bool IsUseIdlePoseHP() const { return isUseIdlePoseHP; }
  bool IsUseFacialTraining() const { return isUseFacialTraining; }
  bool IsUseFacialFighting() const { return isUseFacialFighting; }
  bool IsUseCameraShake() const { return isUseCameraShake; }
  int remoteConfigUpdateCalls = 0;

  // Fight switches ("config_fighting"); on until configured.
  bool isUseNewFinishMove = true;
  bool isUseIdleMoving = true;
  bool isUseIdlePoseHP = true;
  bool isUseFacialTraining = true;
  bool isUseFacialFighting = true;
  bool isUseCameraShake = true;
  bool isPlayFinishMove = false;
  bool CheatIdleMoveOneDirection = false;
  // The scene gives the fight cameras a shake noise profile.
  bool hasShakeNoiseSettings = true;
  std::string m_timingBar = kTimingBarTemplate;

  using FightFinish = std::function<void(bool isWin, bool showFS, int coinReward)>;
  // Starts a fight on the `_Minigame` of `minigame2D`; `finish` runs once when it ends through the host.
  void Show(int minigameID, float speed, int level, int coin, engine::GameObject* character,
            engine::GameObject* minigame3D, engine::GameObject* minigame2D, FightFinish finish);
  // Puts the character into an area.
  void Init(engine::GameObject* character, engine::GameObject* minigame3D, int indexPunch);
  // Ends the fight display: the character home, the loading fade; `finish` when it is over.
  void GameMiniManagerHide(std::function<void()> finish);
  void FadeLoading(float duration, std::function<void()> onHideComplete);
  void ShowTheLoading();
  // Without a loading screen the completion runs at once.
  void HideTheLoading(std::function<void()> onHideComplete);
  // An animation event (group, event) for the running fight; dropped without one.
  void AlertObservers(const std::string& key, const std::string& value);
  engine::Animator* GetTimingBarAnimator() const { return _timingBarAnimator.Get(); }
  void ResetMinigameBossPosition();
  // Abandons the current fight: the room back to Training, the level-up flag cleared, the banner
  // re-checked and, with the flag, the level bar drawn full.
  void ResetMinigameBoss(bool isNeedToManualSetMaxProgress);
  // The finishing move of the fight in progress; false when it cannot be played.
  bool CanPlayFinishMove() const;
  void PlayFinishMoveTimeline(std::function<void()> completeCallback);
  void PlayCheatFinishMove();

  _Minigame* GetMinigame() const { return _minigame.Get(); }
  bool IsPlayFinishMove() const { return isPlayFinishMove; }
  engine::GameObject* CharacterParent() const { return _characterParent.Get(); }
  void SetCharacterParent(engine::GameObject* parent) { _characterParent = parent; }

  int fightsShown = 0;
  int lastFightId = 0;

  // ---- Minigame scenes ----
  static constexpr const char* kSubmainScene = "Room_00";
  static constexpr const char* kTriviaScene = "Mini_Trivia";
  static constexpr const char* kMachineScene = "Mini_Hammer";
  // Seconds a loading-screen hide waits for the bar before it goes on without it.
  static constexpr float kHideBackstopSeconds = 3.0f;

  // What a scene owner's post-load set-up gets: the scene just loaded and its roots, and the 2-D
  // panel handed to ShowSubmain (none for trivia). It runs before the loading screen hides.
  //  - Submain: only when the scene has its root "Room"; the hook does the dress-up part: when the
  //    panel carries the dress-up room, room exercise Submain, the banner hidden while the
  //    dress-up tutorial is unfinished, and the room opened with FindRoot("RoomCamera"), "Room"'s
  //    "Character_Sub/Avatar" and a close handler that calls GameMiniManager::HideSubmain.
  //  - Trivia: the host has already set the room exercise to Mini_Trivia.
  struct SceneLoad {
    MiniGamesItemType type = MiniGamesItemType::Hammer;
    std::string sceneName;
    std::vector<engine::GameObject*> roots;
    engine::GameObject* minigame2D = nullptr;
    engine::GameObject* FindRoot(const std::string& name) const;
  };
  using PostLoadSetUp = std::function<void(const SceneLoad&)>;
  // One hook a kind (Submain or Trivia; the machines use ShowMinigame's completion); a later
  // registration replaces the earlier one, an empty one removes it.
  static void RegisterPostLoadSetUp(MiniGamesItemType type, PostLoadSetUp setUp);

  void ShowSubmain(engine::GameObject* minigame2D);
  void HideSubmain();
  void ShowTrivia();
  void HideTrivia();
  // `onSceneLoadComplete` runs once the machine scene is up (the room starts the machine there).
  void ShowMinigame(MiniGamesItemType type, std::function<void()> onSceneLoadComplete);
  // `finish` runs exactly once, when the loading fade is over.
  void HideMinigame(std::function<void()> finish);
  // Lands the main screen on its Minigames tab, as a return from a scene.
  void AutoOpenMinigameTab();
  void ShowMonetizrPopup(MonetizrOpenRoute route);

  bool IsSceneLoading() const { return _isSceneLoading; }
  // A minigame scene is loading (false without a host): the icon and offer checks wait it out.
  static bool SceneLoadingNow() {
    const GameMiniManager* host = Instance();
    return host && host->_isSceneLoading;
  }
  bool IsMiniGameSceneOpen() const { return isMiniGameSceneOpen; }
  // A fight runs (until its end, or its abandon, hands the room back) or a minigame scene is
  // open: nothing else may start one, the host runs one at a time.
  bool IsBusy() const;
  MiniGamesItemType CurrentMiniGamesItemType() const { return _miniGamesItemType; }
  // Counters the driver and tests read.
  int sceneLoads = 0;
  int sceneUnloads = 0;

 private:
  void OnFightEnd(bool win, bool showFS, int coinReward, FightFinish finish);
  void LoadMiniGameScene(const std::string& sceneName, MiniGamesItemType type, engine::GameObject* minigame2D,
                         bool loadRoomScene, std::function<void()> onComplete);
  void UnloadMiniGameScene(const std::string& sceneName, bool showSceneObject, std::function<void()> onComplete);
  engine::Routine C_LoadMiniGameScene(std::string sceneName, MiniGamesItemType type, engine::Ref<engine::GameObject> panel,
                                      bool loadRoomScene, std::function<void()> onComplete);
  engine::Routine C_UnloadMiniGameScene(std::string sceneName, bool showSceneObject, std::function<void()> onComplete);
  void PostLoadRoomScene(const std::string& sceneName, MiniGamesItemType type, engine::GameObject* minigame2D);
  // The scene routines' bar updates; held back while a fade waits for its final target, so
  // they cannot take its completion away.
  void SetSceneLoadingBar(float progress);
  void CloseScene(const std::string& sceneName, MonetizrOpenRoute route);
  // The scene is loaded and no close of it runs (else logged).
  bool CanClose(const std::string& sceneName) const;
  void SceneClosed();

  bool _isSceneLoading = false;
  bool isMiniGameSceneOpen = false;
  // A close has started and not ended: a second close (two results of one blow) is ignored.
  bool _isSceneClosing = false;
  MiniGamesItemType _miniGamesItemType = MiniGamesItemType::Hammer;
  std::vector<engine::Ref<engine::GameObject>> _sceneRoots;
  int _pendingHides = 0;

  engine::Ref<engine::GameObject> _character;
  engine::Ref<engine::Animator> _characterAnimator;
  engine::Ref<CharacterFaceHandler> playerCharFaceHandler;
  engine::Ref<engine::GameObject> _characterParent;
  engine::Ref<engine::GameObject> _timingBar;
  engine::Ref<engine::Animator> _timingBarAnimator;
  engine::Ref<_Minigame> _minigame;
  int fightSerial_ = 0;
};
