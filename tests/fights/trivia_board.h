#pragma once
// Playing past the trivia leaderboard that comes before the quiz's result, as a player does:
// its close (and a promotion notice's) pressed once each is up.
#include <functional>
#include <string>

#include "engine/ui/screen_readout.h"
#include "fights/trivia_manager.h"
#include "fights/trivia_pop_menu.h"

inline void LeaveTriviaBoard(const std::function<void(const std::string&)>& run) {
  for (int i = 0; i < 40; ++i) {
    const TriviaPopMenu* quiz = TriviaManager::Instance() ? TriviaManager::Instance()->triviaPopMenu.Get() : nullptr;
    if (quiz && quiz->IsResultShowing()) return;
    run("wait 0.5");
    if (engine::ScreenReadout::FindButton("CloseLeaderBoard"))
      run("click CloseLeaderBoard");
    else if (engine::ScreenReadout::FindButton("newLeaguePopup(Clone)/Close"))
      run("click newLeaguePopup(Clone)/Close");
  }
}
