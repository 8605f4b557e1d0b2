#pragma once
// What the progression screens' builders share: a button's action bound to one operation of a
// component through a handle, so a destroyed component is never called.
#include <functional>

#include "engine/ref.h"

namespace builder_binding {

template <typename T>
std::function<void()> Call(T* component, void (T::*op)()) {
  engine::Ref<T> ref(component);
  return [ref, op] {
    if (ref) (ref.Get()->*op)();
  };
}

}  // namespace builder_binding
