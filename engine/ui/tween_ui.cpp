#include "engine/ui/tween_ui.h"

#include <cmath>

#include "engine/ui/anchor_tween.h"

namespace engine {

namespace {
// plain: the setter only writes the widget (a slider's runs its listeners).
template <typename T, typename Get, typename Set>
TweenPtr On(Component& c, Get get, Set set, T to, float duration, bool plain = true) {
  TweenPtr t = TweenProperty<T>(std::move(get), std::move(set), to, duration, plain);
  t->SetTarget(&c.gameObject());
  t->SetLink(&c);  // the widget alone may be removed
  return t;
}

float Snap(float v, bool on) { return on ? std::round(v) : v; }
}  // namespace

namespace {
struct SnappedAnchorSet {
  RectTransform* t;
  void operator()(Vec2 v) const { t->SetAnchoredPosition({Snap(v.x, true), Snap(v.y, true)}); }
};
using detail::AnchorGet;
using detail::AnchorTween;
}  // namespace

TweenPtr DOAnchorPos(RectTransform& rt, Vec2 to, float duration, bool snapping) {
  if (snapping) return On<Vec2>(rt, AnchorGet{&rt}, SnappedAnchorSet{&rt}, to, duration);
  return On<Vec2>(rt, AnchorGet{&rt}, detail::AnchorSet{&rt}, to, duration);
}

// The kept move is reused only once it has ended, is held by `kept` alone (so by no list, no
// sequence, no caller and no callback running) and is a plain DOAnchorPos of this very widget:
// then only the callbacks it keeps tell it from a new one. It goes to the end of the tween list,
// where a new one would be registered.
bool DOAnchorPosAgain(TweenPtr& kept, RectTransform& rt, Vec2 to, float duration) {
  Tween* old = kept.get();
  if (old && kept.use_count() == 1 && old->anchoredMove_ &&
      static_cast<AnchorTween*>(old)->Writes(&rt) && old->ReusableAsNew(rt.gameObject(), rt)) {
    static_cast<AnchorTween*>(old)->ReuseAsNew(to, duration);
    Tweens::Register(kept);
    return true;
  }
  kept = DOAnchorPos(rt, to, duration);
  return false;
}

TweenPtr DOAnchorPosX(RectTransform& rt, float to, float duration, bool snapping) {
  RectTransform* r = &rt;
  return On<float>(
      rt, [r] { return r->anchoredPosition().x; },
      [r, snapping](float x) { r->SetAnchoredPosition({Snap(x, snapping), r->anchoredPosition().y}); }, to, duration);
}

TweenPtr DOAnchorPosY(RectTransform& rt, float to, float duration, bool snapping) {
  RectTransform* r = &rt;
  return On<float>(
      rt, [r] { return r->anchoredPosition().y; },
      [r, snapping](float y) { r->SetAnchoredPosition({r->anchoredPosition().x, Snap(y, snapping)}); }, to, duration);
}

TweenPtr DOSizeDelta(RectTransform& rt, Vec2 to, float duration) {
  RectTransform* r = &rt;
  return On<Vec2>(rt, [r] { return r->sizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, to, duration);
}

TweenPtr DOFade(CanvasGroup& group, float to, float duration) {
  CanvasGroup* g = &group;
  return On<float>(group, [g] { return g->alpha; }, [g](float a) { g->alpha = mathf::Clamp01(a); }, to, duration);
}

TweenPtr DOFade(Graphic& graphic, float to, float duration) {
  Graphic* g = &graphic;
  return On<float>(graphic, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration);
}

TweenPtr DOColor(Graphic& graphic, Color to, float duration) {
  Graphic* g = &graphic;
  return On<Color>(graphic, [g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration);
}

TweenPtr DOFillAmount(Image& image, float to, float duration) {
  Image* i = &image;
  return On<float>(image, [i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, to, duration);
}

TweenPtr DOValue(Slider& slider, float to, float duration, bool snapping) {
  Slider* s = &slider;
  return On<float>(slider, [s] { return s->value(); }, [s, snapping](float v) { s->SetValue(Snap(v, snapping)); },
                   to, duration, false);
}

}  // namespace engine
