/*
 * Turns the object by speed times frame time, so the pace does not depend on the frame rate: 10
 * degrees a second over 0.02 seconds is 0.2 degrees.
 */
#include "room/object_rotator.h"

#include "engine/time.h"

void ObjectRotator::Update() {
  const float degrees = rotationSpeed * engine::Time::deltaTime();
  if (degrees == 0) return;
  engine::Transform& t = transform();
  t.SetLocalRotation(t.localRotation() * engine::Quat::AngleAxis(degrees, rotationDirection));
}
