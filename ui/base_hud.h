#pragma once
// A full-screen interface layer that fades in and out over the rest of the interface. A hidden
// HUD stays active: it is transparent and lets input through.
#include <any>
#include <functional>
#include <vector>

#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

enum class EnumHUD { NONE = 0, HUD_LOADING_SCREEN = 1, HUD_MAIN_MENU = 2, HUD_SETTING_POPUP = 3 };
enum class LoadingScreenType { SPLASH_SCREEN = 0, LOADING_SCREEN = 1 };
enum class SplashScreenTheme { SUMMER = 0, WINTER = 1 };

class BaseHUD : public engine::Component {
 public:
  static constexpr float TIME_FX = 0.2f;  // the fade, in unscaled seconds

  std::function<void(BaseHUD*)> ShowCallback;
  std::function<void(bool)> HideCallback;
  bool isInit = false;

  virtual void PreInit(EnumHUD type, std::vector<std::any> args = {});
  virtual void Init();
  // Switches the HUD on, fades it in (or shows it at once) and stretches it over its parent.
  // showComplete gets this HUD when it is fully shown. The last two arguments serve the loading screen.
  virtual void Show(bool showInstantly, std::function<void(BaseHUD*)> showComplete = nullptr,
                    LoadingScreenType loadingScreenType = LoadingScreenType::SPLASH_SCREEN,
                    SplashScreenTheme splashScreenTheme = SplashScreenTheme::SUMMER);
  // Fades the HUD out (or at once); hideComplete(true) when it is fully hidden.
  virtual void Hide(bool hideInstantly, std::function<void(bool)> hideComplete = nullptr);
  virtual void OnShowComplete() {}
  virtual void OnHideComplete() {}
  virtual void OnButtonBack() { Hide(false, nullptr); }

  EnumHUD hudType() const { return _hudType; }
  // Shown last (Show called after any Hide), whether or not its fade has ended.
  bool isShown() const { return shown_; }

 protected:
  void Awake() override;

  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::Canvas> _canvas;
  engine::Ref<engine::GraphicRaycaster> _graphicRaycaster;
  EnumHUD _hudType = EnumHUD::NONE;

 private:
  void SetRaycast(bool on);
  void StretchOverParent();
  void ShowDone();
  void HideDone(std::function<void(bool)> hideComplete);
  engine::TweenPtr fade_;
  bool shown_ = false;
};
