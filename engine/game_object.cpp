/*
 * Keeps the object tree and turns local transforms into world ones. An object is owned by a
 * unique_ptr in the list Engine::ContainerOf picks from its parent and scene, so creating,
 * re-parenting and reordering place or move that pointer and advance the hierarchy generation.
 * World poses are cached in Pose() and checked against the transform generation, which Moved()
 * advances. Attached components are registered with the engine, then brought up to date at once
 * or, while it is building, queued for activation.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

// GameObject::SetActive and RefreshHierarchy sit in engine.cpp beside UpdateLive, which they call
// for each component: there the compiler can inline it.

const Transform::WorldPose& Transform::Pose() const {
  const std::uint64_t now = TransformGeneration();
  if (poseCheckedAt_ == now) return pose_;  // nothing moved anywhere since
  const Transform* p = parent();
  const WorldPose* up = p ? &p->Pose() : nullptr;  // brings the parent's up to now first
  // The pose is stale when it was never worked out, when this transform moved since the last
  // check, or when the parent's pose was rebuilt since then. Checked at 5 and moved at 7, it is
  // rebuilt at generation 9; the new poseChangedAt_ of 9 then makes children last checked before 9
  // rebuild too.
  if (poseCheckedAt_ == 0 || movedAt_ > poseCheckedAt_ || (p && p->poseChangedAt_ > poseCheckedAt_)) {
    if (!up) pose_ = {localPosition_, localRotation_, localScale_};
    else
      pose_ = {up->position + up->rotation.Rotate(localPosition_.Scale(up->scale)), up->rotation * localRotation_,
               up->scale.Scale(localScale_)};
    poseChangedAt_ = now;
  }
  poseCheckedAt_ = now;
  return pose_;
}

// ---- Transform ----

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  if (!p) return SetLocalRotation(world);
  // The conjugate inverts a unit quaternion. World is parent times local, so local is the inverted
  // parent times world, in that order.
  Quat inv = p->rotation();
  inv.x = -inv.x;
  inv.y = -inv.y;
  inv.z = -inv.z;
  SetLocalRotation(inv * world);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale().Scale(localScale_) : localScale_;
}

// Scales, rotates, then translates: with position (10,0,0), scale 2 and no rotation, local (1,0,0)
// becomes (12,0,0). InverseTransformPoint undoes the steps in reverse: (12 - 10) / 2 = 1.
Vec3 Transform::TransformPoint(Vec3 local) const {
  const WorldPose& pose = Pose();
  return pose.position + pose.rotation.Rotate(local.Scale(pose.scale));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const WorldPose& pose = Pose();
  Quat inv = pose.rotation;
  inv.x = -inv.x;
  inv.y = -inv.y;
  inv.z = -inv.z;
  const Vec3 v = inv.Rotate(world - pose.position);
  const Vec3 s = pose.scale;
  // An axis scaled to zero cannot be inverted, so it yields 0 instead of dividing by zero.
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}


int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform& Transform::GetChild(int index) const { return owner_.children_.at(static_cast<std::size_t>(index))->transform_; }

// An empty path returns this transform. For "a/b" the first live child named a is taken, then b is
// sought under it; there is no going back to a second child named a.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* cur = &owner_;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : cur->children_)
      if (child && !child->destroyed_ && child->name_ == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(&cur->transform_);
}

void Transform::SetParent(Transform* parentTransform, bool worldPositionStays) {
  GameObject* self = &owner_;
  GameObject* newParent = parentTransform ? &parentTransform->owner_ : nullptr;
  // A root that has no scene yet goes on even though its parent stays null, so that it is given
  // one below.
  if (newParent == self->parent_ && (newParent || self->scene_)) return;
  LayoutChanged();
  HierarchyChanged();
  // With worldPositionStays false no setter runs later, so this call is what marks the cached pose
  // stale under the new parent.
  Moved();
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == self) {
      Log::Error("[Engine] Cannot parent {} under its own descendant", self->name_);
      return;
    }
  // Read while the old parent still applies; after the relinking these could give different
  // values.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  auto& from = Engine::ContainerOf(self, self->parent_, self->scene_);
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == self; });
  if (it == from.end()) return;
  // Ownership is taken out before the erase, which would otherwise delete the object and its
  // subtree.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);

  Scene* scene = newParent ? newParent->scene_ : self->scene_;
  if (!scene) scene = Engine::Current().scenes().GetActiveScene();
  self->parent_ = newParent;
  Engine::ContainerOf(self, newParent, scene).push_back(std::move(owned));
  self->SetSceneRecursive(scene);

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 2 under a parent of 4 gives a local 0.5, and a zero parent axis gives 0.
    // localScale_ is written directly here, so Moved() has to follow.
    const Vec3 ps = parent() ? parent()->lossyScale() : Vec3::One();
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
    Moved();
  }
  self->RefreshHierarchy();
}

int Transform::GetSiblingIndex() const {
  auto& list = Engine::ContainerOf(&owner_, owner_.parent_, owner_.scene_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  return 0;
}

// The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Negative
// values go to the front, values past the end to the back.
void Transform::SetSiblingIndex(int index) {
  auto& list = Engine::ContainerOf(&owner_, owner_.parent_, owner_.scene_);
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &owner_; });
  if (it == list.end()) return;
  HierarchyChanged();
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  const auto pos = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), 0, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// ---- Component ----

// A component freed without being destroyed (its object went away some other way) must not stay
// in the engine's update lists.
Component::~Component() {
  if (destroyed_) return;
  if (Engine* engine = Engine::CurrentOrNull()) engine->Unregister(this);
}


const std::string& Component::name() const { return go_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (Engine::Current().building()) Engine::Current().QueueActivation(go_);
  else Engine::UpdateLive(this);
}

RoutineId Component::StartRoutine(Routine routine) {
  // enabled_ is not tested: a disabled component on an active object passes this check. A refused
  // start returns a default id.
  if (destroyed_ || !go_->activeInHierarchy()) {
    Log::Warning("[Engine] Routine not started: {} is inactive", go_->name());
    return {};
  }
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (std::find(routines_.begin(), routines_.end(), id) == routines_.end()) return;
  Engine::Current().routines().Stop(id);
}

void Component::StopAllRoutines() {
  if (routines_.empty()) return;  // most objects switched off run none
  // The list is emptied before stopping, so changes made to routines_ while a routine stops cannot
  // disturb the loop.
  std::vector<RoutineId> ids;
  ids.swap(routines_);
  auto& scheduler = Engine::Current().routines();
  for (const RoutineId& id : ids) scheduler.Stop(id);
}

bool Component::IsRoutineRunning(RoutineId id) const { return Engine::Current().routines().IsRunning(id); }

// ---- GameObject ----

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), transform_(*this), scene_(scene) {}

// Members are freed in reverse order of declaration, so this object's components go before its
// children. Components not yet marked destroyed unregister themselves on the way.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Current();
  Scene* scene = parent ? parent->scene_ : engine.scenes().CreationScene();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject* go = owned.get();
  HierarchyChanged();
  go->parent_ = parent;
  Engine::ContainerOf(go, parent, scene).push_back(std::move(owned));
  // A new object has no components or children to update, so the flag is simply set. activeSelf_
  // starts true, which leaves the parent's state to decide.
  go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->activeInHierarchy_);
  return go;
}

namespace {
GameObject* FindActive(GameObject* go, std::string_view name) {
  if (!go || go->IsAlive() == false || !go->activeInHierarchy()) return nullptr;
  if (go->name() == name) return go;
  for (const auto& child : go->children())
    if (auto* found = FindActive(child.get(), name)) return found;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  auto& scenes = Engine::Current().scenes();
  std::vector<Scene*> all;
  for (const auto& s : scenes.scenes()) all.push_back(s.get());
  all.push_back(&scenes.persistentScene());
  const auto slash = name.find('/');
  for (Scene* s : all) {
    if (!s->isLoaded()) continue;
    for (const auto& root : s->roots()) {
      // A slash ties the first name to a root: "UI/Panel" needs an active root UI, then Panel
      // directly below it. Transform::Find also accepts inactive objects, hence the check on its
      // result.
      if (slash != std::string_view::npos) {
        if (root && root->activeInHierarchy() && root->name() == name.substr(0, slash)) {
          Transform* t = root->transform().Find(name.substr(slash + 1));
          if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        continue;
      }
      if (auto* found = FindActive(root.get(), name)) return found;
    }
  }
  return nullptr;
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool hasUpdate, bool hasLateUpdate) {
  Component* raw = c.get();
  // The back pointer is set before registration and activation, as gameObject() and transform()
  // dereference it.
  raw->go_ = this;
  LayoutChanged();
  raw->hasUpdate_ = hasUpdate;
  raw->hasLateUpdate_ = hasLateUpdate;
  components_.push_back(std::move(c));
  Engine& engine = Engine::Current();
  engine.Register(raw);
  if (destroyed_) {
    // Added to an object already destroyed (say, from an OnDestroy): it never comes alive.
    Log::Warning("[Engine] Component added to destroyed object {}", name_);
    Engine::TearDown(raw);
    return raw;
  }
  if (engine.building()) engine.QueueActivation(this);
  else Engine::UpdateLive(raw);
  return raw;
}

// Each descendant holds its own scene_, so the whole subtree must change together when it moves
// between scenes.
void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_)
    if (child) child->SetSceneRecursive(scene);
}

}  // namespace engine
