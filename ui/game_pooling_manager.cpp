/*
 * Shows pooled effects by one pattern: take a copy from a CreatePool, place it, and queue its
 * return through a move's completion or a delayed call, with the caller's callback run last. Start
 * builds the pools, so an effect asked for earlier finds a null pool and takes the same path as an
 * empty one. Waiting closures hold pools weakly and objects by Ref, and look them up again when
 * they fire, because either may be gone by then. SingleFlight, LayeredBurst, TimedText and
 * ReturnAfterParticles do the work for most public effects, which mainly choose a pool and a time.
 */
#include "ui/game_pooling_manager.h"

#include <algorithm>

#include "core/timer.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/tween_ui.h"
#include "ui/menu_manager.h"

namespace {

engine::Vec2 Anchored(engine::Vec3 p) { return {p.x, p.y}; }

// Gives delayed closures a handle they can test later instead of a raw transform. A null transform
// becomes an empty Ref, which the closures read as "leave the parent alone".
engine::Ref<engine::GameObject> ObjectOf(engine::Transform* t) {
  return engine::Ref<engine::GameObject>(t ? &t->gameObject() : nullptr);
}

// Lives as long as the program, so the choice in AddMoneyNumberEffect can bind to it by reference
// without building a temporary string.
const std::string kNoText;

// A pooled copy may still carry particles from its last showing, so they are cleared before
// playing again.
void Restart(engine::ParticleSystem* particles) {
  if (!particles) return;
  particles->StopAndClear();
  particles->Play();
}

}  // namespace

// Until Start has read the hub, poolingObject_ is empty and this gives the component's own
// transform, so an early caller can get a different parent from the one the pools are built with.
engine::Transform* GamePoolingManager::poolingParent() const {
  if (engine::GameObject* pooling = poolingObject_.Get()) return &pooling->transform();
  return &transform();
}

// An entry without a template yields a null pool, not an empty one, which is why the effects test
// the pool pointer before they use it.
GamePoolingManager::Pool GamePoolingManager::Build(const PoolObject& entry, engine::Transform* parent) const {
  if (entry.Object.empty()) return nullptr;
  return std::make_shared<CreatePool>(entry, parent);
}

void GamePoolingManager::Start() {
  // The hub is read before poolingParent is asked; in the other order the pools would be built
  // under this component's own object.
  _menuManager = MenuManager::Instance();
  if (MenuManager* hub = _menuManager.Get()) poolingObject_ = hub->m_pooling;
  engine::Transform* parent = poolingParent();
  _createMoneyPool = Build(m_createMoney, parent);
  _createMoneyNumberPool = Build(m_createMoneyNumber, parent);
  _getMoneyPool = Build(m_getMoney, parent);
  _createUpgradePool = Build(m_createUpgrade, parent);
  _createCoinPool = Build(m_createCoin, parent);
  _createCoinMainPool = Build(m_createCoinMain, parent);
  _createAdFreeTicketMainPool = Build(m_createAdFreeTicketMain, parent);
  _creatExpPool = Build(m_createExp, parent);
  _getExpPool = Build(m_getExp, parent);
  _createMoneyRewardPool = Build(m_createMoneyReward, parent);
  _createHitDamagePool = Build(m_createHitDamage, parent);
  _createTimingPool = Build(m_createTiming, parent);
  _createMusclePool = Build(m_createMuscle, parent);
  _getMusclePool = Build(m_getMuscle, parent);
  _useSubmainCoinPool = Build(m_useSubmainCoin, parent);
  _createSubmainExpPool = Build(m_createSubmainExp, parent);
  _getSubmainExpPool = Build(m_getSubmainExp, parent);
  _createHitVFX1Pool = Build(m_HitVFX1, parent);
  _createHitVFX2Pool = Build(m_HitVFX2, parent);
  _createShopMoneyEffectPool = Build(m_createShopMoneyEffect, parent);
  // Shares the two spark pools built above instead of making new ones. Either entry may be null,
  // and a draw that lands on a null one shows nothing.
  _listHitVFX = {_createHitVFX1Pool, _createHitVFX2Pool};
}

// ---- Single flights -------------------------------------------------------------------------

