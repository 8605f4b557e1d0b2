/*
 * Shows a stat's old value with its gain, then lets the row's clip count the gain into the value.
 * PlayUpdateAnim loads the counters and starts the delayed clip, whose events return through
 * OnAnimationEvent to the counting step. The float variant only fills the texts, since the
 * counting step works on the integer pair.
 */
#include "ui/popup_stats_animation_update.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/culture_info.h"
#include "core/timer.h"

namespace {

void SetTextOf(const engine::Ref<engine::Text>& label, std::string value) {
  if (engine::Text* t = label.Get()) t->SetText(std::move(value));
}

void SetTextObjectActive(const engine::Ref<engine::Text>& label, bool active) {
  if (engine::Text* t = label.Get()) t->gameObject().SetActive(active);
}

}  // namespace

void PopupStatsAnimationUpdate::PlayUpdateAnim(int previousStat, int currentStat) {
  SetTextObjectActive(addText, true);
  current = previousStat;
  addition = currentStat - previousStat;
  ShowCount();
  StartClipLater();
}

void PopupStatsAnimationUpdate::PlayUpdateAnimFloat(float previousStat, float currentStat) {
  SetTextObjectActive(addText, true);
  currentF = previousStat;
  additionF = currentStat - previousStat;
  SetTextOf(currentText, CultureInfo::FormatN1(currentF));
  SetTextOf(addText, "+" + CultureInfo::FormatN1(additionF));
  StartClipLater();
}

void PopupStatsAnimationUpdate::StartClipLater() {
  // The waits add up: one second here and then delayTime, so two seconds by default.
  Timer::DelayedCall(1.0f, [this] { StartRoutine(AnimationDelay(delayTime)); }, this);
}

engine::Routine PopupStatsAnimationUpdate::AnimationDelay(float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (engine::Animation* clip = _animation.Get()) clip->Play();
}

void PopupStatsAnimationUpdate::ShowCount() {
  SetTextOf(currentText, std::to_string(current));
  SetTextOf(addText, "+" + std::to_string(addition));
}

void PopupStatsAnimationUpdate::LevelUpPopupAnimUpdate() {
  // Shown before the counters move, so going from 10 to 12 takes three events: "10 +2", "11 +1",
  // "12 +0". The third takes addition to -1 and stops the clip; the label stays at 12 although
  // current is then 13.
  ShowCount();
  ++current;
  --addition;
  if (addition >= 0) return;
  if (engine::Animation* clip = _animation.Get()) clip->Stop();
  SetTextObjectActive(addText, false);
}

void PopupStatsAnimationUpdate::OnAnimationEvent(const engine::AnimationEvent& e) {
  if (e.functionName == "LevelUpPopupAnimUpdate") LevelUpPopupAnimUpdate();
}
