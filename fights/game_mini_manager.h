#pragma once
// The minigame host: every fight starts and ends here. It puts the character into the fight area,
// fades the loading screen, creates the timing bar once, starts the fight on the 2-D panel's
// controller, routes the fighters' animation events to it, pays the fight's diamonds at its end
// and returns the room to training. ("config_battlepass_event", "config_fighting".)
#include <functional>
#include <optional>
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"

#include "core/remote_config_seam.h"
#include "core/singleton.h"

class _Minigame;
class CharacterFaceHandler;

class GameMiniManager : public Singleton<GameMiniManager>, public RemoteConfigSeam {
 public:
  static constexpr const char* kTimingBarTemplate = "Prefabs/Fights/TimingBar";

  bool isBattlePassEvent = true;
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

 private:
  void OnFightEnd(bool win, bool showFS, int coinReward, FightFinish finish);

  engine::Ref<engine::GameObject> _character;
  engine::Ref<engine::Animator> _characterAnimator;
  engine::Ref<CharacterFaceHandler> playerCharFaceHandler;
  engine::Ref<engine::GameObject> _characterParent;
  engine::Ref<engine::GameObject> _timingBar;
  engine::Ref<engine::Animator> _timingBarAnimator;
  engine::Ref<_Minigame> _minigame;
  int fightSerial_ = 0;
};
