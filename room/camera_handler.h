#pragma once
// On a camera the player moves: a vertical drag slides it along its depth, a pinch or the scroll
// wheel zooms its field of view.
#include "engine/camera.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"

class CameraHandler : public engine::Component {
 public:
  static constexpr float PanSpeed = 30;
  static constexpr float ZoomSpeedTouch = 0.05f;
  static constexpr float ZoomSpeedMouse = 0.5f;
  static constexpr bool InputReverse = true;
  static constexpr float BoundsZ[2] = {-10, 27};
  static constexpr float ZoomBounds[2] = {30, 55};
  static constexpr float kMoveSeconds = 0.1f;

  engine::Ref<engine::Camera> cam;
  // A touch device reads fingers; a desktop the mouse.
  bool touchInput = true;

  bool IsMoving() const { return ignoreMoving; }
  bool IsZooming() const { return zoomActive; }
  bool IsPanning() const { return panActive; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void HandleTouch();
  void HandleMouse();
  void PanCamera(engine::Vec3 newPosition);
  void ZoomCamera(float offset, float speed);
  engine::Routine C_Move(engine::Vec3 offset);

  bool panActive = false;
  engine::Vec3 lastPanPosition{};
  engine::Vec3 panPosition{};
  bool ignoreMoving = false;
  int panFingerId = 0;
  bool zoomActive = false;
  engine::Vec2 lastZoomPositions[2]{};
};
