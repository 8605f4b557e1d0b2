#pragma once
// The level-up button's touch flag; the button's template binds SetClickTrigger.
#include "core/singleton.h"

class TriggerLevelUpTouch : public Singleton<TriggerLevelUpTouch> {
 public:
  bool IsCLickLevelUp() const { return _isCLickLevelUp; }
  void SetClickTrigger(bool isClick) {
    if (_isCLickLevelUp != isClick) _isCLickLevelUp = isClick;
  }

 private:
  bool _isCLickLevelUp = false;
};
