#pragma once
// Playing past a machine's leaderboard and its promotion notice, as a player does: each close
// pressed once it is up, until the machine's win popup is there and past its input guard.
#include <functional>
#include <string>

#include "engine/ui/screen_readout.h"

inline void LeaveMachineBoard(const std::function<void(const std::string&)>& run) {
  for (int i = 0; i < 40 && !engine::ScreenReadout::FindButton("miniGameWinPopup(Clone)/Claim"); ++i) {
    for (const char* button : {"newLeaguePopup(Clone)/Close", "leaderBoardPopup(Clone)/CloseLeaderBoard"})
      if (engine::ScreenReadout::FindButton(button)) run(std::string("click ") + button);
    run("wait 0.5");
  }
  run("wait 1");  // the win popup's input guard
}
