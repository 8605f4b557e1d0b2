#pragma once
// An image with a few sprites to switch between (a bar icon in progress and full, ...).
#include <optional>
#include <vector>

#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/image.h"

class ImageState : public engine::Component {
 public:
  engine::Ref<engine::Image> mainImg;
  // Shown at start.
  std::optional<engine::Sprite> defaultState;
  // A missing entry keeps the image's sprite as it is.
  std::vector<std::optional<engine::Sprite>> lstState;

  // Ignored outside the list and for the current state.
  void SetState(int index);
  void SetColor(engine::Color color);
  int CurrentState() const { return currentState; }

 protected:
  void Start() override;

 private:
  int currentState = -1;
};
