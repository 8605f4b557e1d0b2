// The debug console's fight and minigame commands.
#include "engine/animator.h"
#include "engine/log.h"
#include "fights/game_mini_manager.h"
#include "fights/trivia_manager.h"
#include "room/game_room_manager.h"

void GameRoomManager::SetTimingSpeed(float value) {
  GameMiniManager* host = GameMiniManager::Instance();
  engine::Animator* bar = host ? host->GetTimingBarAnimator() : nullptr;
  // Before the first fight there is no timing bar yet.
  if (!bar) return;
  bar->SetFloat("Speed", value);
  // The speed survives the fight screen being hidden and shown again.
  bar->keepAnimatorStateOnDisable = true;
}

void GameRoomManager::Punch(int id) {
  if (GameRoomManager* room = Instance()) room->GotoMinigame("Punch", id);
}

void GameRoomManager::Boss(int id) {
  if (GameRoomManager* room = Instance()) room->GotoMinigame("Boss", id);
}

void GameRoomManager::Battle(int id) {
  if (GameRoomManager* room = Instance()) room->GotoMinigame(Exercise::Battle, id);
}

void GameRoomManager::Trivia() {
  if (TriviaManager* trivia = TriviaManager::Instance()) trivia->TriviaClicked();
}

void GameRoomManager::Mini_Punch() {
  if (GameRoomManager* room = Instance()) room->ShowMinigamePunchHammer(Exercise::Mini_Punch);
}

void GameRoomManager::Mini_Hammer() {
  if (GameRoomManager* room = Instance()) room->ShowMinigamePunchHammer(Exercise::Mini_Hammer);
}
