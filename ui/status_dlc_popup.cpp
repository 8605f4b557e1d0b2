/*
 * Turns the byte counts of a download into a text line and a bar position, and times how long the
 * received amount stays the same. UpdateDownloading restarts the stall clock when the amount
 * changes; Update advances that clock every frame and calls the bundle manager at the slow and the
 * lost limit. Reaching 100 %, reporting a loss or disabling the panel ends the watch.
 */
#include "ui/status_dlc_popup.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/culture_info.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "services/asset_bundle_manager.h"

namespace {

// Two decimals with the culture's group and decimal separators.
std::string Megabytes(double value) {
  const CultureInfo& culture = CultureInfo::CurrentCulture();
  std::string digits = fmt::format("{:.2f}", value);
  const auto dot = digits.find('.');
  std::string whole = digits.substr(0, dot), grouped;
  // The sign is taken off before grouping, or it would count as a digit and -123 would get a
  // separator right after the minus.
  const bool negative = !whole.empty() && whole[0] == '-';
  if (negative) whole.erase(0, 1);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A separator goes in where a multiple of three digits is left: 1234567 gets one before i = 1
    // (6 left) and i = 4 (3 left).
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += culture.numberGroupSeparator;
    grouped += whole[i];
  }
  return (negative ? "-" : "") + grouped + culture.numberDecimalSeparator + digits.substr(dot + 1);
}

// Fills the first occurrence only; a format without the slot stays as it is.
void Replace(std::string& text, const std::string& slot, const std::string& value) {
  if (const auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), value);
}

}  // namespace

std::string StatusDLCPopup::ProgressLine(const std::string& format, float current, float total, float* ratio) {
  constexpr double kMB = 1048576.0;
  // NaN and infinity count as 0, so they can't reach the division or the integer conversion below.
  const double cur = std::isfinite(current) ? current : 0, all = std::isfinite(total) ? total : 0;
  // An unknown total (the first report of some servers) gives no ratio: the bar stays empty.
  const double r = all > 0 ? std::clamp(cur / all, 0.0, 1.0) : 0.0;
  if (ratio) *ratio = static_cast<float>(r);
  std::string line = format;
  Replace(line, "{0}", std::to_string(static_cast<long>(std::nearbyint(r * 100))));
  Replace(line, "{1}", Megabytes(cur / kMB));
  Replace(line, "{2}", Megabytes(all / kMB));
  return line;
}

void StatusDLCPopup::ShowTextStatusInternet(bool isEnable, const std::string& content) {
  if (!internetTxt) return;
  internetTxt->gameObject().SetActive(isEnable);
  internetTxt->SetText(content);
}

void StatusDLCPopup::ShowRetryButton(bool isEnable) {
  if (retryBtn) retryBtn->SetActive(isEnable);
}

void StatusDLCPopup::UpdateDownloading(float current, float total) {
  float ratio = 0;
  const std::string line = ProgressLine(contentDownload, current, total, &ratio);
  if (loadingSlider) loadingSlider->SetValue(ratio);
  if (txtDownloading) txtDownloading->SetText(line);
  const float megabytes = std::isfinite(current) ? static_cast<float>(current / 1048576.0) : 0;
  // A repeated report of the same amount lets the clock run on. The test is for a difference, not
  // growth, so a download that begins again from a lower amount also restarts it.
  if (megabytes != oldDataDownloaded) {
    CheckDownloadTimeOut();
    oldDataDownloaded = megabytes;
  }
  // Rounds like the progress line, and comes after the restart above so that the final report
  // leaves the watch off.
  if (std::nearbyint(ratio * 100) >= 100) watching_ = false;
}

void StatusDLCPopup::UpdateExtracting(float progressVal, const std::string& content) {
  if (loadingSlider) loadingSlider->SetValue(progressVal);
  if (txtDownloading) txtDownloading->SetText(content);
}

void StatusDLCPopup::ManualSetSliderLoadingValue(float targetValue, float duration, std::function<void()> finish) {
  engine::Slider* slider = loadingSlider.Get();
  // With nothing to animate the value is set at once, and `finish` still runs, so a caller waiting
  // for it goes on.
  if (!slider || duration <= 0) {
    if (slider) slider->SetValue(targetValue);
    if (finish) finish();
    return;
  }
  engine::Ref<engine::Slider> ref(slider);
  engine::Tweens::To<float>([ref] { return ref ? ref->value() : 0.0f; },
                            [ref](float v) {
                              if (ref) ref->SetValue(v);
                            },
                            targetValue, duration)
      ->SetTarget(slider)
      .OnComplete([finish = std::move(finish)] {
        if (finish) finish();
      });
}

void StatusDLCPopup::CheckDownloadTimeOut() {
  watching_ = true;
  slowReported_ = false;
  stalledFor_ = 0;
}

void StatusDLCPopup::Update() {
  PopupMenu::Update();
  if (!watching_) return;
  stalledFor_ += engine::Time::deltaTime();
  AssetBundleManager* bundles = AssetBundleManager::Instance();
  // The flag limits this to one call per stall while the same clock runs on towards the lost
  // limit; CheckDownloadTimeOut clears it.
  if (!slowReported_ && stalledFor_ >= kSlowAfterSeconds) {
    slowReported_ = true;
    if (bundles) bundles->SlowInternetProcess();
  }
  if (stalledFor_ >= kLostAfterSeconds) {
    // Cleared before the call, so a watch started from inside it would stay on.
    watching_ = false;
    if (bundles) bundles->NoInternetProcess();
  }
}

void StatusDLCPopup::OnDisable() {
  PopupMenu::OnDisable();
  watching_ = false;
}

void StatusDLCPopup::OnClickRetry() {
  if (AssetBundleManager* bundles = AssetBundleManager::Instance()) bundles->CheckAndAutoDownload(nullptr, nullptr);
  ShowRetryButton(false);
}
