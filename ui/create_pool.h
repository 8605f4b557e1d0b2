#pragma once
// A pool entry as the scene sets it up, and the pool built from it: filled at once to its
// initial size under a parent (a size of 0 grows on demand).
#include <string>

#include "core/object_pool.h"

struct PoolObject {
  std::string Object;   // the template's resource path
  int InitialSize = 0;
};

class CreatePool : public ObjectPool {
 public:
  CreatePool(const PoolObject& poolObject, engine::Transform* parent)
      : ObjectPool(poolObject.Object, poolObject.InitialSize, parent) {
    InitializePool();
  }
};
