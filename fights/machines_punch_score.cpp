/*
 * Runs one digit reel. SetData writes the value between two random neighbours and starts a routine
 * that hides the digits, scrolls the background for the given time and then slides the digits back
 * in. Spin stops the routine held in spin_ before it starts another, so a reel has one spin at a
 * time, and a spin cut short does not call its onStop.
 */
#include "fights/machines_punch_score.h"

#include "engine/engine.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace {
// A digit from 0 to 8 other than `digit` (a 9 is never drawn beside a digit).
int NeighbourDigit(int digit) {
  // Integer Range leaves out its upper bound. At least eight of the nine values differ from the
  // digit, so the loop ends after a few draws.
  engine::Random& random = engine::Engine::Current().random();
  for (;;) {
    const int d = random.Range(0, 9);
    if (d != digit) return d;
  }
}
}  // namespace

void MachinesPunchScore::Start() {
  ShowDigits(true);
  if (engine::RawImage* image = background.Get()) image->gameObject().SetActive(false);
}

void MachinesPunchScore::ShowDigits(bool show) {
  for (const auto& text : texts)
    if (text) text->gameObject().SetActive(show);
}

void MachinesPunchScore::SetData(int number, std::function<void()> onAnimationDone) {
  // Machines::Reset leaves the reel's object off, so it is switched on before the spin starts.
  gameObject().SetActive(true);
  if (texts[1]) texts[1]->SetText(std::to_string(number));
  if (texts[0]) texts[0]->SetText(std::to_string(NeighbourDigit(number)));
  if (texts[2]) texts[2]->SetText(std::to_string(NeighbourDigit(number)));
  Spin(kSpinSeconds, std::move(onAnimationDone));
}

void MachinesPunchScore::Spin(float time, std::function<void()> onStop) {
  StopRoutine(spin_);
  spin_ = StartRoutine(C_Spin(time, std::move(onStop)));
}

std::string MachinesPunchScore::GetText() const { return texts[1] ? texts[1]->text : std::string(); }

engine::Routine MachinesPunchScore::C_Spin(float time, std::function<void()> onStop) {
  // A random start keeps reels that spin together from scrolling in step.
  float offset = engine::Engine::Current().random().Range(0.0f, 0.5f);
  engine::RawImage* image = background.Get();
  if (image) image->gameObject().SetActive(true);
  ShowDigits(false);
  float remaining = time;
  while (remaining > 0) {
    remaining -= static_cast<float>(engine::Time::deltaTime());
    if (image) image->uvRect.y = offset;
    offset += kScrollPerSecond * static_cast<float>(engine::Time::deltaTime());
    co_await engine::NextFrame{};
  }
  if (image) image->gameObject().SetActive(false);
  for (const auto& text : texts) {
    if (!text) continue;
    engine::Transform& t = text->gameObject().transform();
    // Each digit jumps 80 units above its own resting place and moves back down in 0.2 s. The
    // callback below runs as this slide begins, not when it ends.
    const engine::Vec3 rest = t.localPosition();
    t.SetLocalPosition({rest.x, rest.y + kSlideUnits, rest.z});
    text->gameObject().SetActive(true);
    engine::DOLocalMoveY(t, rest.y, kSlideSeconds)->SetTarget(&text->gameObject());
  }
  if (onStop) onStop();
}
