#pragma once
// One story of the cutscene template, and one entry of the 3D cutscene configuration.
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/timeline.h"

struct CutsceneObject {
  engine::Ref<engine::PlayableDirector> Director;
  std::vector<engine::Ref<engine::GameObject>> frames;
};

struct CutSceneData3D {
  std::string name;
  bool enable = true;
  bool allowSkip = true;
};
