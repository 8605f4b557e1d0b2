#pragma once
// Base of the game's managers: one registered instance per class, reached as T::Instance().
#include "engine/game_object.h"

template <typename T>
class Singleton : public engine::Component {
 public:
  // The registered instance, or nullptr; it never creates or searches.
  static T* Instance() { return m_Instance; }
  static void SetInstance(T* instance) { m_Instance = instance; }

  // true: the first instance wins and survives scene loads; false: the newest wins.
  bool IsPersistence = false;

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (IsPersistence) {
      if (m_Instance == self) return;
      if (m_Instance) {
        engine::Destroy(&gameObject());
        return;
      }
      m_Instance = self;
      engine::DontDestroyOnLoad(&gameObject());
      return;
    }
    m_Instance = self;
  }

  void OnDestroy() override {
    if (m_Instance == static_cast<T*>(this)) m_Instance = nullptr;
  }

 private:
  static inline T* m_Instance = nullptr;
};
