/*
 * Passes the "AlertObservers" messages of an avatar's clips to GameMiniManager as a group and an
 * event, and drops messages without a dot.
 */
#include "fights/fight_event_relay.h"

#include "fights/game_mini_manager.h"

void FightEventRelay::OnAnimationEvent(const engine::AnimationEvent& e) {
  if (e.functionName == "AlertObservers") Route(e.stringParameter);
}

void FightEventRelay::Route(const std::string& message) {
  const auto dot = message.find('.');
  if (dot == std::string::npos) return;
  // A third part is cut off: "Attack.Target.Left" gives "Attack" and "Target".
  const auto end = message.find('.', dot + 1);
  if (GameMiniManager* host = GameMiniManager::Instance())
    host->AlertObservers(message.substr(0, dot),
                         message.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1));
}
