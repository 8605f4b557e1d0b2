#pragma once
// The minigame host: "config_battlepass_event", "config_fighting".
#include <functional>
#include <optional>

#include "engine/game_object.h"

#include "core/remote_config_seam.h"
#include "core/singleton.h"

class GameMiniManager : public Singleton<GameMiniManager>, public RemoteConfigSeam {
 public:
  bool isBattlePassEvent = true;
  // Training and fight faces of the fighters ("config_fighting"); on until configured.
  bool isUseFacialTraining = true;
  bool isUseFacialFighting = true;

  // Starts a fight. Least behaviour until the fights exist: no fight is played; one frame later the
  // fight counts as won (or as `simulatedFightWin` says) and `finish(isWin, false, 0)` runs, from
  // level 2 on only for a win, below level 2 for either result; then the room returns to Training.
  // With `holdFight` the fight never ends (the player abandons it through ResetMinigameBoss).
  using FightFinish = std::function<void(bool isWin, bool showFS, int coinReward)>;
  void Show(int minigameID, float speed, int level, int coin, engine::GameObject* character,
            engine::GameObject* minigame3D, engine::GameObject* minigame2D, FightFinish finish);
  // Abandons the current fight: the room back to Training, the level-up flag cleared, the banner
  // re-checked and, with the flag, the level bar drawn full.
  void ResetMinigameBoss(bool isNeedToManualSetMaxProgress);
  bool simulatedFightWin = true;
  bool holdFight = false;
  int fightsShown = 0;
  int lastFightId = 0;

};
