#pragma once
// A room scene's object that keeps turning about its axis (a fan, a sign).
#include "engine/game_object.h"
#include "engine/math.h"

class ObjectRotator : public engine::Component {
 public:
  engine::Vec3 rotationDirection{0, 1, 0};
  float rotationSpeed = 10;  // degrees a second

 protected:
  void Update() override;
};
