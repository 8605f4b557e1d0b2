/*
 * Repeats a flight by alternating a move tween with a timer. Fly hides the object on arrival,
 * waits, returns it to the start and calls itself again; run_ marks the current sequence, so
 * callbacks of an older one stop.
 */
#include "room/scene_winter_deer_controller.h"

#include "core/timer.h"

void SceneWinterDeerController::OnEnable() {
  if (timeToRepeat > 0 && timeToMove > 0) {
    SetStartPosition();
    StartMovingSequence(timeToRepeat, timeToMove);
  }
}

// Raising run_ also voids a pending repeat timer, which killing the tween would not reach.
void SceneWinterDeerController::OnDisable() {
  ++run_;
  if (flight_ && flight_->IsActive()) flight_->Kill();
  flight_.reset();
}

void SceneWinterDeerController::SetStartPosition() {
  if (startPosition) transform().SetPosition(startPosition->transform().position());
  if (GO && !GO->activeSelf()) GO->SetActive(true);
}

// Flies from the present position; OnEnable calls SetStartPosition first to begin at the start.
void SceneWinterDeerController::StartMovingSequence(float repeat, float move) {
  timeToRepeat = repeat;
  timeToMove = move;
  ++run_;
  Fly();
}

void SceneWinterDeerController::Fly() {
  if (flight_ && flight_->IsActive()) flight_->Kill();
  flight_.reset();
  if (!endPosition || !(timeToMove > 0)) return;
  const int run = run_;
  engine::Ref<SceneWinterDeerController> self(this);
  flight_ = engine::DOMove(transform(), endPosition->transform().position(), timeToMove);
  flight_->SetLink(this).OnComplete([self, run] {
    SceneWinterDeerController* me = self.Get();
    // The object may be gone, or a new sequence may have begun, by the time this runs.
    if (!me || me->run_ != run) return;
    if (me->GO) me->GO->SetActive(false);
    Timer::DelayedCall(me->timeToRepeat, [self, run] {
      SceneWinterDeerController* again = self.Get();
      if (!again || again->run_ != run) return;
      again->SetStartPosition();
      again->Fly();
    }, me);
  });
}