void GamePoolingManager::SingleFlight(const Pool& pool, engine::Vec3 start, engine::Vec3 target, float duration,
                                      Callback&& action) {
  // A null pool and a pool with no copy to give both end as a null icon. The action then runs
  // inside this call, so callers must be ready for it before the method returns.
  engine::GameObject* icon = pool ? pool->GetInstance(Anchored(start)) : nullptr;
  if (!icon) {
    // Nothing to fly; the caller's flow still goes on.
    if (action) action();
    return;
  }
  // The icon's last move is made again in place, with its arrival, once that flight has ended;
  // an icon not seen before (or another one at a freed icon's address) starts a slot of its own.
  FlightSlot& slot = flights_[icon];
  // The map is keyed by address, and operator[] gives a fresh slot an empty Ref. A first use and a
  // reused address therefore both fail this test and start without an old move or arrival.
  if (slot.icon.Get() != icon) slot = FlightSlot{engine::Ref<engine::GameObject>(icon), nullptr, nullptr};
  // True means the slot's own move was started again with its completion handler still attached.
  // False means slot.move now holds another tween, which needs an arrival and a handler.
  if (!engine::DOAnchorPosAgain(slot.move, engine::RectOf(*icon), Anchored(target), duration)) {
    // A new move: the last one, if any, keeps its own arrival until it ends.
    slot.arrival = std::make_shared<Arrival>();
    // The handler shares ownership of the arrival, so a later replacement of slot.arrival cannot
    // take it from a move still running. The arrival holds no tween, so the two do not keep each
    // other alive.
    slot.move->OnComplete([arrival = slot.arrival] {
      // The action leaves the arrival before it runs, and goes with this call, as it went with
      // the move once.
      Callback action = std::move(arrival->action);
      // The icon goes back before the action runs, so an action that starts another flight can get
      // this same icon. That flight writes a new arrival.action, while the one now running is
      // already held in a local.
      if (auto p = arrival->home.lock()) p->ReturnInstance(arrival->icon.Get());
      if (action) action();
    });
  }
  // The icon's next flight mostly comes from the same pool: handles already equal are left alone.
  Arrival& arrival = *slot.arrival;
  // Two handles share an owner when neither orders before the other. This needs no lock, and it
  // also tells an expired home from a new pool, because the weak handle keeps the old control
  // block distinct.
  if (arrival.home.owner_before(pool) || pool.owner_before(arrival.home)) arrival.home = pool;
  if (arrival.icon.Get() != icon) arrival.icon = slot.icon;
  arrival.action = std::move(action);  // the caller's action is not copied
}

void GamePoolingManager::AddMoneyEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision, Callback action) {
  SingleFlight(_createMoneyPool, startPosition, targetPosision, 1.0f, std::move(action));
}

void GamePoolingManager::AddCoinEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision, Callback action) {
  SingleFlight(_createCoinPool, startPosition, targetPosision, 1.0f, std::move(action));
}

// The one single flight whose length the caller sets; the others take 1 s.
void GamePoolingManager::AddExpEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision, float duration,
                                      Callback action) {
  SingleFlight(_creatExpPool, startPosition, targetPosision, duration, std::move(action));
}

void GamePoolingManager::AddSubmainExpEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision, Callback action) {
  SingleFlight(_createSubmainExpPool, startPosition, targetPosision, 1.0f, std::move(action));
}

void GamePoolingManager::AddProgressMuscleEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision,
                                                 Callback action) {
  SingleFlight(_createMusclePool, startPosition, targetPosision, 1.0f, std::move(action));
}

// ---- Bursts ---------------------------------------------------------------------------------

