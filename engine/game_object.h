#pragma once
// Scene objects, their transforms and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Scene;
class Engine;
class RectTransform;

// Moves on whenever something a RectTransform's rectangle depends on may have changed (sizes,
// anchors, pivots, parents, canvas sizes, components added or removed), so that rectangles can be
// kept between changes instead of worked out up the whole parent chain on every move.
namespace detail {
inline std::uint64_t layoutGeneration = 1;
inline std::uint64_t transformGeneration = 1;
inline std::uint64_t hierarchyGeneration = 1;
inline std::uint64_t activeGeneration = 1;
inline std::uint64_t watchedMoveGeneration = 1;
inline std::uint64_t tagGeneration = 1;
}
inline void LayoutChanged() { ++detail::layoutGeneration; }
inline std::uint64_t LayoutGeneration() { return detail::layoutGeneration; }
// Moves on whenever any transform's local position, rotation or scale is changed: a frame in which
// nothing moved can keep whatever it worked out from transforms. Returns the new generation.
inline std::uint64_t TransformMoved() { return ++detail::transformGeneration; }
inline std::uint64_t TransformGeneration() { return detail::transformGeneration; }
// Moves on whenever a watched transform (Transform::Watch) moves: what was worked out from watched
// transforms alone holds while it stands, however much else moves.
inline std::uint64_t WatchedMoveGeneration() { return detail::watchedMoveGeneration; }
// Moves on whenever an object is created, renamed, re-parented, moved among its siblings or
// destroyed: what was found by name under an object holds while it stays.
inline void HierarchyChanged() { ++detail::hierarchyGeneration; }
inline std::uint64_t HierarchyGeneration() { return detail::hierarchyGeneration; }
// Moves on whenever an object's own active flag takes a new value. With the hierarchy's moves it
// covers every change of any object's activeSelf or activeInHierarchy (and of whether it lives), so
// an answer worked out from active flags holds while ActivityGeneration stays.
inline void ActiveChanged() { ++detail::activeGeneration; }
inline std::uint64_t ActivityGeneration() { return detail::activeGeneration + detail::hierarchyGeneration; }
// Moves on whenever any object's tag is set: what was found by tag holds while it and the set of
// objects asked stay.
inline std::uint64_t TagGeneration() { return detail::tagGeneration; }

// Position, rotation and scale relative to the parent object.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner), movedAt_(TransformMoved()) {}  // a new one counts as moved

  Vec3 localPosition() const { return localPosition_; }
  // A write of the value held moves nothing: the chain's pose and what was kept of it still hold.
  void SetLocalPosition(Vec3 p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    Moved();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    Moved();
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    Moved();
  }
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform& GetChild(int index) const;
  // Finds a descendant by a slash-separated path of names, inactive ones included.
  Transform* Find(std::string_view path) const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // The transform generation at which this transform's own pose or parent last changed: a chain
  // none of whose links moved after generation g has the pose it had then.
  std::uint64_t movedAt() const { return movedAt_; }
  // No link of the chain from here up to the root changed after generation g.
  bool StillSince(std::uint64_t g) const;
  // From now on each move of this transform moves WatchedMoveGeneration too (for good: a watcher
  // that no longer needs it pays only a needless check).
  void Watch() const { watched_ = true; }

 private:
  void Moved() {
    movedAt_ = TransformMoved();
    if (watched_) ++detail::watchedMoveGeneration;
  }
  // Where the transform sits in the world, worked out in one walk up its parents, the same
  // products in the same order as position, rotation and scale asked separately.
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // Kept between asks: it is worked out again only when this transform moved or its parent's
  // pose was worked out again since it was last checked, so the answer is the same.
  const WorldPose& Pose() const;

  GameObject& owner_;
  std::uint64_t movedAt_ = 0;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::One();
  mutable WorldPose pose_{};
  mutable std::uint64_t poseCheckedAt_ = 0;  // transform generation pose_ was last checked at; 0 never
  mutable std::uint64_t poseChangedAt_ = 0;  // transform generation pose_ was last worked out at
  mutable bool watched_ = false;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *go_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and awake.
  bool isActiveAndEnabled() const { return live_; }

  // Runs the routine at once up to its first wait; it stops with this component.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineId id) const;

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

 protected:
  // An idle component is left out of the update calls (its place in the order kept) until it
  // says it is busy again: for one whose updates would do nothing while it stays so.
  void SetIdle(bool idle);
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);

  GameObject* go_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool hasUpdate_ = false;
  bool hasLateUpdate_ = false;
  bool idle_ = false;
  bool called_ = false;  // in the engine's call lists: live and started, not destroyed nor idle
  std::uint64_t order_ = 0;  // when it was registered: the call lists keep this order
  std::vector<RoutineId> routines_;
};

class GameObject : public Object {
 public:
  // Creates an object under a parent, or as a root of the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // The same, switched on or off as asked (templates build their hidden parts this way).
  static GameObject* Create(std::string name, GameObject* parent, bool active) {
    GameObject* go = Create(std::move(name), parent);
    go->SetActive(active);
    return go;
  }
  // The first active object with this name in the loaded scenes, or nullptr.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    HierarchyChanged();
  }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) {
    tag_ = std::move(tag);
    ++detail::tagGeneration;
  }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  Scene* scene() const { return scene_; }
  // Slash-separated names from the scene root down to this object.
  std::string Path() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T> T* GetComponent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class Engine;
  friend class Scene;
  friend class Component;
  friend class SceneManager;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DontDestroyOnLoad(GameObject*);

  GameObject(std::string name, Scene* scene);
  Component* Attach(std::unique_ptr<Component> c, bool hasUpdate, bool hasLateUpdate);
  void RefreshHierarchy();
  void SetSceneRecursive(Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // The first RectTransform added (until it is destroyed): layout asks for the parent's on every
  // move, so it is kept here rather than searched for among the components.
  Component* rectTransform_ = nullptr;
};

// Destroys at once: the object reads as gone, its components are disabled and destroyed.
// The memory lives until the end of the frame so callers up the stack stay safe.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object across single scene loads.
void DontDestroyOnLoad(GameObject* object);

// Asked for at every level of a walk up the parents: defined here so such walks inline them.
inline Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }
inline bool Transform::StillSince(std::uint64_t g) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t->movedAt_ > g) return false;
  return true;
}
inline Transform& Component::transform() const { return go_->transform(); }

namespace detail {
// Reaches the protected lifecycle names for the override check above.
template <typename T>
struct Access : T {
  using T::LateUpdate;
  using T::Update;
};
}  // namespace detail

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  constexpr bool hasUpdate = !std::is_same_v<decltype(&detail::Access<T>::Update), void (Component::*)()>;
  constexpr bool hasLate = !std::is_same_v<decltype(&detail::Access<T>::LateUpdate), void (Component::*)()>;
  Attach(std::move(c), hasUpdate, hasLate);
  if constexpr (std::is_base_of_v<RectTransform, T>)
    if (!rectTransform_) rectTransform_ = raw;
  return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
  if constexpr (std::is_same_v<T, RectTransform>)
    if (rectTransform_ && !rectTransform_->destroyed_) return static_cast<T*>(rectTransform_);
  for (const auto& c : components_)
    if (c && !c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c && !c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (child && !child->destroyed_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (const auto& child : children_)
    if (child && !child->destroyed_)
      for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <typename T> T* Component::GetComponent() const { return go_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return go_->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return go_->GetComponentInParent<T>(); }

}  // namespace engine
