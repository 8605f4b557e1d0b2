#pragma once
// The room's references to the character, filled when a room scene is mapped.
#include <vector>

#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ref.h"

struct FocusingData {
  engine::Ref<engine::GameObject> character;
  // Holder of the forms placed in advance.
  engine::Ref<engine::GameObject> nextForm;
  // Holder of the transformation cutscene timelines.
  engine::Ref<engine::GameObject> characterTransformCutscene;
  engine::Ref<engine::Animation> characterTransformAnimation;
  std::vector<engine::AnimationClipPtr> characterTransformClip;
  engine::Ref<engine::Animator> characterAvatarAnimator;
  engine::Ref<engine::GameObject> levelUpCamera;
  engine::Ref<engine::VirtualCamera> trainingCamera;
};
