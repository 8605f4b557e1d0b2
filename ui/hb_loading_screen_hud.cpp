#include "ui/hb_loading_screen_hud.h"

#include <algorithm>

#include "engine/engine.h"

void HBLoadingScreenHUD::Show(bool, std::function<void()> done, LoadingScreenType type, SplashScreenTheme theme) {
  type_ = type;
  theme_ = theme;
  shown_ = true;
  if (done) done();
}

void HBLoadingScreenHUD::Hide(bool, std::function<void(bool)> hideComplete) {
  shown_ = false;
  if (hideComplete) hideComplete(true);
}

void HBLoadingScreenHUD::UpdateLoadingBar(float target, std::function<void()> finish) {
  target_ = std::clamp(target, 0.0f, 1.0f);
  targets_.push_back(target);
  onTarget_ = std::move(finish);
}

void HBLoadingScreenHUD::Update() {
  if (progress_ < target_) {
    const float step = barSpeedPerSecond * static_cast<float>(engine::Engine::Current().time().unscaledDeltaTime);
    progress_ = std::min(target_, progress_ + step);
  }
  if (progress_ >= target_ && onTarget_) {
    auto done = std::move(onTarget_);
    onTarget_ = nullptr;
    done();
  }
}