void GamePoolingManager::LayeredBurst(const Pool& pool, engine::Transform* displayLayer, engine::Transform* homeParent,
                                      engine::Vec3 start, engine::Vec3 destination, int number, float duration,
                                      Callback callback, float moveDuration) {
  // With number 10 the icons leave from 0 to 9 x 0.035 = 0.315 s, and with a 0.5 s move the last
  // lands at about 0.815 s. A duration of 0.8 s would thus call back just before that landing.
  std::weak_ptr<CreatePool> home = pool;
  const engine::Ref<engine::GameObject> layer = ObjectOf(displayLayer);
  const engine::Ref<engine::GameObject> homeObject = ObjectOf(homeParent);
  for (int i = 0; i < number; ++i) {
    Timer::DelayedCall(static_cast<float>(i) * CURRENCY_TIME_DELAY_CALL, [home, layer, homeObject, start, destination,
                                                                          moveDuration] {
      // The copy is taken when the icon leaves, not when the burst is asked for, so a long burst
      // can reuse its own icons: with a 0.5 s move, icon 15 leaves at 0.525 s, after icon 0 has
      // landed.
      auto p = home.lock();
      engine::GameObject* icon = p ? p->GetInstanceObject() : nullptr;
      // An empty pool skips this icon only.
      if (!icon) return;
      // Parent first, then position, then activation: the anchored position is relative to the
      // parent, and the icon should not be seen at the place where its last flight ended.
      if (engine::GameObject* l = layer.Get()) icon->transform().SetParent(&l->transform(), false);
      engine::RectTransform& rect = engine::RectOf(*icon);
      rect.SetAnchoredPosition(Anchored(start));
      icon->SetActive(true);
      engine::Ref<engine::GameObject> flying(icon);
      engine::DOAnchorPos(rect, Anchored(destination), moveDuration)->OnComplete([home, homeObject, flying] {
        engine::GameObject* arrived = flying.Get();
        if (!arrived) return;
        // The parent is put back before the copy is returned, since another user of the pool may
        // not set one: SingleFlight takes icons from _createCoinPool and leaves their parent as it
        // is.
        if (engine::GameObject* h = homeObject.Get()) arrived->transform().SetParent(&h->transform(), false);
        if (auto back = home.lock()) back->ReturnInstance(arrived);
      });
    }, this);
  }
  // Queued apart from the icons, so a number of zero or a null pool still leads to the callback
  // after the full duration.
  Timer::DelayedCall(duration, [callback = std::move(callback)] {
    if (callback) callback();
  }, this);
}

// Draws on the shop money pool; _createMoneyRewardPool serves the particle overload of the same
// name.
void GamePoolingManager::AddMoneyRewardEffect(engine::Transform* displayLayer, engine::Transform* homeParent,
                                              engine::Vec3 start, engine::Vec3 destination, int number, float duration,
                                              Callback callback) {
  LayeredBurst(_createShopMoneyEffectPool, displayLayer, homeParent, start, destination, number, duration,
               std::move(callback), CURRENCY_MOVE_ANIM_DURATION);
}

void GamePoolingManager::AddCoinCollectEffect(engine::Transform* displayLayer, engine::Transform* homeParent,
                                              engine::Vec3 start, engine::Vec3 destination, int number, float duration,
                                              Callback callback) {
  LayeredBurst(_createCoinMainPool, displayLayer, homeParent, start, destination, number, duration,
               std::move(callback), CURRENCY_MOVE_ANIM_DURATION);
}

void GamePoolingManager::AddAdFreeTicketCollectEffect(engine::Transform* displayLayer, engine::Transform* homeParent,
                                                      engine::Vec3 start, engine::Vec3 destination, int number,
                                                      float duration, Callback callback) {
  LayeredBurst(_createAdFreeTicketMainPool, displayLayer, homeParent, start, destination, number, duration,
               std::move(callback), CURRENCY_MOVE_ANIM_DURATION);
}

// Shares _createCoinPool with AddCoinEffect, so both compete for the same copies.
void GamePoolingManager::AddCoinEconomyUpgradeEffect(engine::Transform* displayLayer, engine::Transform* homeParent,
                                                     engine::Vec3 start, engine::Vec3 destination, int number,
                                                     float duration, Callback callback, float moveDuration) {
  LayeredBurst(_createCoinPool, displayLayer, homeParent, start, destination, number, duration, std::move(callback),
               moveDuration);
}

void GamePoolingManager::AddCoinCollectEffect(engine::Vec3 start, engine::Vec3 target, int number, float duration,
                                              Callback callback) {
  std::weak_ptr<CreatePool> home = _createCoinMainPool;
  // A number of 75 gives 50 icons, the last leaving at 49 x 0.035 = 1.715 s. A negative number
  // gives none, and only the callback remains. The cap does not change duration, which stays the
  // caller's.
  const int count = std::clamp(number, 0, MAX_COIN_IN_ADD_COIN_EFFECT);
  for (int i = 0; i < count; ++i) {
    Timer::DelayedCall(static_cast<float>(i) * CURRENCY_TIME_DELAY_CALL, [home, start, target] {
      auto p = home.lock();
      engine::GameObject* icon = p ? p->GetInstance(Anchored(start)) : nullptr;
      if (!icon) return;
      engine::Ref<engine::GameObject> flying(icon);
      engine::DOAnchorPos(engine::RectOf(*icon), Anchored(target), CURRENCY_MOVE_ANIM_DURATION)->OnComplete([home, flying] {
        if (auto back = home.lock()) back->ReturnInstance(flying.Get());
      });
    }, this);
  }
  Timer::DelayedCall(duration, [callback = std::move(callback)] {
    if (callback) callback();
  }, this);
}

