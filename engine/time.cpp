#include "engine/time.h"

#include <cstdlib>

#include "engine/engine.h"

namespace engine {

// Time is read only while an engine runs; without one this ends as Engine::Current() does.
void detail::NoTime() { Engine::Current(); std::abort(); }

}  // namespace engine
