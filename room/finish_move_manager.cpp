/*
 * Stages the finishing move: swaps the main camera and minigame UI for the cinematic, places this
 * object at the fight, and plays one randomly picked timeline. The closing lambda given to the
 * timeline handler undoes that staging and only then reports to the caller. With no usable
 * timeline, nothing is staged and the caller is told at once.
 */
#include "room/finish_move_manager.h"

#include "core/game_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "room/finish_move_timeline_handler.h"
#include "room/game_room_manager.h"
#include "engine/find.h"
#include "ui/menu_manager.h"

namespace {
void ShowMainCamera(bool show) {
  GameManager* game = GameManager::Instance();
  if (game && game->MainCamera) game->MainCamera->gameObject().SetActive(show);
}
// Without a room the fight counts as a Boss one, which selects the placement outside Battle.
Exercise CurrentExercise() {
  const GameRoomManager* room = GameRoomManager::Instance();
  return room ? room->CurrentExercise() : Exercise::Boss;
}
}  // namespace

void FinishMoveManager::PlayFinishMove(engine::GameObject* character, engine::GameObject* boss,
                                       engine::GameObject* arena, std::function<void()> completeCallback) {
  std::vector<FinishMoveTimelineHandler*> handlers;
  for (const auto& h : _handlerTimelineList)
    if (h) handlers.push_back(h.Get());
  if (handlers.empty()) {
    // Without a timeline the fight must still reach its result.
    engine::Log::Warning("[FinishMove] No finishing-move timeline; skipped");
    if (completeCallback) completeCallback();
    return;
  }
  ShowMainCamera(false);
  if (_cameraFinishMove) _cameraFinishMove->SetActive(true);
  const Exercise exercise = CurrentExercise();
  if (exercise == Exercise::Battle) {
    transform().SetLocalPosition(bossBattlePassPos);
  } else {
    transform().SetLocalPosition(bossDefaultChapterPos);
    // A root object named "Boss" overrides the default spot: one at (1, 0, 5) puts the cinematic
    // at (1, 2, 5). Rotation is taken over only in this case.
    if (engine::GameObject* bossArea = engine::FindRootObject("Boss")) {
      transform().SetLocalPosition(bossArea->transform().localPosition() + engine::Vec3{0, 2, 0});
      transform().SetLocalRotation(bossArea->transform().localRotation());
    }
  }
  if (MenuManager* hub = MenuManager::Instance()) hub->MinigamesGroup(exercise, false);

  // The draw is over the filtered list, so an empty slot in the scene's list cannot be picked.
  FinishMoveTimelineHandler* chosen =
      handlers[static_cast<std::size_t>(engine::Engine::Current().random().Range(0, static_cast<int>(handlers.size())))];
  last_ = chosen;
  chosen->gameObject().SetActive(true);
  // The lambda runs after the cinematic, when these objects may be gone, so it holds Refs and
  // tests each before use. The exercise is captured by value, so the group shown again is the one
  // hidden above even if the room has moved on.
  engine::Ref<FinishMoveManager> self = this;
  engine::Ref<FinishMoveTimelineHandler> handler = chosen;
  engine::Ref<engine::GameObject> arenaRef = arena;
  chosen->PlayFinishMoveTimeline(character, boss, arena, [self, handler, arenaRef, exercise, completeCallback] {
    if (MenuManager* hub = MenuManager::Instance()) hub->MinigamesGroup(exercise, true);
    ShowMainCamera(true);
    if (FinishMoveManager* m = self.Get()) {
      if (m->_cameraFinishMove) m->_cameraFinishMove->SetActive(false);
      m->transform().SetLocalPosition(m->defaultPosition);
      m->transform().SetLocalRotation(engine::Quat::Identity());
    }
    if (handler) handler->gameObject().SetActive(false);
    if (arenaRef) arenaRef->SetActive(true);
    if (completeCallback) completeCallback();
  });
}
