#pragma once
// Inactive copies of a template for effects that appear often. A pool created with a nonzero
// size holds exactly that many copies and never grows; with size 0 it grows on demand.
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

class ObjectPool {
 public:
  // `templatePath` names a template registered with the resources.
  ObjectPool(std::string templatePath, int initialSize, engine::Transform* parent);
  virtual ~ObjectPool() = default;

  void InitializePool();
  // A switched-off copy under the parent, pushed on the pool.
  virtual engine::GameObject* AllocateInstance();
  // The last returned copy, switched on; nullptr when a fixed-size pool is exhausted.
  engine::GameObject* GetInstance();
  // The same, its rectangle placed at the anchored position before it is switched on.
  engine::GameObject* GetInstance(engine::Vec2 anchoredPosition);
  // The same, left switched off.
  engine::GameObject* GetInstanceObject();
  void ReturnInstance(engine::GameObject* instance);

  std::size_t AvailableCount() const { return _pool.size(); }

 protected:
  std::string _template;
  int _initialSize = 0;
  engine::Ref<engine::GameObject> _parent;
  std::vector<engine::Ref<engine::GameObject>> _pool;

 private:
  engine::GameObject* Pop();
};
