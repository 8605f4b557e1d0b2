#include "ui/popup_stats_animation_update.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/culture_info.h"
#include "core/timer.h"

namespace {

// One decimal with group separators, in the player's culture ("1,234.5").
std::string FormatN1(float value) {
  const CultureInfo& culture = CultureInfo::CurrentCulture();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", std::fabs(static_cast<double>(value)));
  std::string digits(buffer);
  const std::size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += culture.numberGroupSeparator;
    grouped += whole[i];
  }
  const bool negative = value < 0 && digits != "0.0";
  return (negative ? "-" : "") + grouped + culture.numberDecimalSeparator + digits.substr(point + 1);
}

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
  SetTextOf(currentText, FormatN1(currentF));
  SetTextOf(addText, "+" + FormatN1(additionF));
  StartClipLater();
}

void PopupStatsAnimationUpdate::StartClipLater() {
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
