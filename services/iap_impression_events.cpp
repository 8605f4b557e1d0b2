/*
 * Turns the activation and clicks of offer buttons, icons and cells into analytics events. Icons
 * report from a routine that waits for the tutorial manager and the game state, and report nothing
 * if the manual tap tutorial is still open. A cell reports on activation, through a direct OnShow
 * call, or from Update once it rests in its scroll view. Without a live analytics manager an event
 * is dropped, not queued.
 */
#include "services/iap_impression_events.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/system_utils.h"
#include "engine/time.h"
#include "fights/game_mini_manager.h"
#include "progression/game_tutorial_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"

namespace {

GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }

bool TutorialAndStateReady() { return GameTutorialManager::Instance() && GameManager::CurrentState(); }

// A missing game state counts as not done.
bool ManualTapTutorialDone() {
  GameState* s = GameManager::CurrentState();
  return s && s->IsTutorialManualTapFinish();
}

}  // namespace

void IAPEventEnable::OnEnable() {
  if (GameAnalyticsManager* a = Analytics()) a->EventIAPButtonShow(position, offer);
}

void IAPIconEvents::OnEnable() {
  // Routines stop with the component, so a new activation never finds an old one waiting.
  if (!isManualFireEventEnable) StartRoutine(C_Show());
}

engine::Routine IAPIconEvents::C_Show() {
  co_await engine::WaitUntil{TutorialAndStateReady};
  co_await engine::WaitSeconds{0.25};
  // Checked once, 0.25 s after both objects exist. An icon shown during the tutorial stays
  // unreported until it is activated again; otherwise the event follows 0.75 s later, 1 s in all.
  if (!ManualTapTutorialDone()) co_return;
  co_await engine::WaitSeconds{0.75};
  if (gameObject().activeInHierarchy())
    if (GameAnalyticsManager* a = Analytics()) a->EventIAPIconShow(iconOffer);
}

void IAPIconEvents::OnClick() {
  if (GameAnalyticsManager* a = Analytics()) a->EventIAPIconClick(iconOffer);
}

void IAPImpressionEvents::OnEnable() {
  _isCanFireEvent = true;
  // Overwrites whatever an earlier OnShow stored, so each activation starts again from the
  // configured pair.
  if (isSetParamsDirectly) {
    impressionSource = impressionSourceDirect;
    impressionPopupPosition = impressionPopupPositionDirect;
  }
  if (!isManualFireEventEnable) OnShow(impressionSource, impressionPopupPosition);
}

void IAPImpressionEvents::Start() {
  _rect = engine::Ref<engine::RectTransform>(&engine::RectOf(gameObject()));
  _timeCount = deltaTimeToChecking;
}

// Remembers the pair so that a later click reports the same origin as the impression.
void IAPImpressionEvents::OnShow(IAPImpressionSource source, IAPImpressionPosition position) {
  impressionSource = source;
  impressionPopupPosition = position;
  if (GameAnalyticsManager* a = Analytics()) a->EventIAPImpressionShow(source, position, impressionItem);
}

void IAPImpressionEvents::Update() {
  engine::ScrollRect* view = scrollView.Get();
  engine::RectTransform* rect = _rect.Get();
  // The rectangle is taken in Start, and the scroll view may be unset or gone; without either
  // there is nothing to measure.
  if (!isNeedCheckScrollViewState || !view || !rect) return;
  const bool visible = SystemUtils::IsItemFullyVisible(*view, *rect);
  const engine::Vec2 v = view->velocity();
  // Any speed above zero counts as moving, so the countdown runs only while the view stands still.
  const bool moving = std::hypot(v.x, v.y) > 0;
  if (moving) {
    // Leaving the view while it moves re-arms the cell for one more impression.
    if (!visible && !_isCanFireEvent) {
      _isCanFireEvent = true;
      _timeCount = deltaTimeToChecking;
    }
    return;
  }
  if (!visible || !_isCanFireEvent) return;
  // With the default 0.5 s and frames of 0.1 s, the impression goes out after about five resting
  // frames.
  if (_timeCount > 0) _timeCount -= static_cast<float>(engine::Time::deltaTime());
  if (_timeCount <= 0) {
    OnShow(IAPImpressionSource::shop, IAPImpressionPosition::none);
    // One impression per appearance: the cell stays silent until it leaves the view during a
    // scroll or is activated again.
    _isCanFireEvent = false;
  }
}

void IAPImpressionEvents::OnClick() {
  GameAnalyticsManager* a = Analytics();
  if (!a) return;
  // A scroll view cell reports its clicks under the same fixed pair that Update uses for its
  // impression.
  if (isNeedCheckScrollViewState)
    a->EventIAPImpressionClick(IAPImpressionSource::shop, IAPImpressionPosition::none, impressionItem);
  else
    a->EventIAPImpressionClick(impressionSource, impressionPopupPosition, impressionItem);
}

void IconEvents::OnEnable() {
  // Leaves one routine at most, so a repeated activation cannot report the icon twice.
  if (_showEvent.Valid()) StopRoutine(_showEvent);
  _showEvent = StartRoutine(C_Show());
}

engine::Routine IconEvents::C_Show() {
  co_await engine::WaitUntil{TutorialAndStateReady};
  co_await engine::WaitSeconds{0.2};
  if (!ManualTapTutorialDone()) co_return;
  // Holds the event back during a level-up or a scene load. A missing room does not block it,
  // while a missing analytics manager does.
  co_await engine::WaitUntil{[] {
    const GameRoomManager* room = GameRoomManager::Instance();
    return Analytics() && !(room && room->IsLevelUpInProgress()) && !GameMiniManager::SceneLoadingNow();
  }};
  co_await engine::WaitSeconds{0.25};
  // The waits above have no upper limit, so the icon may be hidden by now.
  if (gameObject().activeInHierarchy())
    if (GameAnalyticsManager* a = Analytics()) a->EventIconShow(iconName);
}

void IconEvents::OnClick() {
  if (GameAnalyticsManager* a = Analytics()) a->EventIconClick(iconName, MenuTabRoute::Home);
}
