#pragma once
// Tween shortcuts for UI widgets: anchored moves and sizes, fades, colours, fills, slider values.
// Each tween's target is the widget's object, so Tweens::Kill(object) and its destruction end it.
#include "engine/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {

TweenPtr DOAnchorPos(RectTransform& rt, Vec2 to, float duration, bool snapping = false);
// DOAnchorPos(rt, to, duration) for a widget moved again and again (a pooled icon's flights):
// `kept` holds the move between calls. Once that move has ended and nothing else holds it, it is
// made again in place, with the callbacks it had, and the call returns true; otherwise `kept`
// becomes a new move, without callbacks, and the call returns false.
bool DOAnchorPosAgain(TweenPtr& kept, RectTransform& rt, Vec2 to, float duration);
TweenPtr DOAnchorPosX(RectTransform& rt, float to, float duration, bool snapping = false);
TweenPtr DOAnchorPosY(RectTransform& rt, float to, float duration, bool snapping = false);
TweenPtr DOSizeDelta(RectTransform& rt, Vec2 to, float duration);
TweenPtr DOFade(CanvasGroup& group, float to, float duration);
// Images, texts and any other graphic: the alpha of its colour.
TweenPtr DOFade(Graphic& graphic, float to, float duration);
TweenPtr DOColor(Graphic& graphic, Color to, float duration);
TweenPtr DOFillAmount(Image& image, float to, float duration);
TweenPtr DOValue(Slider& slider, float to, float duration, bool snapping = false);

}  // namespace engine