// ---- Timed effects --------------------------------------------------------------------------

void GamePoolingManager::TimedText(const Pool& pool, const std::string& value, engine::Vec3 position, float seconds) {
  // With no copy to show, the text is simply dropped; these effects have no callback that a caller
  // could be waiting for.
  if (engine::GameObject* instance = pool ? pool->GetInstance(Anchored(position)) : nullptr)
    ShowTimedText(pool, *instance, value, seconds);
}

void GamePoolingManager::ShowTimedText(const Pool& pool, engine::GameObject& instance, const std::string& value,
                                       float seconds) {
  // A copy without a label is still shown and still returned on time.
  if (engine::Text* label = LabelOf(instance)) label->SetText(value);
  Timer::DelayedCall(seconds, [home = std::weak_ptr<CreatePool>(pool), shown = engine::Ref<engine::GameObject>(&instance)] {
    if (auto p = home.lock()) p->ReturnInstance(shown.Get());
  }, this);
}

engine::Text* GamePoolingManager::LabelOf(engine::GameObject& instance) {
  LabelSlot& slot = labels_[&instance];
  const std::uint64_t layout = engine::LayoutGeneration(), hierarchy = engine::HierarchyGeneration();
  // The raw label pointer is used only while the copy and both generations match; otherwise the
  // search runs again and the slot is rewritten. The Ref check covers a new object at a freed
  // copy's address. A search that found no label is remembered too, so it is not repeated for
  // nothing.
  if (slot.instance.Get() != &instance || slot.layoutAt != layout || slot.hierarchyAt != hierarchy)
    slot = {engine::Ref<engine::GameObject>(&instance), instance.GetComponentInChildren<engine::Text>(true), layout,
            hierarchy};
  return slot.label;
}

void GamePoolingManager::AddMoneyNumberEffect(const std::string& value, engine::Vec3 startPosition) {
  TimedText(_createMoneyNumberPool, value, startPosition, 2.0f);
}

void GamePoolingManager::AddMoneyNumberEffect(engine::Vec3 startPosition, const TextSource& value) {
  const Pool& pool = _createMoneyNumberPool;
  // The source is called only after a copy is found, and its string is used by reference within
  // this call, so it need not stay valid afterwards. An empty source shows kNoText.
  if (engine::GameObject* instance = pool ? pool->GetInstance(Anchored(startPosition)) : nullptr)
    ShowTimedText(pool, *instance, value ? value() : kNoText, 2.0f);
}

void GamePoolingManager::AddHitDamageEffect(const std::string& value, engine::Vec3 startPosition) {
  TimedText(_createHitDamagePool, value, startPosition, 1.0f);
}

void GamePoolingManager::AddTimingEffect(const std::string& value, engine::Vec3 startPosition) {
  TimedText(_createTimingPool, value, startPosition, 1.0f);
}

void GamePoolingManager::GetMoneyEffect(engine::Vec3 position) {
  engine::GameObject* instance = _getMoneyPool ? _getMoneyPool->GetInstance(Anchored(position)) : nullptr;
  if (!instance) return;
  Timer::DelayedCall(0.5f, [home = std::weak_ptr<CreatePool>(_getMoneyPool), shown = engine::Ref<engine::GameObject>(instance)] {
    if (auto p = home.lock()) p->ReturnInstance(shown.Get());
  }, this);
}

void GamePoolingManager::AddMoneyRewardEffect(engine::Vec3 position, float duration, Callback callback) {
  engine::GameObject* instance =
      _createMoneyRewardPool ? _createMoneyRewardPool->GetInstance(Anchored(position)) : nullptr;
  // Only a particle system on the copy's own object is restarted, and the return follows the
  // caller's duration, not the system's own as in ReturnAfterParticles.
  if (instance) Restart(instance->GetComponent<engine::ParticleSystem>());
  std::weak_ptr<CreatePool> home = _createMoneyRewardPool;
  engine::Ref<engine::GameObject> shown(instance);
  // Without an instance the burst is skipped, and the callback still comes after the duration.
  Timer::DelayedCall(duration, [home, shown, callback = std::move(callback)] {
    if (auto p = home.lock()) p->ReturnInstance(shown.Get());
    if (callback) callback();
  }, this);
}

// ---- Particle effects -----------------------------------------------------------------------

