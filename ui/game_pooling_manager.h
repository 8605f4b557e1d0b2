#pragma once
// The one owner of the effect pools: flying icons, floating texts, particle bursts and hit
// sparks are taken from a pool, shown, and given back after a fixed time or when their move
// ends. Waits are delayed calls owned by this component (unscaled seconds).
//
// Every effect that takes a callback runs it, also when its pool has nothing to give: callers
// continue their flows through it (a fight's diamond flight, a reward popup's chain).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/singleton.h"
#include "engine/math.h"
#include "engine/tween.h"
#include "ui/create_pool.h"

class MenuManager;
namespace engine {
class Text;
}

class GamePoolingManager : public Singleton<GamePoolingManager> {
 public:
  using Callback = std::function<void()>;
  using Pool = std::shared_ptr<CreatePool>;

  static constexpr float CURRENCY_TIME_DELAY_CALL = 0.035f;
  static constexpr float CURRENCY_MOVE_ANIM_DURATION = 0.5f;
  static constexpr int MAX_COIN_IN_ADD_COIN_EFFECT = 50;

  // ---- Pool entries, set up in the scene (an empty template path: no pool) ----
  PoolObject m_createMoney, m_createMoneyNumber, m_getMoney, m_createUpgrade, m_createCoin, m_createCoinMain,
      m_createAdFreeTicketMain, m_createExp, m_getExp, m_createMoneyReward, m_createHitDamage, m_createTiming,
      m_createMuscle, m_getMuscle, m_useSubmainCoin, m_createSubmainExp, m_getSubmainExp, m_HitVFX1, m_HitVFX2,
      m_createShopMoneyEffect;

  // ---- Single flights: from start to target (anchored positions), back to the pool, then callback ----
  void AddMoneyEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision, Callback action);
  void AddCoinEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision, Callback action);
  void AddExpEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision, float duration, Callback action);
  void AddSubmainExpEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision, Callback action = nullptr);
  void AddProgressMuscleEffect(engine::Vec3 startPosition, engine::Vec3 targetPosision, Callback action);

  // ---- Bursts: icon i leaves i x 0.035 s after the call and flies in displayLayer for 0.5 s
  // (moveDuration for the economy form); callback after duration, icons in the air or not ----
  void AddMoneyRewardEffect(engine::Transform* displayLayer, engine::Transform* homeParent, engine::Vec3 start,
                            engine::Vec3 destination, int number, float duration, Callback callback = nullptr);
  void AddCoinCollectEffect(engine::Transform* displayLayer, engine::Transform* homeParent, engine::Vec3 start,
                            engine::Vec3 destination, int number, float duration, Callback callback = nullptr);
  void AddAdFreeTicketCollectEffect(engine::Transform* displayLayer, engine::Transform* homeParent,
                                    engine::Vec3 start, engine::Vec3 destination, int number, float duration,
                                    Callback callback = nullptr);
  void AddCoinEconomyUpgradeEffect(engine::Transform* displayLayer, engine::Transform* homeParent,
                                   engine::Vec3 start, engine::Vec3 destination, int number, float duration,
                                   Callback callback, float moveDuration);
  // Under the pooling object: at most 50 icons.
  void AddCoinCollectEffect(engine::Vec3 start, engine::Vec3 target, int number, float duration, Callback callback);

  // ---- Timed effects ----
  void AddMoneyNumberEffect(const std::string& value, engine::Vec3 startPosition);  // 2 s
  // The same, the text asked for only once a copy is free to show it (most payouts find none).
  using TextSource = std::function<const std::string&()>;
  void AddMoneyNumberEffect(engine::Vec3 startPosition, const TextSource& value);
  void AddHitDamageEffect(const std::string& value, engine::Vec3 startPosition);    // 1 s
  void AddTimingEffect(const std::string& value, engine::Vec3 startPosition);       // 1 s
  void GetMoneyEffect(engine::Vec3 position);                                       // 0.5 s
  // The money burst particles for duration seconds, then callback.
  void AddMoneyRewardEffect(engine::Vec3 position, float duration, Callback callback);

  // ---- Particle effects: given back after the particle system's own duration, then callback ----
  void AddUpgradeEffect(engine::Transform* displayLayer, engine::Transform* homeParent, engine::Vec3 start,
                        Callback callback);
  void GetExpEffect(engine::Vec3 position, Callback action);
  void AddSubmainCoinEffect(engine::Vec3 position, Callback callback = nullptr);
  void GetSubmainExpEffect(engine::Vec3 position, Callback callback = nullptr);

  // A spark from one of the two hit-spark pools, at the node's world position, for 0.5 s.
  void ShowRandomHitVFX(engine::Transform* at);

  // ---- The pools, built when the component starts, in this order ----
  Pool _createMoneyPool, _createMoneyNumberPool, _getMoneyPool, _createUpgradePool, _createCoinPool,
      _createCoinMainPool, _createAdFreeTicketMainPool, _creatExpPool, _getExpPool, _createMoneyRewardPool,
      _createHitDamagePool, _createTimingPool, _createMusclePool, _getMusclePool, _useSubmainCoinPool,
      _createSubmainExpPool, _getSubmainExpPool, _createHitVFX1Pool, _createHitVFX2Pool,
      _createShopMoneyEffectPool;
  std::vector<Pool> _listHitVFX;

  // Where idle instances live: the hub's pooling object, or this component's object without a hub.
  engine::Transform* poolingParent() const;

 protected:
  void Start() override;

 private:
  Pool Build(const PoolObject& entry, engine::Transform* parent) const;
  void SingleFlight(const Pool& pool, engine::Vec3 start, engine::Vec3 target, float duration, Callback&& action);
  void LayeredBurst(const Pool& pool, engine::Transform* displayLayer, engine::Transform* homeParent,
                    engine::Vec3 start, engine::Vec3 destination, int number, float duration, Callback callback,
                    float moveDuration);
  void TimedText(const Pool& pool, const std::string& value, engine::Vec3 position, float seconds);
  // The shown copy's label set, and its return queued.
  void ShowTimedText(const Pool& pool, engine::GameObject& instance, const std::string& value, float seconds);
  // The instance's GetComponentInChildren<Text>(true), kept per pooled copy (see labels_).
  engine::Text* LabelOf(engine::GameObject& instance);
  // Gives the instance back after its particles' duration (at once without particles), then callback.
  void ReturnAfterParticles(const Pool& pool, engine::GameObject* instance, bool searchChildren,
                            engine::Transform* homeParent, Callback callback);

  engine::Ref<MenuManager> _menuManager;
  engine::Ref<engine::GameObject> poolingObject_;

  // What a single flight's arrival needs; one per icon, taken again by its next flight once the
  // move that held it has ended.
  struct Arrival {
    std::weak_ptr<CreatePool> home;
    engine::Ref<engine::GameObject> icon;
    Callback action;
  };
  // An icon's last move and arrival, kept so that its next flight reuses them.
  struct FlightSlot {
    engine::Ref<engine::GameObject> icon;
    engine::TweenPtr move;
    std::shared_ptr<Arrival> arrival;
  };
  std::unordered_map<const engine::GameObject*, FlightSlot> flights_;

  // A floating number's label as last found. Components come and go only with a layout
  // generation, and objects with a hierarchy one: while both stand, and the copy lives, the
  // search would find the same label.
  struct LabelSlot {
    engine::Ref<engine::GameObject> instance;
    engine::Text* label = nullptr;
    std::uint64_t layoutAt = 0, hierarchyAt = 0;
  };
  std::unordered_map<const engine::GameObject*, LabelSlot> labels_;
};
