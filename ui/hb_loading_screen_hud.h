#pragma once
// The splash and loading screen with its progress bar and seasonal themes. Start-up shows it at
// launch and hands it bar targets; the minigame host shows it while its scenes load. The bar
// rises towards the last target by one bar per second of game time and runs the target's
// completion once on reaching it.
#include <functional>
#include <vector>

#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "ui/base_hud.h"

class HBLoadingScreenHUD : public BaseHUD {
 public:
  // The live loading screen (the first one created), or nullptr.
  static HBLoadingScreenHUD* Instance() { return instance_.Get(); }

  engine::Ref<engine::Image> screenBG;
  engine::Sprite summerTheme{"Sprites/Loading/Summer"};
  engine::Sprite winterTheme{"Sprites/Loading/Winter"};
  engine::Sprite loadingScreenBG{"Sprites/Loading/LoadingScreen"};
  bool isUseSlider = true;
  engine::Ref<engine::Slider> progressBar;               // the splash slider
  engine::Ref<engine::Slider> progressBarLoadingScreen;  // the loading slider
  engine::Ref<engine::GameObject> debugVersion;
  engine::Ref<engine::Slider> currentSliderProgress;     // the slider in use
  SplashScreenTheme defaultSplashscreenType = SplashScreenTheme::SUMMER;
  std::function<void()> OnCompleteLoadingTarget;
  static constexpr const char* kSplashThemeKey = "GameRoomManager_SetBG";
  bool isCanUpdateLoadingSlider = false;
  float targetProgressionPercent = 0;

  void Init() override;
  void Show(bool showInstantly, std::function<void(BaseHUD*)> showComplete = nullptr,
            LoadingScreenType loadingScreenType = LoadingScreenType::SPLASH_SCREEN,
            SplashScreenTheme splashScreenTheme = SplashScreenTheme::SUMMER) override;
  // Heads the bar for the target (0 to 1); finish replaces any earlier completion and runs once
  // when the bar gets there. A screen without a slider keeps the bar's value by itself, so its
  // completions run all the same.
  void UpdateLoadingBar(float progressionPercent, std::function<void()> finish = nullptr);
  void SetLoadingScreen(LoadingScreenType type);
  void SetPlashScreenTheme();
  void SetSplashscreenBG(SplashScreenTheme theme);

  // The bar's value now: the slider in use, or the screen's own value without one.
  float progress() const;
  LoadingScreenType loadingScreenType() const { return type_; }
  SplashScreenTheme splashScreenTheme() const { return defaultSplashscreenType; }
  // Every target handed over, in order (the driver and tests read them).
  const std::vector<float>& loadingBarTargets() const { return targets_; }

  // Builds a loading screen with its background, both sliders and a canvas group under parent,
  // as the game scene lays it out.
  static HBLoadingScreenHUD* Create(engine::GameObject* parent);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool UsesSlider() const { return isUseSlider && currentSliderProgress; }
  void SetBarValue(float value);
  void SetBackground(const engine::Sprite& sprite);

  static inline engine::Ref<HBLoadingScreenHUD> instance_;
  LoadingScreenType type_ = LoadingScreenType::SPLASH_SCREEN;
  float ownValue_ = 0;
  std::vector<float> targets_;
};
