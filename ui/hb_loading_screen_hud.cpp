/*
 * Drives the bar, the background and the choice of slider on the splash and loading screens.
 * UpdateLoadingBar stores a target and a completion, and Update then moves the bar there frame by
 * frame through SetBarValue, which writes to the slider in use or, without one, to ownValue_.
 * SetLoadingScreen decides which slider that is, so a change of screen type also changes what
 * progress() reads. Awake registers the shared instance before Start runs Init, which puts the
 * screen into its splash state.
 */
#include "ui/hb_loading_screen_hud.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/time.h"

HBLoadingScreenHUD* HBLoadingScreenHUD::Create(engine::GameObject* parent) {
  engine::BuildScope build;
  engine::GameObject* root = engine::GameObject::Create("LoadingScreenHUD", parent);
  engine::RectOf(*root);
  root->AddComponent<engine::CanvasGroup>();
  auto* hud = root->AddComponent<HBLoadingScreenHUD>();
  engine::GameObject* bg = engine::GameObject::Create("Background", root);
  engine::RectOf(*bg);
  hud->screenBG = bg->AddComponent<engine::Image>();
  engine::GameObject* splash = engine::GameObject::Create("ProgressBar", root);
  engine::RectOf(*splash);
  hud->progressBar = splash->AddComponent<engine::Slider>();
  engine::GameObject* loading = engine::GameObject::Create("ProgressBarLoadingScreen", root);
  engine::RectOf(*loading);
  hud->progressBarLoadingScreen = loading->AddComponent<engine::Slider>();
  hud->debugVersion = engine::GameObject::Create("DebugVersion", root);
  return hud;
}

void HBLoadingScreenHUD::Awake() {
  // The first loading screen stays for the game; a later one removes only its own component.
  if (instance_ && instance_.Get() != this) {
    engine::Destroy(this);
    return;
  }
  instance_ = this;
  if (!gameObject().parent()) engine::DontDestroyOnLoad(&gameObject());
  BaseHUD::Awake();
  // A slider bound beforehand is kept; otherwise the splash slider is in use until
  // SetLoadingScreen chooses.
  if (!currentSliderProgress) currentSliderProgress = progressBar;
}

void HBLoadingScreenHUD::OnDestroy() {
  // A duplicate removed by Awake also ends up here, and it must not clear the reference to the
  // screen that stays.
  if (instance_.Get() == this) instance_.Reset();
}

void HBLoadingScreenHUD::Start() {
  Init();
  if (engine::GameObject* debug = debugVersion.Get()) debug->SetActive(false);
}

void HBLoadingScreenHUD::Init() {
  if (isUseSlider)
    if (engine::Slider* splash = progressBar.Get()) splash->SetValueWithoutNotify(0);
  BaseHUD::Init();
  SetLoadingScreen(LoadingScreenType::SPLASH_SCREEN);
  // The theme has to be read from the settings first, because the next call draws whatever
  // defaultSplashscreenType holds.
  SetPlashScreenTheme();
  SetSplashscreenBG(defaultSplashscreenType);
}

void HBLoadingScreenHUD::Show(bool showInstantly, std::function<void(BaseHUD*)> showComplete,
                              LoadingScreenType loadingScreenType, SplashScreenTheme splashScreenTheme) {
  SetLoadingScreen(loadingScreenType);
  if (loadingScreenType == LoadingScreenType::SPLASH_SCREEN && splashScreenTheme != defaultSplashscreenType) {
    SetSplashscreenBG(splashScreenTheme);
    defaultSplashscreenType = splashScreenTheme;
  }
  BaseHUD::Show(showInstantly, std::move(showComplete), loadingScreenType, splashScreenTheme);
}

void HBLoadingScreenHUD::UpdateLoadingBar(float progressionPercent, std::function<void()> finish) {
  targets_.push_back(progressionPercent);
  // The list keeps the raw number while the bar aims at the clamped one: 1.5 is recorded as 1.5
  // but heads for 1.
  targetProgressionPercent = std::clamp(progressionPercent, 0.0f, 1.0f);
  OnCompleteLoadingTarget = std::move(finish);
  isCanUpdateLoadingSlider = true;
}

float HBLoadingScreenHUD::progress() const {
  if (UsesSlider()) return currentSliderProgress->value();
  return ownValue_;
}

void HBLoadingScreenHUD::SetBarValue(float value) {
  if (UsesSlider())
    currentSliderProgress->SetValue(value);
  else
    ownValue_ = std::clamp(value, 0.0f, 1.0f);
}

void HBLoadingScreenHUD::Update() {
  if (!isCanUpdateLoadingSlider) return;
  const float value = progress();
  if (value < targetProgressionPercent) {
    SetBarValue(value + engine::Time::deltaTime());
    return;
  }
  // The bar is set exactly on the target, which also takes back an overshoot. A bar at 0.8 given a
  // target of 0.5 drops there in one frame.
  SetBarValue(targetProgressionPercent);
  // The flag and the stored completion are cleared before the call, so a completion may call
  // UpdateLoadingBar itself and its new target and callback survive.
  isCanUpdateLoadingSlider = false;
  auto done = std::move(OnCompleteLoadingTarget);
  OnCompleteLoadingTarget = nullptr;
  if (done) done();
}

void HBLoadingScreenHUD::SetBackground(const engine::Sprite& sprite) {
  engine::Image* bg = screenBG.Get();
  if (bg && bg->sprite != sprite) bg->sprite = sprite;
}

void HBLoadingScreenHUD::SetLoadingScreen(LoadingScreenType type) {
  type_ = type;
  const bool loading = type == LoadingScreenType::LOADING_SCREEN;
  if (engine::Slider* splash = progressBar.Get()) splash->gameObject().SetActive(!loading);
  if (engine::Slider* bar = progressBarLoadingScreen.Get()) bar->gameObject().SetActive(loading);
  if (loading) {
    currentSliderProgress = progressBarLoadingScreen;
    SetBackground(loadingScreenBG);
  } else {
    currentSliderProgress = progressBar;
  }
}

void HBLoadingScreenHUD::SetPlashScreenTheme() {
  // A stored 2 selects winter; a missing key reads as 1 and, like other numbers, gives summer.
  const int value = engine::Engine::Current().settings().GetInt(kSplashThemeKey, 1);
  defaultSplashscreenType = value == 2 ? SplashScreenTheme::WINTER : SplashScreenTheme::SUMMER;
}

void HBLoadingScreenHUD::SetSplashscreenBG(SplashScreenTheme theme) {
  SetBackground(theme == SplashScreenTheme::WINTER ? winterTheme : summerTheme);
}
