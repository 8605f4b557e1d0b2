/*
 * Drives one machine's display: the hit animation, the digit reels and, where there is one, the
 * gauge. Reset has to run before ScoreLevel, because it alone takes the gauge's material.
 * SetStatus(Hitted) raises isHited; the clip's end event returns through OnAnimationEvent to
 * OnAnimationDone, which clears the flag and then calls onHitAnimationDone. UpdateScore cuts a
 * score into digits and gives one to each reel, and GetBestScore reads them back from there.
 */
#include "fights/machines.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/tween.h"

namespace {
// Any other character counts as 0, so the text "-5" gives the digits 0 and 5.
int DigitOf(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }
}  // namespace

std::array<int, 4> Machines::ReelDigits(float score) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(score));
  std::string text(buffer);
  // The decimal mark follows the C locale and may be a comma, which would hide the fraction from
  // the search below.
  for (char& c : text)
    if (c == ',') c = '.';
  const std::size_t point = text.find('.');
  // Without a point, find returns npos and substr takes the whole text as the integer part.
  const std::string_view integer = std::string_view(text).substr(0, point);
  const std::string_view fraction =
      point == std::string::npos ? std::string_view() : std::string_view(text).substr(point + 1);
  std::array<int, 4> digits{};
  if (integer.size() >= 2) {
    digits[0] = DigitOf(integer[0]);
    digits[1] = DigitOf(integer[1]);
  } else if (!integer.empty()) {
    digits[1] = DigitOf(integer[0]);
  }
  if (!fraction.empty()) digits[2] = DigitOf(fraction[0]);
  if (fraction.size() >= 2) digits[3] = DigitOf(fraction[1]);
  return digits;
}

int Machines::DigitsValue(const std::array<int, 4>& digits) {
  return digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
}

void Machines::Start() {
  SetStatus(MachineStatus::Idle);
  ShowBestScore(false);
}

void Machines::SetStatus(MachineStatus status) {
  status_ = status;
  engine::Animator* a = animator.Get();
  if (!a) return;
  if (status == MachineStatus::Hitted)
    a->SetBool("isHited", true);
  else
    a->Play("Idle", -1, 0);
}

void Machines::Reset() {
  if (dot) dot->SetActive(false);
  for (const auto& reel : punch.numbers)
    if (reel) reel->gameObject().SetActive(false);
  if (engine::GameObject* gauge = hammer.scoreLevel.Get()) {
    if (auto* renderer = gauge->GetComponent<engine::Renderer>()) gauge_ = renderer->sharedMaterial();
    if (gauge_) gauge_->SetFloat(kGaugeFill, 1);
  }
  if (VFXHit) VFXHit->SetActive(false);
}

void Machines::ScoreLevel(float score, float maxScore) {
  if (!gauge_) return;
  // 1 is empty; a cap of 0 leaves the gauge empty.
  const float to = maxScore > 0 ? 1 - std::abs(score) / maxScore : 1;
  // The tween's functions hold their own copy of the material pointer and do not touch this
  // object. A score of 7.5 with a cap of 10 takes the fill from 1 down to 0.25.
  engine::MaterialPtr material = gauge_;
  gauge_->SetFloat(kGaugeFill, 1);
  engine::Tweens::To<float>([material] { return material->GetFloat(kGaugeFill); },
                            [material](float v) { material->SetFloat(kGaugeFill, v); }, to, 2.0f)
      ->SetLink(this);
}

void Machines::UpdateScore(float score, std::function<void()> onAnimationDone) {
  const std::array<int, 4> digits = ReelDigits(score);
  // The tens reel stands for the whole set, since it is the one that would make the callback.
  if (!punch.numbers[0]) {
    if (onAnimationDone) onAnimationDone();
    return;
  }
  for (std::size_t i = 0; i < punch.numbers.size(); ++i) {
    MachinesPunchScore* reel = punch.numbers[i].Get();
    if (!reel) continue;
    // Only the tens reel reports the end of its spin.
    reel->SetData(digits[i], i == 0 ? std::move(onAnimationDone) : std::function<void()>());
  }
}

std::string Machines::GetBestScore() const {
  std::string text;
  for (const auto& reel : punch.numbers) text += reel ? reel->GetText() : std::string("0");
  return text;
}

void Machines::ShowBestScore(bool show) {
  if (bestScore) bestScore->SetActive(show);
}

void Machines::OnAnimationDone() {
  if (engine::Animator* a = animator.Get()) a->SetBool("isHited", false);
  if (onHitAnimationDone) onHitAnimationDone();
}

void Machines::OnAnimationEvent(const engine::AnimationEvent& e) {
  if (e.functionName == "OnAnimationDone") OnAnimationDone();
}
