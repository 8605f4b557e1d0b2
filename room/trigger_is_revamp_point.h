#pragma once
// The interstitial trigger points the room fires.
enum class TriggerISRevampPoint {
  level_up_success = 0,
  battle_pass_win = 1,
  minigames = 2,
  economy_upgrade = 3,
  trivia = 4,
  practice_lose = 5,
  story_boss_lose = 6,
  level_up_popup = 7,
  idle = 8,
};
