#include "ui/fps_handler.h"

#include <cmath>

#include "engine/time.h"

void FPSHandler::Update() {
  const double now = engine::Time::unscaledTime();
  if (now <= _timer) return;
  const float dt = engine::Time::unscaledDeltaTime();
  // A frame of no length has no rate to show.
  if (m_fps && dt > 0) m_fps->SetText("FPS: " + std::to_string(static_cast<long long>(std::floor(1.0 / dt))));
  _timer = now + m_hudRefreshRate;
}
