/*
 * Turns drags into short glides along the camera's local z and pinches or scrolling into
 * field-of-view changes. Update reads either fingers or the mouse, and both paths end in PanCamera
 * and ZoomCamera. PanCamera starts one C_Move glide at a time, with ignoreMoving as the lock that
 * the glide opens at its end. A release that falls into a running glide waits in panPosition until
 * a later frame can use it.
 */
#include "room/camera_handler.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/time.h"

namespace {
// Compares the squared length, so a vector shorter than 0.00001 counts as zero.
bool IsZero(engine::Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }
engine::Input& CurrentInput() { return engine::Engine::Current().platform().input; }
}  // namespace

void CameraHandler::Awake() {
  if (!cam) cam = GetComponent<engine::Camera>();
}

void CameraHandler::OnDisable() {
  panActive = false;
  zoomActive = false;
}

void CameraHandler::Update() {
  if (touchInput)
    HandleTouch();
  else
    HandleMouse();
}

void CameraHandler::HandleTouch() {
  const engine::Input& input = CurrentInput();
  const int count = input.touchCount();
  if (count == 2) {
    panActive = false;
    const engine::Vec2 a = input.GetTouch(0).position, b = input.GetTouch(1).position;
    if (zoomActive) {
      const float now = (a - b).Length();
      const float before = (lastZoomPositions[0] - lastZoomPositions[1]).Length();
      ZoomCamera(now - before, ZoomSpeedTouch);
    } else {
      // The first frame of a pinch only stores the finger positions, since there is no earlier
      // distance to compare with.
      zoomActive = true;
    }
    lastZoomPositions[0] = a;
    lastZoomPositions[1] = b;
    return;
  }
  if (count == 1) {
    zoomActive = false;
    const engine::Touch& touch = input.GetTouch(0);
    const engine::Vec3 position{touch.position.x, touch.position.y, 0};
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        lastPanPosition = position;
        panFingerId = touch.fingerId;
        panActive = true;
        break;
      case engine::TouchPhase::Ended:
        panActive = false;
        panPosition = position;
        break;
      case engine::TouchPhase::Moved:
        // Only the finger that began the drag moves the camera. One left over from a pinch has
        // another id or an old start point.
        if (touch.fingerId == panFingerId) PanCamera(position);
        break;
      default:
        break;
    }
    return;
  }
  // With no finger down, this plays the rest of a drag whose release came during a glide.
  PanCamera(panPosition);
  panActive = false;
  zoomActive = false;
}

void CameraHandler::HandleMouse() {
  const engine::Mouse& mouse = CurrentInput().mouse;
  const engine::Vec3 pointer{mouse.position.x, mouse.position.y, 0};
  if (mouse.buttonDown) {
    panActive = true;
    lastPanPosition = pointer;
  } else if (mouse.buttonUp) {
    panActive = false;
    panPosition = pointer;
  } else {
    PanCamera(mouse.button ? pointer : panPosition);
  }
  // ZoomCamera refuses to work while zoomActive is false, so the flag is raised just for this
  // call.
  zoomActive = true;
  ZoomCamera(mouse.scroll, ZoomSpeedMouse);
  zoomActive = false;
}

void CameraHandler::PanCamera(engine::Vec3 newPosition) {
  if (!panActive && IsZero(panPosition)) return;
  // lastPanPosition stays as it is here, so distance dragged during a glide isn't lost: the next
  // accepted move covers it.
  if (ignoreMoving) return;
  engine::Vec3 offset = lastPanPosition - newPosition;
  if (IsZero(offset)) return;
  if (InputReverse) offset = -offset;
  const float height = cam ? static_cast<float>(cam->pixelHeight()) : 0.0f;
  const float v = height > 0 ? offset.y / height : 0.0f;
  ignoreMoving = true;
  // The drag counts as a share of the screen height. With InputReverse on, a pointer whose y grows
  // by 192 on a 1920-pixel-high camera gives 0.1 * 30 = 3 units of z.
  StartRoutine(C_Move({0, 0, v * PanSpeed}));
  // During a drag the next offset starts from here. After a release panPosition is used up and set
  // to zero, so the same rest isn't played twice.
  if (panActive)
    lastPanPosition = newPosition;
  else
    panPosition = engine::Vec3::Zero();
}

engine::Routine CameraHandler::C_Move(engine::Vec3 offset) {
  engine::Transform& t = transform();
  const engine::Vec3 start = t.localPosition();
  engine::Vec3 target = start + offset;
  // From z 26 a move of +3 aims at 29 and is cut to 27.
  target.z = std::clamp(target.z, BoundsZ[0], BoundsZ[1]);
  float elapsed = 0;
  while (elapsed < kMoveSeconds) {
    const float k = std::clamp(elapsed / kMoveSeconds, 0.0f, 1.0f);
    t.SetLocalPosition(start + (target - start) * k);
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  // The loop ends before the factor reaches 1, so the exact target is set here, and only then may
  // the next glide start.
  t.SetLocalPosition(target);
  ignoreMoving = false;
}

void CameraHandler::ZoomCamera(float offset, float speed) {
  if (offset == 0 || !zoomActive || !cam) return;
  // Fingers 40 pixels farther apart lower the field of view by 40 * 0.05 = 2, within 30 to 55.
  cam->fieldOfView = std::clamp(cam->fieldOfView - offset * speed, ZoomBounds[0], ZoomBounds[1]);
}
