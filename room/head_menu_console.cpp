// The top bar's hidden gesture that opens the in-game debug console.
#include "core/game_manager.h"
#include "devtools/debug_console.h"
#include "engine/log.h"
#include "engine/time.h"
#include "room/head_menu.h"

void HeadMenu::OnPointerDown() {
  // Real time: a paused game (time scale 0) still counts the press.
  _endHoldInputTime = engine::Time::realtimeSinceStartup() + m_MinimumCheatPressDuration;
}

void HeadMenu::OnPointerUp() {
  if (engine::Time::realtimeSinceStartup() > _endHoldInputTime)
    ++_holdCheatNumber;
  else
    _holdCheatNumber = 0;
  if (_holdCheatNumber < _holdNumberToDisplayCheatMenu) return;
  _holdCheatNumber = 0;
  const GameManager* gm = GameManager::Instance();
  DebugConsole* console = DebugConsole::Instance();
  if (!gm || !gm->IsCheatEnable || !console) {
    engine::Log::Info("[HeadMenu] The debug console is off");
    return;
  }
  console->OpenWindow();
}
