#pragma once
// The haptics switch. Least behaviour for now: the switch itself; the feedback that reads it
// comes with the haptics work, which completes this class in place.
#include "core/singleton.h"

class GameHapticManager : public Singleton<GameHapticManager> {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 private:
  bool enabled_ = true;
};
