#pragma once
// The display options of one tutorial target, read by the tutorial from a child named "Tutorial".
#include "engine/game_object.h"

class TutorialHandler : public engine::Component {
 public:
  bool AutoDestroy = false;
  bool AutoHide = false;
  bool AutoShow = false;
  float DisplayDelay = 1;
  float NextStateDelay = 0;
  float TouchDelay = 0;
  bool HasFade = true;
  bool Duplicate = false;
  bool HasBox = true;
  bool HasCursor = true;
  bool HasRing = true;
  bool HasTouch = true;
  bool FullScreenTap = false;
};
