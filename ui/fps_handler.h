#pragma once
// The frame-rate label, refreshed once per interval of unscaled time.
#include "engine/ref.h"
#include "engine/ui/text.h"

class FPSHandler : public engine::Component {
 public:
  engine::Ref<engine::Text> m_fps;
  float m_hudRefreshRate = 1;

 protected:
  void Update() override;

 private:
  double _timer = 0;
};