void GamePoolingManager::ReturnAfterParticles(const Pool& pool, engine::GameObject* instance, bool searchChildren,
                                              engine::Transform* homeParent, Callback callback) {
  engine::ParticleSystem* particles = searchChildren ? instance->GetComponentInChildren<engine::ParticleSystem>(true)
                                                     : instance->GetComponent<engine::ParticleSystem>();
  Restart(particles);
  std::weak_ptr<CreatePool> home = pool;
  engine::Ref<engine::GameObject> shown(instance);
  const engine::Ref<engine::GameObject> homeObject = ObjectOf(homeParent);
  // One closure serves both endings below. It restores the parent, returns the copy and only then
  // calls back, so a callback that asks for the same effect can get this copy. The callback runs
  // even if the copy or its pool has gone.
  auto giveBack = [home, shown, homeObject, callback = std::move(callback)] {
    engine::GameObject* go = shown.Get();
    if (go)
      if (engine::GameObject* h = homeObject.Get()) go->transform().SetParent(&h->transform(), false);
    if (auto p = home.lock()) p->ReturnInstance(go);
    if (callback) callback();
  };
  // Without particles there is no duration to wait for, so the callback runs before the public
  // effect method returns.
  if (!particles) {
    giveBack();
    return;
  }
  Timer::DelayedCall(particles->main.duration, std::move(giveBack), this);
}

void GamePoolingManager::AddUpgradeEffect(engine::Transform* displayLayer, engine::Transform* homeParent,
                                          engine::Vec3 start, Callback callback) {
  engine::GameObject* instance = _createUpgradePool ? _createUpgradePool->GetInstanceObject() : nullptr;
  if (!instance) {
    if (callback) callback();
    return;
  }
  // displayLayer is used at once and can stay a raw pointer; homeParent is needed only after the
  // particles end, so ReturnAfterParticles turns it into a Ref.
  if (displayLayer) instance->transform().SetParent(displayLayer, false);
  engine::RectOf(*instance).SetAnchoredPosition(Anchored(start));
  instance->SetActive(true);
  ReturnAfterParticles(_createUpgradePool, instance, false, homeParent, std::move(callback));
}

void GamePoolingManager::GetExpEffect(engine::Vec3 position, Callback action) {
  engine::GameObject* instance = _getExpPool ? _getExpPool->GetInstance(Anchored(position)) : nullptr;
  if (!instance) {
    if (action) action();
    return;
  }
  // The copy was not moved to another parent here, so there is none to restore.
  ReturnAfterParticles(_getExpPool, instance, true, nullptr, std::move(action));
}

void GamePoolingManager::AddSubmainCoinEffect(engine::Vec3 position, Callback callback) {
  engine::GameObject* instance = _useSubmainCoinPool ? _useSubmainCoinPool->GetInstance(Anchored(position)) : nullptr;
  if (!instance) {
    if (callback) callback();
    return;
  }
  ReturnAfterParticles(_useSubmainCoinPool, instance, false, nullptr, std::move(callback));
}

void GamePoolingManager::GetSubmainExpEffect(engine::Vec3 position, Callback callback) {
  engine::GameObject* instance = _getSubmainExpPool ? _getSubmainExpPool->GetInstance(Anchored(position)) : nullptr;
  if (!instance) {
    if (callback) callback();
    return;
  }
  ReturnAfterParticles(_getSubmainExpPool, instance, true, nullptr, std::move(callback));
}

// ---- Hit sparks -----------------------------------------------------------------------------

void GamePoolingManager::ShowRandomHitVFX(engine::Transform* at) {
  if (_listHitVFX.empty() || !at) return;
  // The upper bound is exclusive: with two pools the index is 0 or 1.
  const int index = engine::Engine::Current().random().Range(0, static_cast<int>(_listHitVFX.size()));
  const Pool& pool = _listHitVFX[static_cast<std::size_t>(index)];
  engine::GameObject* instance = pool ? pool->GetInstance() : nullptr;
  if (!instance) return;
  // The copy is moved before its particles restart, so that they begin at the hit and not where
  // the last spark was shown.
  instance->transform().SetPosition(at->position());
  Restart(instance->GetComponent<engine::ParticleSystem>());
  std::weak_ptr<CreatePool> home = pool;
  engine::Ref<engine::GameObject> shown(instance);
  // The spark goes back after 0.5 s whatever the particle system's own duration is.
  Timer::DelayedCall(0.5f, [home, shown] {
    if (auto p = home.lock()) p->ReturnInstance(shown.Get());
  }, this);
}
