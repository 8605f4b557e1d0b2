#include "engine/time.h"

#include "engine/engine.h"

namespace engine {

double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
float Time::deltaTime() { return static_cast<float>(Engine::Current().time().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().time().unscaledDeltaTime); }
double Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(double scale) { Engine::Current().time().timeScale = scale < 0 ? 0 : scale; }
std::int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace engine
