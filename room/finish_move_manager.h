#pragma once
// The boss fights' finishing-move cinematic: one timeline chosen at random, with its own camera.
#include <functional>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

class FinishMoveTimelineHandler;

class FinishMoveManager : public engine::Component {
 public:
  std::vector<engine::Ref<FinishMoveTimelineHandler>> _handlerTimelineList;
  engine::Ref<engine::GameObject> _cameraFinishMove;
  engine::Vec3 bossDefaultChapterPos{};
  engine::Vec3 bossBattlePassPos{};
  engine::Vec3 defaultPosition{};

  // `completeCallback` runs once, after the screen is restored.
  void PlayFinishMove(engine::GameObject* character, engine::GameObject* boss, engine::GameObject* arena,
                      std::function<void()> completeCallback);
  FinishMoveTimelineHandler* LastHandler() const { return last_.Get(); }

 protected:
  void Start() override { defaultPosition = bossDefaultChapterPos; }

 private:
  engine::Ref<FinishMoveTimelineHandler> last_;
};
