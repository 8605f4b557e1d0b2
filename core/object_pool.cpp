/*
 * Hands out switched-off copies of one template and takes them back, using a vector as a stack.
 * The constructor only stores the settings, so a fixed-size pool has nothing to give until
 * InitializePool has run. Both GetInstance forms and GetInstanceObject draw through Pop and differ
 * in what they do to the copy afterwards.
 */
#include "core/object_pool.h"

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

// A negative size is stored as 0, so -3 gives a pool that grows on demand.
ObjectPool::ObjectPool(std::string templatePath, int initialSize, engine::Transform* parent)
    : _template(std::move(templatePath)), _initialSize(initialSize < 0 ? 0 : initialSize),
      _parent(parent ? &parent->gameObject() : nullptr) {}

void ObjectPool::InitializePool() {
  for (int i = 0; i < _initialSize; ++i) AllocateInstance();
}

// An override must also push its copy, because Pop takes the new one from the back of _pool.
engine::GameObject* ObjectPool::AllocateInstance() {
  engine::GameObject* go = engine::Engine::Current().resources().Instantiate(_template, _parent.Get());
  if (!go) return nullptr;
  go->SetActive(false);
  _pool.emplace_back(go);
  return go;
}

engine::GameObject* ObjectPool::Pop() {
  // Copies destroyed by others are skipped.
  while (!_pool.empty()) {
    engine::GameObject* go = _pool.back().Get();
    _pool.pop_back();
    if (go) return go;
  }
  if (_initialSize != 0 || !AllocateInstance()) return nullptr;
  engine::GameObject* go = _pool.back().Get();
  _pool.pop_back();
  return go;
}

engine::GameObject* ObjectPool::GetInstance() {
  engine::GameObject* go = Pop();
  if (go) go->SetActive(true);
  return go;
}

engine::GameObject* ObjectPool::GetInstance(engine::Vec2 anchoredPosition) {
  engine::GameObject* go = Pop();
  if (!go) return nullptr;
  if (auto* rect = go->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(anchoredPosition);
  go->SetActive(true);
  return go;
}

engine::GameObject* ObjectPool::GetInstanceObject() { return Pop(); }

void ObjectPool::ReturnInstance(engine::GameObject* instance) {
  if (!instance || !instance->IsAlive()) return;
  instance->SetActive(false);
  // Without this scan, an object returned twice would be handed to two users at once.
  for (const auto& kept : _pool)
    if (kept.Get() == instance) return;  // already in the pool
  _pool.emplace_back(instance);
}
