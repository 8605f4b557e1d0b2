#pragma once
// Transform::Find for a caller that asks for the same path under the same object over and over:
// the answer is kept until the hierarchy changes (HierarchyGeneration), the object goes away or
// the path asked for is another, so a repeated ask compares names with nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game_object.h"

namespace engine {

class TransformPathCache {
 public:
  // root->transform().Find(path), or nullptr without a root.
  Transform* Find(GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    if (root_.Get() != root || generation_ != HierarchyGeneration() || path_ != path) {
      root_ = Ref<GameObject>(root);
      path_.assign(path);
      found_ = root->transform().Find(path);
      generation_ = HierarchyGeneration();
    }
    return found_;
  }

 private:
  Ref<GameObject> root_;
  std::string path_;
  std::uint64_t generation_ = 0;
  Transform* found_ = nullptr;
};

}  // namespace engine
