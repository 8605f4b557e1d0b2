#pragma once
// The seasonal flying object of a room scene: it flies from its start to its end in `timeToMove`
// seconds, hides, and after `timeToRepeat` seconds starts again from its start, for as long as
// its scene is loaded.
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/tween.h"

class SceneWinterDeerController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> startPosition, endPosition;
  engine::Ref<engine::GameObject> GO;  // the object that shows while it flies
  float timeToRepeat = 0;
  float timeToMove = 0;

  // To the start, with the object shown.
  void SetStartPosition();
  // Flies to the end in `move` seconds, then hides and starts again `repeat` seconds later.
  void StartMovingSequence(float repeat, float move);
  bool IsFlying() const { return flight_ && flight_->IsActive(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fly();
  engine::TweenPtr flight_;
  int run_ = 0;  // a new sequence drops the waits of the one before
};
