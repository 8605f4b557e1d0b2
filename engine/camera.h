#pragma once
// Cameras: the rendering camera with a simple projection, virtual cameras that say where a
// camera should be, and the brain on the main camera that follows the live virtual camera and
// blends between them.
//
// The live virtual camera is the active one with the highest priority; among equals the one
// activated last wins. The brain updates after the late updates; a switch blends over the
// default blend time (or a custom one for the pair), and IsBlending() is true meanwhile.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Camera : public Component {
 public:
  // The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* main();
  // Every enabled camera, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;

  // The screen size of the current engine's platform.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Viewport: (0,0) lower left to (1,1) upper right; z is the depth in front of the camera.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // Screen: pixels from the lower left.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

enum class PathUnits { PathUnits, Distance, Normalized };

// A track of waypoints (in the path object's local space) a dolly moves along.
class CameraPath : public Component {
 public:
  std::vector<Vec3> waypoints;
  bool looped = false;

  // Highest position in path units: the last waypoint's index (the count when looped).
  float MaxPos() const;
  float PathLength() const;
  float ToPathUnits(float pos, PathUnits units) const;
  Vec3 EvaluatePosition(float pos, PathUnits units = PathUnits::PathUnits) const;
};

// Where and how a camera should look; nothing is drawn.
struct CameraState {
  Vec3 position{};
  Quat rotation{};
  float fieldOfView = 60;
  float orthographicSize = 5;
};

class VirtualCamera : public Component {
 public:
  int priority = 10;

  Transform* follow() const;
  void SetFollow(Transform* target);
  Transform* lookAt() const;
  void SetLookAt(Transform* target);
  // Added to the follow target's position.
  Vec3 followOffset{};

  float fieldOfView = 60;
  float orthographicSize = 5;

  // The dolly: a path and a position on it; with a path the camera sits on it.
  struct Dolly {
    float pathPosition = 0;
    PathUnits positionUnits = PathUnits::PathUnits;
    CameraPath* path() const { return path_.Get(); }
    void SetPath(CameraPath* p) { path_ = p; }

   private:
    Ref<CameraPath> path_;
  } dolly;

  // Handheld shake settings, kept for the game to read and change (not simulated).
  struct Noise {
    bool enabled = false;
    float amplitudeGain = 0;
    float frequencyGain = 0;
  } noise;

  // Enabled on an active object.
  bool isActive() const { return isActiveAndEnabled(); }
  // The brain's live camera.
  bool IsLive() const;
  // Wins ties again, as when just activated.
  void MoveToTopOfPrioritySubqueue();
  std::uint64_t activationOrder() const { return activation_; }

  // Where the camera is now: on the dolly, by the follow target, or at its own transform.
  CameraState State() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<GameObject> follow_, lookAt_;
  std::uint64_t activation_ = 0;
};

enum class BlendStyle { Cut, EaseInOut, Linear };

class CameraBrain : public Component {
 public:
  struct Blend {
    BlendStyle style = BlendStyle::EaseInOut;
    float seconds = 2;
  };
  static constexpr const char* kAnyCamera = "**ANY CAMERA**";

  Blend defaultBlend;
  // A blend for switches from one camera to another, by object name (kAnyCamera matches all).
  void SetCustomBlend(std::string from, std::string to, Blend blend);
  void ClearCustomBlends() { custom_.clear(); }
  bool ignoreTimeScale = false;

  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // 0..1 through the running blend; 1 when not blending.
  float BlendProgress() const;
  const CameraState& state() const { return output_; }

  // (the camera that became live, the one before it or nullptr)
  Event<VirtualCamera*, VirtualCamera*> cameraActivated;

  // Runs one brain step with the given seconds at once (tests, manual stepping).
  void ManualUpdate(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Blend BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;
  void Apply();
  struct Custom {
    std::string from, to;
    Blend blend;
  };
  std::vector<Custom> custom_;
  Ref<VirtualCamera> live_;
  bool hasOutput_ = false;
  bool blending_ = false;
  Blend blend_;
  float blendElapsed_ = 0;
  CameraState blendFrom_;
  CameraState output_;
  ListenerId hook_ = 0;
};

// The rotation that looks along `forward` with the world's up kept up.
Quat LookRotation(Vec3 forward);

}  // namespace engine
