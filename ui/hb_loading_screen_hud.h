#pragma once
// The splash and loading screen with its progress bar. Start-up hands it bar targets; the bar rises
// towards the last target each frame.
#include <functional>
#include <vector>

#include "core/singleton.h"

enum class LoadingScreenType { SPLASH_SCREEN = 0, LOADING_SCREEN = 1 };
enum class SplashScreenTheme { SUMMER = 0, WINTER = 1 };

class HBLoadingScreenHUD : public Singleton<HBLoadingScreenHUD> {
 public:
  // Least behaviour: selects the layout and theme, shows at once (the fade comes with the
  // screen framework) and calls done.
  void Show(bool instantly, std::function<void()> done, LoadingScreenType type, SplashScreenTheme theme);
  void Hide(bool hideInstantly, std::function<void(bool)> hideComplete = nullptr);
  // Sets the bar's target fraction (0 to 1); finish runs once when the bar reaches it.
  void UpdateLoadingBar(float target, std::function<void()> finish = nullptr);

  bool isShown() const { return shown_; }
  float progress() const { return progress_; }
  LoadingScreenType loadingScreenType() const { return type_; }
  SplashScreenTheme splashScreenTheme() const { return theme_; }
  // Every target handed over, in order (the driver and tests read them).
  const std::vector<float>& loadingBarTargets() const { return targets_; }

  float barSpeedPerSecond = 2;  // fraction of the bar per second of unscaled time

 protected:
  void Update() override;

 private:
  bool shown_ = false;
  float progress_ = 0;
  float target_ = 0;
  LoadingScreenType type_ = LoadingScreenType::SPLASH_SCREEN;
  SplashScreenTheme theme_ = SplashScreenTheme::SUMMER;
  std::function<void()> onTarget_;
  std::vector<float> targets_;
};
