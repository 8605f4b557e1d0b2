#pragma once
// The download panel: a bar, a progress line, a status line, a retry button and a stall watch
// that reports a slow connection after 5 s and a lost one after 15 s without progress.
#include <functional>
#include <string>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class StatusDLCPopup : public PopupMenu {
 public:
  static constexpr float kSlowAfterSeconds = 5;
  static constexpr float kLostAfterSeconds = 15;

  engine::Ref<engine::Text> txtDownloading, internetTxt;
  engine::Ref<engine::Slider> loadingSlider;
  std::string contentDownload = "Downloading content... {0}% ({1}MB/{2}MB)";
  engine::Ref<engine::GameObject> retryBtn;
  float oldDataDownloaded = 0;

  void ShowTextStatusInternet(bool isEnable, const std::string& content);
  void ShowRetryButton(bool isEnable);
  // Bytes so far and in all; a report without a known total (0 or less) shows an empty bar at 0 %.
  void UpdateDownloading(float current, float total);
  void UpdateExtracting(float progressVal, const std::string& content);
  void ManualSetSliderLoadingValue(float targetValue, float duration, std::function<void()> finish);
  void CheckDownloadTimeOut();
  void OnClickRetry();
  bool StallWatchRunning() const { return watching_; }

  // The progress line for a report: the rounded percentage and both sizes in megabytes.
  static std::string ProgressLine(const std::string& format, float current, float total, float* ratio = nullptr);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool watching_ = false;
  bool slowReported_ = false;
  double stalledFor_ = 0;
};
