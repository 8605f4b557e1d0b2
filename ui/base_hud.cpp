/*
 * Fades a HUD by its canvas group's alpha and switches its input to match. Show and Hide both drop
 * the running fade_ first, then either finish at once or start a new tween that ends in ShowDone
 * or HideDone. Those two settle the raycast state, call the caller's completion and then the
 * virtual hook, in that order.
 */
#include "ui/base_hud.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/tween_ui.h"

void BaseHUD::Awake() {
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  _canvas = GetComponent<engine::Canvas>();
  _graphicRaycaster = GetComponent<engine::GraphicRaycaster>();
}

void BaseHUD::PreInit(EnumHUD type, std::vector<std::any>) { _hudType = type; }

void BaseHUD::Init() { isInit = true; }

void BaseHUD::SetRaycast(bool on) {
  if (engine::GraphicRaycaster* raycaster = _graphicRaycaster.Get()) raycaster->SetEnabled(on);
  // Input routing goes by the group: a hidden HUD must let touches through.
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->blocksRaycasts = on;
}

void BaseHUD::StretchOverParent() {
  engine::RectTransform& rect = engine::RectOf(gameObject());
  transform().SetLocalScale(engine::Vec3::One());
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
}

void BaseHUD::ShowDone() {
  SetRaycast(true);
  // Taken before the call: the completion may show or hide this HUD again.
  auto done = std::move(ShowCallback);
  // A moved-from std::function has an unspecified value, so the field is emptied explicitly,
  // before the callback can store a new one through Show.
  ShowCallback = nullptr;
  if (done) done(this);
  OnShowComplete();
}

void BaseHUD::HideDone(std::function<void(bool)> hideComplete) {
  SetRaycast(false);
  if (hideComplete) hideComplete(true);
  OnHideComplete();
}

void BaseHUD::Show(bool showInstantly, std::function<void(BaseHUD*)> showComplete, LoadingScreenType,
                   SplashScreenTheme) {
  // Two live fades would pull the same alpha in opposite directions.
  if (fade_) fade_->Kill();
  fade_ = nullptr;
  shown_ = true;
  ShowCallback = std::move(showComplete);
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  StretchOverParent();
  engine::CanvasGroup* group = _canvasGroup.Get();
  // Without a group there is nothing to fade: the HUD counts as shown at once.
  if (showInstantly || !group) {
    if (group) group->alpha = 1;
    ShowDone();
    return;
  }
  group->alpha = 0;
  // Input stays off until ShowDone, so a half-visible HUD cannot be pressed.
  SetRaycast(false);
  engine::Ref<BaseHUD> self(this);
  fade_ = engine::DOFade(*group, 1.0f, TIME_FX);
  // The fade runs on unscaled time, so it also finishes while game time is stopped.
  fade_->SetUpdate(true).SetLink(this).OnComplete([self] {
    if (BaseHUD* hud = self.Get()) hud->ShowDone();
  });
}

void BaseHUD::Hide(bool hideInstantly, std::function<void(bool)> hideComplete) {
  if (fade_) fade_->Kill();
  fade_ = nullptr;
  shown_ = false;
  // A show cut short by this hide must not report completion later.
  ShowCallback = nullptr;
  HideCallback = hideComplete;
  engine::CanvasGroup* group = _canvasGroup.Get();
  if (hideInstantly || !group) {
    if (group) group->alpha = 0;
    HideDone(std::move(hideComplete));
    return;
  }
  // The fade-out starts from full opacity even when it interrupts a show at, say, alpha 0.4.
  group->alpha = 1;
  // The HUD keeps catching touches until HideDone, so none reach what lies beneath during the
  // fade.
  SetRaycast(true);
  engine::Ref<BaseHUD> self(this);
  fade_ = engine::DOFade(*group, 0.0f, TIME_FX);
  fade_->SetUpdate(true).SetLink(this).OnComplete([self, done = std::move(hideComplete)] {
    if (BaseHUD* hud = self.Get()) hud->HideDone(done);
  });
}
