/*
 * Decides what a camera shows and converts between world, viewport and screen coordinates. Enabled
 * cameras and virtual cameras list themselves in one registry per engine. After the late updates a
 * brain picks the virtual camera with the highest priority, asks it for its state (from a dolly
 * path, a followed object or its own transform), blends from the last output when the winner
 * changes, and writes the result to its own object and camera. The cached main camera relies on
 * camerasRevision moving on with every change of a camera list.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/engine_local.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Moves on whenever any engine's camera list changes, and when a list is made or dropped with
// its engine.
std::uint64_t camerasRevision = 1;

// Making and dropping a list both count as changes, so a kept answer can't match a new engine that
// happens to sit at the old one's address.
struct CameraRegistry {
  CameraRegistry() { ++camerasRevision; }
  ~CameraRegistry() { ++camerasRevision; }
  CameraRegistry(const CameraRegistry&) = delete;
  CameraRegistry& operator=(const CameraRegistry&) = delete;
  std::vector<Camera*> cameras;
  std::vector<VirtualCamera*> virtualCameras;
  std::uint64_t activations = 0;
};

CameraRegistry& Registry() { return EngineLocal<CameraRegistry>(); }

// Camera::main's last answer, asked every frame: it holds while the engine, its camera list and
// every tag stay.
struct KeptMain {
  const Engine* engine = nullptr;
  std::uint64_t cameras = 0, tags = 0;
  Camera* main = nullptr;
} keptMain;

// The conjugate, which is the inverse only for a quaternion of unit length.
Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

Quat Nlerp(Quat a, Quat b, float t) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one when the dot product is negative makes the blend
  // take the shorter way round.
  if (dot < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (len <= 0) return b;
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}
}  // namespace

// Builds yaw and pitch with no roll: forward (1, 0, 0) gives yaw 90 and pitch 0. A direction too
// short to normalise gives the default Quat.
Quat LookRotation(Vec3 forward) {
  const float len = forward.Length();
  if (len <= 1e-6f) return {};
  const Vec3 f = forward * (1 / len);
  const float yaw = std::atan2(f.x, f.z) * kRadToDeg;
  // Rounding can leave f.y just beyond 1, where asin would return NaN, hence the clamp.
  const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
  return Quat::Euler({pitch, yaw, 0});
}

// ---- camera ----

Camera* Camera::main() {
  const Engine* engine = &Engine::Current();
  if (keptMain.engine == engine && keptMain.cameras == camerasRevision && keptMain.tags == TagGeneration())
    return keptMain.main;
  Camera* found = nullptr;
  for (Camera* c : Registry().cameras)
    if (c->gameObject().CompareTag("MainCamera")) {
      found = c;
      break;
    }
  keptMain = {engine, camerasRevision, TagGeneration(), found};  // after Registry(), which may make the list
  return found;
}

std::vector<Camera*> Camera::allCameras() { return Registry().cameras; }

void Camera::OnEnable() {
  Registry().cameras.push_back(this);
  ++camerasRevision;
}

void Camera::OnDisable() {
  // The list holds raw pointers, so a camera leaves it here; the new revision also stops main()
  // from returning this one out of its cache.
  std::erase(Registry().cameras, this);
  ++camerasRevision;
}

int Camera::pixelWidth() const { return Engine::Current().platform().screen.width; }
int Camera::pixelHeight() const { return Engine::Current().platform().screen.height; }

float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 local = Inverse(t.rotation()).Rotate(world - t.position());
  float halfH = orthographicSize;
  if (!orthographic) {
    // A point in the camera's own plane has no perspective projection; the centre is returned
    // instead of dividing by almost zero.
    if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    halfH = std::tan(fieldOfView * 0.5f * kDegToRad) * local.z;
  }
  const float halfW = halfH * aspect();
  if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, local.z};
  return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

// Undoes WorldToViewportPoint, so v.z must be the depth in front of the camera. With perspective a
// depth of 0 gives the camera's position, whatever x and y are.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const Transform& t = transform();
  const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDegToRad) * v.z;
  const float halfW = halfH * aspect();
  const Vec3 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
  return t.position() + t.rotation().Rotate(local);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  const float w = static_cast<float>(std::max(1, pixelWidth()));
  const float h = static_cast<float>(std::max(1, pixelHeight()));
  return {s.x / w, s.y / h, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// ---- path ----

float CameraPath::MaxPos() const {
  if (waypoints.empty()) return 0;
  const float n = static_cast<float>(waypoints.size());
  // A looped path has one more segment, from the last waypoint back to the first: four waypoints
  // span 0 to 4 when looped, 0 to 3 when open.
  return looped ? n : n - 1;
}

float CameraPath::PathLength() const {
  float len = 0;
  const std::size_t n = waypoints.size();
  for (std::size_t i = 1; i < n; ++i) len += Vec3::Distance(waypoints[i - 1], waypoints[i]);
  if (looped && n > 1) len += Vec3::Distance(waypoints.back(), waypoints.front());
  return len;
}

float CameraPath::ToPathUnits(float pos, PathUnits units) const {
  const float maxPos = MaxPos();
  switch (units) {
    case PathUnits::PathUnits: return pos;
    case PathUnits::Normalized: return pos * maxPos;
    case PathUnits::Distance: {
      // Uses up the distance segment by segment, then adds the fraction of the one it ends in.
      // With segments of 2 and 4, a distance of 5 leaves 3 for the second and gives 1.75.
      float want = pos;
      const std::size_t n = waypoints.size();
      const std::size_t segs = looped ? n : (n > 0 ? n - 1 : 0);
      for (std::size_t i = 0; i < segs; ++i) {
        const float seg = Vec3::Distance(waypoints[i], waypoints[(i + 1) % n]);
        if (want <= seg) return static_cast<float>(i) + (seg > 0 ? want / seg : 0);
        want -= seg;
      }
      return maxPos;
    }
  }
  return pos;
}

Vec3 CameraPath::EvaluatePosition(float pos, PathUnits units) const {
  if (waypoints.empty()) return transform().position();
  const std::size_t n = waypoints.size();
  float p = ToPathUnits(pos, units);
  const float maxPos = MaxPos();
  if (looped && maxPos > 0) {
    p = std::fmod(p, maxPos);
    // fmod keeps the sign, so -0.5 on a path of 4 has to be moved up to 3.5.
    if (p < 0) p += maxPos;
  } else {
    p = std::clamp(p, 0.0f, maxPos);
  }
  // The whole part selects the segment. The end of an open path lands on the last waypoint, which
  // has no next one, so that point is taken without interpolation.
  const std::size_t i = std::min(static_cast<std::size_t>(p), n - 1);
  const Vec3 a = waypoints[i];
  const Vec3 b = waypoints[(i + 1) % n];
  const Vec3 local = (i + 1 < n || looped) ? Vec3::Lerp(a, b, p - static_cast<float>(i)) : a;
  return transform().TransformPoint(local);
}

// ---- virtual camera ----

Transform* VirtualCamera::follow() const { return follow_ ? &follow_->transform() : nullptr; }
// Keeps the game object rather than the transform; follow() looks the transform up again at each
// call.
void VirtualCamera::SetFollow(Transform* t) { follow_ = t ? &t->gameObject() : nullptr; }
Transform* VirtualCamera::lookAt() const { return lookAt_ ? &lookAt_->transform() : nullptr; }
void VirtualCamera::SetLookAt(Transform* t) { lookAt_ = t ? &t->gameObject() : nullptr; }

void VirtualCamera::OnEnable() {
  CameraRegistry& r = Registry();
  // Later activations get higher numbers, which ManualUpdate uses to settle equal priorities in
  // favour of the newest.
  activation_ = ++r.activations;
  r.virtualCameras.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Registry().virtualCameras, this); }

void VirtualCamera::MoveToTopOfPrioritySubqueue() { activation_ = ++Registry().activations; }

// Live means chosen by the brain on the main camera; being enabled or having the top priority is
// not enough until that brain has updated.
bool VirtualCamera::IsLive() const {
  if (!isActiveAndEnabled()) return false;
  Camera* cam = Camera::main();
  CameraBrain* brain = cam ? cam->GetComponent<CameraBrain>() : nullptr;
  return brain && brain->ActiveVirtualCamera() == this;
}

// A dolly path wins over a follow target, and that over the object's own position. The position is
// settled before the rotation because the look direction is measured from it. Though const, this
// moves the object's transform.
CameraState VirtualCamera::State() const {
  CameraState s;
  Transform& self = transform();
  if (CameraPath* path = dolly.path())
    s.position = path->EvaluatePosition(dolly.pathPosition, dolly.positionUnits);
  else if (Transform* f = follow())
    s.position = f->position() + followOffset;
  else
    s.position = self.position();
  if (Transform* target = lookAt())
    s.rotation = LookRotation(target->position() - s.position);
  else
    s.rotation = self.rotation();
  s.fieldOfView = fieldOfView;
  s.orthographicSize = orthographicSize;
  // The rig moves its own object along, as the real one does.
  self.SetPosition(s.position);
  self.SetRotation(s.rotation);
  return s;
}

// ---- brain ----

void CameraBrain::SetCustomBlend(std::string from, std::string to, Blend blend) {
  // A pair already listed is overwritten in place, so it keeps a single entry.
  for (auto& c : custom_)
    if (c.from == from && c.to == to) {
      c.blend = blend;
      return;
    }
  custom_.push_back({std::move(from), std::move(to), blend});
}

// No previous camera counts as an empty name. When both wildcard forms match, the one naming the
// target camera wins.
CameraBrain::Blend CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
  const std::string fromName = from ? from->gameObject().name() : std::string();
  const std::string toName = to ? to->gameObject().name() : std::string();
  // Exact pairs first, then a wildcard on one side.
  for (const auto& c : custom_)
    if (c.from == fromName && c.to == toName) return c.blend;
  for (const auto& c : custom_)
    if (c.from == kAnyCamera && c.to == toName) return c.blend;
  for (const auto& c : custom_)
    if (c.from == fromName && c.to == kAnyCamera) return c.blend;
  return defaultBlend;
}

// Reports 1, a finished blend, when none is running; this also avoids dividing by a zero duration.
float CameraBrain::BlendProgress() const {
  if (!blending_ || blend_.seconds <= 0) return 1;
  return std::clamp(blendElapsed_ / blend_.seconds, 0.0f, 1.0f);
}

void CameraBrain::ManualUpdate(float seconds) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : Registry().virtualCameras)
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
      best = v;

  VirtualCamera* previous = live_.Get();
  if (best && best != previous) {
    const Blend b = BlendFor(previous, best);
    // The first camera ever chosen cuts straight in, as there is no earlier output to blend from.
    blending_ = hasOutput_ && b.style != BlendStyle::Cut && b.seconds > 0;
    blend_ = b;
    blendElapsed_ = 0;
    // Starts from what was last output, not from the previous camera, so a blend interrupted
    // halfway goes on without a jump.
    blendFrom_ = output_;
    live_ = best;
    // A handler may destroy this brain. The token is taken before the call and outlives it, so it
    // can be checked before touching any member.
    auto token = Token();
    cameraActivated.Invoke(best, previous);
    if (!token->alive) return;
    seconds = 0;  // the blend starts from here
  } else if (!best) {
    live_ = nullptr;
  }

  if (blending_) {
    blendElapsed_ += seconds;
    // The small slack ends the blend on time when summed frame times fall just short of the
    // duration.
    if (blendElapsed_ >= blend_.seconds - 1e-6f) blending_ = false;
  }
  // Read again rather than reusing best, since the handlers above may have changed what is live.
  VirtualCamera* live = live_.Get();
  if (!live) {
    blending_ = false;
    return;
  }
  const CameraState target = live->State();
  if (blending_) {
    float t = BlendProgress();
    // Smoothstep, slow at both ends: 0.25 becomes about 0.16, while 0.5 stays 0.5.
    if (blend_.style == BlendStyle::EaseInOut) t = t * t * (3 - 2 * t);
    output_.position = Vec3::Lerp(blendFrom_.position, target.position, t);
    output_.rotation = Nlerp(blendFrom_.rotation, target.rotation, t);
    output_.fieldOfView = mathf::LerpUnclamped(blendFrom_.fieldOfView, target.fieldOfView, t);
    output_.orthographicSize = mathf::LerpUnclamped(blendFrom_.orthographicSize, target.orthographicSize, t);
  } else {
    output_ = target;
  }
  hasOutput_ = true;
  Apply();
}

// The brain's own object takes the position and rotation; the lens values are written only if it
// also has a Camera.
void CameraBrain::Apply() {
  transform().SetPosition(output_.position);
  transform().SetRotation(output_.rotation);
  if (Camera* cam = GetComponent<Camera>()) {
    cam->fieldOfView = output_.fieldOfView;
    cam->orthographicSize = output_.orthographicSize;
  }
}

void CameraBrain::OnEnable() {
  // Running after the late updates lets the camera use the positions that followed objects reached
  // this frame. The hook captures this, so OnDisable has to remove it.
  hook_ = Engine::Current().AddFrameHook(FramePhase::AfterLateUpdate, [this] {
    const TimeState& t = Engine::Current().time();
    ManualUpdate(static_cast<float>(ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime));
  });
}

void CameraBrain::OnDisable() {
  Engine::Current().RemoveFrameHook(hook_);
  hook_ = 0;
}

}  // namespace engine
