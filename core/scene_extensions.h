#pragma once
#include <string>

class SceneExtensions {
 public:
  // Whether a scene of the build list has this file name (the part of its path after the last
  // "/" and before the last "."), ignoring case; false for an empty name.
  static bool DoesSceneExist(const std::string& name);
};
